#include <gtest/gtest.h>

#include <QDir>

#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/records/record_lists.h"
#include "platform/codec.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QString Document(const char* name) {
    tavDocument d;
    d.strName = S(name);
    return d.Save();
}

ClientPtr Person(const char* surname, const char* first, const char* patronymic) {
    auto c = std::make_shared<tavClient>();
    c->Surname = S(surname);
    c->First = S(first);
    c->Patronymic = S(patronymic);
    return c;
}

ClientPtr Org(const char* name) {
    auto c = std::make_shared<tavClient>();
    c->ClientType = 1;
    c->Name = S(name);
    c->Surname = S("Петров");
    c->Appointment = S("директор");
    return c;
}

void SetClients(std::initializer_list<ClientPtr> clients) {
    Servis::ClientList list;
    for (const auto& c : clients) list.Add(c);
    Servis::project().strClients = Servis::CollToStringCR(list);
}
}  // namespace

TEST(RecordLists, OlderDocumentListAndJoining) {
    EXPECT_EQ(Servis::ConvertOldDocuments(S("Акт\t-\t2")),
              S("558502029900\tАкт\t\t\t0:00:00\t\t\t0:00:00\t\t\t\t0:00:00\t0:00:00\t\t\t\t\t0:00:00\t0:00:00\t0\t0\t2\t0"));
    EXPECT_EQ(Servis::ConvertOldDocuments(S("А\t1\t1\r\rБ\t2\t1")).count(u'\r'), 1);

    Servis::PriborList instruments = Servis::GetPriborColl(S("a\tb\tc\tq\rd\te\tf\tю"));
    QString text;
    EXPECT_EQ(Servis::CollToString29(instruments, text), S("a\tb\tc\tq\t\t") + QChar(29) + S("d\te\tf\tю\t\t"));
    EXPECT_EQ(text.count(QChar(29)), 1);  // no separator before the first record
    EXPECT_EQ(Servis::CollToString29(instruments, text).count(QChar(29)), 3);
    // Instruments: blank and "-" lines are no records.
    EXPECT_EQ(Servis::GetPriborColl(S("-\ra\tb\tc\tю\r  \r\r")).Count(), 1);
    EXPECT_EQ(Servis::PriborsToList(S("-\ra\tb\tc\tю\r \r")), S("a. c"));
    EXPECT_THROW(Servis::GetPriborColl(S("a\tb")), AppError);
}

// A blank line does not end the documents list, and a line that does not read is reported with
// its number while the documents after it are read.
TEST(RecordLists, DocumentsReadPastBlankAndBadLines) {
    Servis::project().strDocuments =
        Document("Первый") + S("\r\r") + S("испорчен") + u'\r' + Document("Третий") + S("\rтоже");
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("Ошибка чтения исходных документов: строка 3: Документ, поле 1: поле отсутствует(9)\n"
                        "Ошибка чтения исходных документов: строка 5: Документ, поле 1: поле отсутствует(9)"));
    const Servis::DocumentList docs = Servis::GetDocumentsColl(1);
    EXPECT_EQ(ui->shown().size(), 1);
    ASSERT_EQ(docs.Count(), 2);
    EXPECT_EQ(docs.Item(2)->strName, S("Третий"));
    EXPECT_EQ(Servis::DocumentsToString(docs), Document("Первый") + u'\r' + Document("Третий"));
    docs.Item(1)->blnToIsh = false;
    const QString list = Servis::DocumentsToString(docs);
    EXPECT_EQ(Servis::DocumentsToTxt(true, true, 4, list), S("Третий\t \t1"));
    EXPECT_EQ(Servis::DocumentsToTxt(false, false, 4, list).count(u'\r'), 1);
}

TEST(RecordLists, CustomerTexts) {
    auto ivanov = Person("Иванов", "Иван", "Иванович");
    ivanov->Udost = S("паспорт 45 01");
    ivanov->Telephone = S("+7 1");
    auto org = Org("ООО «Ромашка»");
    org->objAdresClientUr->Note = S("г. Москва, ул. Тверская, 1");  // no postal address: the legal one
    SetClients({ivanov, org});
    EXPECT_EQ(Servis::ClientsToText(true, false, false, true, true, true),
              S("Иванов Иван Иванович. паспорт 45 01. Контактный телефон: +7 1; ООО «Ромашка». Почтовый адрес: "
                "г. Москва, ул. Тверская, 1"));
    EXPECT_EQ(Servis::ClientsToText(false, true, false, false, false, false), S("Иванов Иван Иванович\nООО «Ромашка»"));
    EXPECT_EQ(Servis::ClientsToText(false, false, false, false, false, false, 2), S("ООО «Ромашка»"));
    Servis::project().bytProjectType = 3;  // a map-plan lists one kind, unless the semicolon is asked
    EXPECT_EQ(Servis::ClientsToText(false, false, true, false, false, false), S("Иванов Иван Иванович"));
    EXPECT_EQ(Servis::ClientsToText(false, false, false, false, false, false), S("ООО «Ромашка»"));
    EXPECT_EQ(Servis::ClientsToText(true, false, false, false, false, false), S("Иванов Иван Иванович; ООО «Ромашка»"));

    QString countries, signatures;
    EXPECT_EQ(Servis::ClientsUrToText(countries, signatures), S("ООО «Ромашка»"));
    EXPECT_EQ(signatures, S("Петров , директор"));
}

