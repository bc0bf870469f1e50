#include <gtest/gtest.h>

#include "common/engineers.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/records/client.h"
#include "model/neighbours/smegnik.h"
#include "model/records/records.h"
#include "../model_test_util.h"
#include "support/scripted_ui.h"

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A customer with every field filled apart from the record defaults.
tavClient Full() {
    tavClient c;
    c.ClientType = 1;
    c.Surname = S("Петров");
    c.First = S("Петр");
    c.Patronymic = S("Петрович");
    c.Name = S("ООО «Ромашка»");
    c.Appointment = S("директор");
    c.Country = S("Россия");
    c.Udost = S("паспорт");
    c.Predstavitel = S("Сидоров С.С.");
    c.Dov = S("дов. № 7");
    c.INN = S("5036000000");
    c.Code_OGRN = S("1025000000000");
    c.RegDate = QDate(2002, 3, 15);
    c.Document->strName = S("Паспорт");
    c.DocumentDov->strName = S("Доверенность");
    c.objAdresClient->CityName = S("Подольск");
    c.objAdresClientUr->CityName = S("Москва");
    c.IsDeclarant = true;
    c.SNILS = S("123-456-789 01");
    c.Email = S("p@example.ru");
    c.EmailUr = S("info@example.ru");
    c.Telephone = S("+7 1");
    c.TelephoneUr = S("+7 2");
    c.RegNumber = S("77-123");
    return c;
}
}  // namespace

TEST(CustomerRecord, WindowsLineKeepsItsBytes) {
    const QString line = platform::fromCp1251(model_test::FixtureBytes(QStringLiteral("customer_26.txt")));
    tavClient c;
    ASSERT_TRUE(c.Import(line));
    EXPECT_EQ(c.ClientType, 1);
    EXPECT_EQ(c.Document->strNumber, S("123456"));
    EXPECT_EQ(c.Document->bytStatus, 1);
    EXPECT_EQ(c.DocumentDov->strIssueOrgan, S("нотариус Петрова"));
    EXPECT_EQ(c.objAdresClient->Document->strImage, S("C:\\скан\\п3.jpg"));
    EXPECT_EQ(c.objAdresClientUr->StreetName, S("Тверская"));
    EXPECT_EQ(c.SNILS, S("123-456-789 01"));
    EXPECT_EQ(c.RegNumber, S("77-123"));
    EXPECT_EQ(c.Save(), line);
}

TEST(CustomerRecord, LinesOfEveryLength) {
    const QStringList full = Full().Save().split(u'\t');
    ASSERT_EQ(full.size(), 26);
    struct Case {
        int fields;
        const char* message;  // empty: reads without one
    };
    for (const Case& c : {Case{10, ""}, {15, ""}, {16, ""}, {17, ""}, {18, ""}, {21, ""}, {22, ""}, {25, ""}, {26, ""},
                          {19, "Заказчик, поле 19: поле отсутствует"}, {20, "Заказчик, поле 20: поле отсутствует"},
                          {23, "Заказчик, поле 23: поле отсутствует"}, {24, "Заказчик, поле 24: поле отсутствует"}}) {
        SCOPED_TRACE(c.fields);
        testing_support::ScopedScriptedUi ui;
        if (*c.message) ui->ExpectMessage(S(c.message));
        tavClient r;
        EXPECT_EQ(r.Import(full.mid(0, c.fields).join(u'\t')), !*c.message);
        EXPECT_EQ(ui->shown().size(), *c.message ? 1 : 0);
        EXPECT_EQ(r.Dov, S("дов. № 7"));
        EXPECT_EQ(r.INN, c.fields > 11 ? S("5036000000") : QString());
        EXPECT_EQ(r.Document->strName, c.fields == 16 ? S("паспорт") : c.fields > 14 ? S("Паспорт") : QString());
        EXPECT_EQ(r.objAdresClientUr->CityName, c.fields > 18 ? S("Москва") : QString());
        EXPECT_EQ(r.SNILS, c.fields > 19 ? S("123-456-789 01") : QString());
        EXPECT_EQ(r.Email, c.fields > 20 ? S("p@example.ru") : QString());
        EXPECT_EQ(r.DocumentDov->strName, c.fields > 21 ? S("Доверенность") : QString());
        EXPECT_EQ(r.EmailUr, c.fields > 22 ? S("info@example.ru") : QString());
        EXPECT_EQ(r.Telephone, c.fields > 23 ? S("+7 1") : QString());
        EXPECT_EQ(r.TelephoneUr, c.fields > 24 ? S("+7 2") : QString());
        EXPECT_EQ(r.RegNumber, c.fields > 25 ? S("77-123") : QString());
    }
    // In a map-plan a short line gives the power of attorney its title from Dov.
    Servis::project().bytProjectType = 3;
    tavClient kp;
    ASSERT_TRUE(kp.Import(full.mid(0, 10).join(u'\t')));
    EXPECT_EQ(kp.DocumentDov->strName, S("дов. № 7"));
    // Older lines held the insurance number in field 5.
    QStringList older = full.mid(0, 10);
    older[5] = S("123-456-789 01");
    tavClient o;
    ASSERT_TRUE(o.Import(older.join(u'\t')));
    EXPECT_EQ(o.SNILS, S("123-456-789 01"));
    EXPECT_TRUE(o.Appointment.isEmpty());
}