TEST(RecordLists, DeclarantsAndSignatures) {
    auto declarant = Person("Сидоров", "Сидор", "");
    declarant->IsDeclarant = true;
    declarant->SNILS = S("123-456-789 01");
    auto owner = Person("Петров", "Петр", "Петрович");
    owner->SNILS = S("123-456-789 02");
    // A signature contained in an earlier one is a different signature; the same one is given once.
    SetClients({Person("Петров", "П", "П"), Person("Петров", "П", ""), Person("Петров", "П", "П"), declarant, owner});
    EXPECT_EQ(Servis::ClientsPodpis(S(", ")), S("Петров П.П., Петров П., Сидоров С."));
    SetClients({declarant, owner});
    Servis::project().bytProjectType = 1;
    EXPECT_EQ(Servis::ClientsToList2014(), S("Петров Петр Петрович, СНИЛС: 123-456-789 02"));
    Servis::project().bytCodeTypeTP = 3;  // an inspection act lists the declarant too
    EXPECT_EQ(Servis::ClientsToList2014(),
              S("Сидоров Сидор, СНИЛС: 123-456-789 01\nПетров Петр Петрович, СНИЛС: 123-456-789 02"));
    // Without an insurance number: the identity document and the address, each left out with its
    // separator when it is empty; a document of a name alone without its full stop.
    Servis::project().bytProjectType = 0;
    Servis::project().bytCodeTypeTP = 0;
    auto person = Person("Козлов", "Карп", "");
    SetClients({person});
    EXPECT_EQ(Servis::ClientsToList2014(), S("Козлов Карп"));
    person->Document = std::make_shared<tavDocument>();
    person->Document->strName = S("Паспорт гражданина Российской Федерации");
    SetClients({person});
    EXPECT_EQ(Servis::ClientsToList2014(), S("Козлов Карп, Паспорт гражданина Российской Федерации"));
    person->objAdresClient = std::make_shared<tavAddress>();
    person->objAdresClient->Note = S("г. Клин, ул. Мира, 3");
    SetClients({person});
    EXPECT_EQ(Servis::ClientsToList2014(), S("Козлов Карп, Паспорт гражданина Российской Федерации, адрес: г. Клин, ул. Мира, 3"));
    // A missing name leaves no separator before the requisites that follow it either.
    tavClient nameless;
    nameless.Document = person->Document;
    EXPECT_EQ(nameless.StringToList2014(), S("Паспорт гражданина Российской Федерации"));
    nameless.SNILS = S("123-456-789 03");
    EXPECT_EQ(nameless.StringToList2014(), S("СНИЛС: 123-456-789 03"));
    nameless.ClientType = 1;
    nameless.Code_OGRN = S("1027700000000");
    EXPECT_EQ(nameless.StringToList2014(), S("ОГРН: 1027700000000"));
}

// Every input the record fuzzer keeps (fuzz/corpus/records/) is read or refused, never a crash.
TEST(RecordLists, FuzzCorpusReadsOrIsRefused) {
    const QDir corpus(QStringLiteral(VEMORA_SOURCE_DIR "/fuzz/corpus/records"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QString text = platform::fromCp1251(testing_support::ReadBytes(corpus.filePath(name)));
        testing_support::ScopedScriptedUi ui;
        for (int k = 0; k < 8; ++k) ui->ExpectMessage(QString());  // the records' own error messages
        for (auto read : {+[](const QString& t) { tavDocument().Import(t); },
                          +[](const QString& t) { tavAddress().Import(t); },
                          +[](const QString& t) { tavClient().Import(t); }}) {
            try {
                read(text);
            } catch (const AppError&) {
            }
        }
        Servis::GetDocumentsColl(4, text);
        ui->Clear();
    }
}