// The addresses are carried in one field each: a "|" of an address (typed, or between the two
// image files of its basis document) comes back as it was, and an address without one is
// written as the earlier versions write it.
TEST(CustomerRecord, EmbeddedAddressComesBackWhole) {
    tavClient c;
    c.objAdresClient->Other = S("корпус А|Б, вход ¤");
    c.objAdresClient->Note = S("¤");
    c.objAdresClient->Document = std::make_shared<tavDocument>();
    c.objAdresClient->Document->strImage = S("a.jpg\rb.jpg");
    c.objAdresClientUr->CityName = S("Москва");
    const QString line = c.Save();
    EXPECT_EQ(line.count(u'\t'), 25);
    tavClient back;
    ASSERT_TRUE(back.Import(line));
    EXPECT_EQ(back.objAdresClient->Other, c.objAdresClient->Other);
    EXPECT_EQ(back.objAdresClient->Note, S("¤"));
    ASSERT_TRUE(back.objAdresClient->Document);
    EXPECT_EQ(back.objAdresClient->Document->strImage, S("a.jpg\rb.jpg"));
    EXPECT_EQ(back.Save(), line);
    EXPECT_EQ(line.split(u'\t')[18], Servis::EncodeTabPipe(c.objAdresClientUr->Save(), true));
}

TEST(CustomerRecord, OlderForm) {
    tavClient c;
    c.ImportOld(S("  Иванов Иван Иванович \tпаспорт 45 01"));
    EXPECT_EQ(c.Surname, S("Иванов"));
    EXPECT_EQ(c.Patronymic, S("Иванович"));
    EXPECT_EQ(c.Udost, S("паспорт 45 01"));
    tavClient org;
    org.ImportOld(S("ООО Ромашка\t-"));
    EXPECT_EQ(org.Surname, S("ООО Ромашка"));
    EXPECT_TRUE(org.First.isEmpty());
    EXPECT_THROW(org.ImportOld(S("Иванов")), AppError);
}

TEST(CustomerRecord, Texts) {
    tavClient c;
    c.Surname = S("Иванов");
    c.First = S("Иван");
    c.Patronymic = S("Иванович");
    EXPECT_EQ(c.FIO(), S("Иванов И. И. "));
    EXPECT_EQ(c.SobstvToAct(), S("Иванов И.И."));
    c.First = S("-");
    EXPECT_EQ(c.FIO(), S("Иванов И. "));
    c.First.clear();
    EXPECT_EQ(c.StringToList(), S("Иванов  Иванович"));
    c.Predstavitel = S("Сидоров С.С.");
    c.Dov = S("№ 7");
    EXPECT_EQ(c.Podpis(true), S("Сидоров С.С.(по доверенности № 7)"));
    EXPECT_EQ(c.Podpis(), S("Сидоров С.С."));
    c.Predstavitel = S("С");  // one character: the person's own name form
    EXPECT_EQ(c.Podpis(true), S("Иванов И."));
    tavClient org;
    org.ClientType = 1;
    org.Surname = S("Петров");
    org.First = S("Петр");
    org.Patronymic = S("Петрович");
    org.Appointment = S("директор");
    EXPECT_EQ(org.Podpis(), S("Петров П.П., директор"));
    org.ClientType = 3;
    org.Name = S("Acme");
    EXPECT_EQ(org.StringToList(true), S("Acme. "));
    EXPECT_FALSE(org.IsEmpty());
    tavClient dash;
    dash.Surname = S("-");
    EXPECT_TRUE(dash.IsEmpty());
    dash.ClientType = 2;
    EXPECT_FALSE(dash.IsUr());
    EXPECT_TRUE(dash.IsUr(true));
}

TEST(CustomerRecord, FromTheEngineersOfTheSettings) {
    auto& ki = Servis::engineers();
    ki.strKIfam[2] = S("Кузнецов");
    ki.bytKIfiz[2] = 3;  // an entrepreneur
    ki.strKIadresa[2] = S("г. Подольск");
    ki.strKIemail[2] = S("k@example.ru");
    ki.strKIDocumentPerson[2] = S("008001001000\tПаспорт\t45 02\t654321\t01.01.2015\tОВД\t\t0:00:00\t\t\t\t0:00:00\t0:00:00"
                                  "\t\t\t\t\t0:00:00\t0:00:00\t1\t0\t1\t0");
    ki.strKIRegDate[2].clear();  // no registration date: the zero date
    tavClient c;
    c.GetClientFromKI(2);
    EXPECT_EQ(c.ClientType, 0);
    EXPECT_EQ(c.Surname, S("Кузнецов"));
    EXPECT_EQ(c.objAdresClientUr->Note, S("г. Подольск"));
    EXPECT_EQ(c.EmailUr, S("k@example.ru"));
    EXPECT_FALSE(c.RegDate.isValid());
    EXPECT_EQ(c.Document, c.DocumentDov);
    EXPECT_EQ(c.Document->strNumber, S("654321"));
    EXPECT_EQ(c.Document->bytStatus, 0);
    EXPECT_THROW(c.GetClientFromKI(12), AppError);
    ki.bytKIfiz[2] = 4;
    EXPECT_THROW(c.GetClientFromKI(2), AppError);
    // The customer as a neighbour: a person's name, postal address, identity document and e-mail.
    ki.bytKIfiz[2] = 3;
    c.GetClientFromKI(2);
    const auto n = c.GetSmegnik();
    EXPECT_EQ(n->Name, c.StringToList(false));
    EXPECT_TRUE(n->Propiska.contains(S("Подольск"))) << n->Propiska.toStdString();
    EXPECT_EQ(n->Udost, c.Document->StringToTxt(true, false, false));
    EXPECT_TRUE(n->Udost.contains(S("654321")));
    EXPECT_EQ(n->Email, c.Email);
}
