// The placeholders of the templates over one boundary-plan project: engineer Иванов Иван
// Иванович, two customers, a parcel 50:01:0010203:15 with a neighbour.

#include <gtest/gtest.h>

#include <QDate>

#include "common/engineers.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smeg_meeting.h"
#include "polygon_builders.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"
#include "support/mp_project.h"
#include "support/test_env.h"

namespace {

using tavOffice::ReplaceTags;
using tavOffice::TagArguments;

struct Placeholders : ::testing::Test {
    testing_support::TempHome home;
    std::shared_ptr<tavPolygon> parcel;
    void SetUp() override {
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
        tavClient second;
        second.ClientType = 0;
        second.Surname = QStringLiteral("Сидорова");
        second.First = QStringLiteral("Анна");
        second.Patronymic = QStringLiteral("Сергеевна");
        second.Telephone = QStringLiteral("+7 900 000-00-00");
        Servis::project().strClients += QChar(13) + second.Save();
        parcel = model_test::MakeContour(model_test::Rect(0, 0, 10, 20), 0, QStringLiteral("50:01:0010203:15"));
        Servis::project().collPolygons.Add(parcel, parcel->Name);
    }
    static QString Fill(QString text, const TagArguments& a = {}) {
        ReplaceTags(text, a);
        return text;
    }
    static TagArguments Number(const QString& n) {
        TagArguments a;
        a.number = n;
        return a;
    }
};

TEST_F(Placeholders, MarkersAndTextsWithoutKeys) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"Кадастровый инженер", ""},
        {"#TABLE#", "#TABLE#"},
        {"#TABLE# #TABLE_MESSAGE_ERRORS#", "#TABLE_MESSAGE_ERRORS#"},
        {"#KN_ALL#", ""},
        {"#kn_all# #UNKNOWN#", ""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ReplaceTags(text, Number(QStringLiteral("50:01:0010203:15"))), QString::fromUtf8(c.result)) << c.text;
    }
    EXPECT_EQ(Fill(QStringLiteral("#kn_all# #UNKNOWN# #TABLE#")), "#kn_all# #UNKNOWN# #TABLE#");
    EXPECT_EQ(Fill(QStringLiteral("a # b")), "a # b");
}

// Every field of the card differs from the others, so a key that reads a neighbouring field shows.
TEST_F(Placeholders, Engineer) {
    QStringList card = Servis::engineers().Row(0);
    const std::pair<int, const char*> fields[] = {
        {1, "Пётр"}, {2, "Сергеевич"}, {3, "Общество с ограниченной ответственностью «Межа»"}, {8, "ООО «Межа»"},
        {9, "Москва, ул. Садовая, 5"}, {19, "Москва, ул. Садовая, 7"}, {23, "0042"}, {24, "15.02.2019"}};
    for (const auto& [field, value] : fields) card[field] = QString::fromUtf8(value);
    Servis::engineers().SetRow(0, card);
    // Each key and the value it takes.
    const std::pair<const char*, const char*> cases[] = {
        {"#KAD_ING_SURNAME#", "Иванов"},
        {"#KAD_ING_FIRST#", "Пётр"},
        {"#KAD_ING_PATRONYMIC#", "Сергеевич"},
        {"#KAD_ING_ORGANIZATION#", "Общество с ограниченной ответственностью «Межа»"},
        {"#KAD_ING_FIO#", "Иванов П.С."},
        {"#KAD_ING_NAME_FULL#", "Иванов Пётр Сергеевич"},
        {"#KAD_ING_OOO#", "ООО «Межа»"},
        {"#KAD_ING_ATT#", "77-11-123"},
        {"#KAD_ING_ADRES#", "Москва, ул. Тверская, 1"},
        {"#KAD_ING_ADRES_OZN#", "Москва, ул. Садовая, 5"},
        {"#KAD_ING_EMAIL#", "ivanov@example.ru"},
        {"#KAD_ING_TEL#", "+7 495 000-00-00"},
        {"#KAD_ING_SNILS#", "123-456-789 01"},
        {"#KAD_ING_REESTR#", "4567"},
        {"#KAD_ING_SRO#", "Ассоциация СРО «Кадастр»"},
        {"#KAD_ING_SRO_NUMBER#", "0042"},
        {"#KAD_ING_SRO_DATE#", "15.02.2019"},
    };
    for (const auto& [key, value] : cases) EXPECT_EQ(Fill(QString::fromUtf8(key)), QString::fromUtf8(value)) << key;
    Servis::engineers().strKIotch[0].clear();
    EXPECT_EQ(Fill(QStringLiteral("#KAD_ING_FIO#|#KAD_ING_NAME_FULL#|#KAD_ING_PATRONYMIC#")), "Иванов П.|Иванов Пётр|");
    // A slot past the twelve gives empty values and no failure.
    Servis::project().bytKIproject = 0;
    Servis::settings().bytKI = 40;
    EXPECT_EQ(Fill(QStringLiteral("[#KAD_ING_FIO#][#KAD_ING_SURNAME#]")), "[ ][]");
}

TEST_F(Placeholders, Customers) {
    const QString keys = QStringLiteral("#ZAK_DOCUMENT#|#ZAK_ADDRESS#|#ZAK_PERSON_DATA#|#ZAK_FIO#");
    TagArguments a;
    for (qint32 position : {0, 3}) {
        a.client = position;
        EXPECT_EQ(Fill(keys, a), keys) << position;
    }
    a.client = 0;
    const QString all = Fill(QStringLiteral("#ZAK_NAME_FULL#"), a);
    EXPECT_TRUE(all.contains(QStringLiteral("Петров")) && all.contains(QStringLiteral("Сидорова")) && all.contains(u'\n'))
        << all.toStdString();
    a.client = 2;
    EXPECT_EQ(Fill(QStringLiteral("#ZAK_FIO#|#ZAK_PERSON_DATA#"), a),
              "Сидорова А. С. |- фамилия, имя, отчество;\n-  контактный телефон");
    EXPECT_FALSE(Fill(QStringLiteral("#ZAK_NAME_FULL#"), a).contains(QStringLiteral("Петров")));
    EXPECT_TRUE(Fill(QStringLiteral("#ZAK_FULL#"), a).endsWith(QStringLiteral(". Контактный телефон: +7 900 000-00-00")));
    a.client = 1;
    EXPECT_EQ(Fill(QStringLiteral("#ZAK_DOCUMENT#|#ZAK_PERSON_DATA#"), a),
              "страховой номер индивидуального лицевого счета (СНИЛС): 109-876-543 21|- фамилия, имя;\n- СНИЛС");
    // With a postal address and an identity document: each in its own key, none from the project's.
    Servis::ClientList customers = Servis::GetClientsColl(false);
    tavClient& second = *customers.Item(2);
    second.objAdresClient = std::make_shared<tavAddress>();
    second.objAdresClient->Note = QStringLiteral("Московская область, г. Клин, ул. Мира, 3");
    second.Document = std::make_shared<tavDocument>();
    second.Document->strName = QStringLiteral("Паспорт");
    second.Document->strSeries = QStringLiteral("46 05");
    second.Document->strNumber = QStringLiteral("123456");
    second.Document->Date1 = QDate(2010, 2, 1);
    second.Document->strIssueOrgan = QStringLiteral("ОВД г. Клин");
    Servis::project().strClients = customers.Item(1)->Save() + QChar(13) + second.Save();
    a.client = 2;
    EXPECT_EQ(Fill(QStringLiteral("#ZAK_ADDRESS#|#ZAK_DOCUMENT#|#ZAK_PERSON_DATA#"), a),
              "Московская область, г. Клин, ул. Мира, 3|документ удостоверяющий личность: Паспорт № 46 05 123456  выдан 01.02.2010 ОВД г. Клин|"
              "- фамилия, имя, отчество;\n- паспортные данные;\n-  контактный телефон;\n- адрес");
    EXPECT_TRUE(Fill(QStringLiteral("#ZAK_FULL#"), a)
                    .endsWith(QStringLiteral(". Почтовый адрес: Московская область, г. Клин, ул. Мира, 3. "
                                             "Контактный телефон: +7 900 000-00-00")))
        << Fill(QStringLiteral("#ZAK_FULL#"), a).toStdString();
    // A working copy handed by the caller is read in place of the project's customers.
    tavClient edited;
    edited.Surname = QStringLiteral("Новиков");
    edited.First = QStringLiteral("Олег");
    Servis::ClientList copy;
    copy.Add(std::make_shared<tavClient>(edited));
    a.clients = &copy;
    a.client = 1;
    EXPECT_EQ(Fill(QStringLiteral("#ZAK_FIO#"), a), "Новиков О. ");
}

struct FakeMeeting : SmegMeeting::Reader {
    SmegnikList CollSmegSel() const override { return {}; }
    SmegMeeting::Values Meeting() const override {
        return {QStringLiteral("Москва"), QStringLiteral("01.06.2025"), QStringLiteral("10:00"),
                QStringLiteral("02.05.2025"), QStringLiteral("30.05.2025"), QStringLiteral("участки 16 и 17")};
    }
};

TEST_F(Placeholders, NoticeOnlyWhenAsked) {
    const QString keys = QStringLiteral(
        "#IZV_PLACE#|#IZV_DATE#|#IZV_TIME#|#IZV_DATE_START#|#IZV_DATE_END#|#IZV_SMEGNIKI#|#IZV_DATE_START_2#|#IZV_DATE_END_2#");
    FakeMeeting editor;
    SmegMeeting::OpenEditorScope open(&editor);
    TagArguments a;
    EXPECT_EQ(Fill(keys, a), keys);
    a.notice = true;
    EXPECT_EQ(Fill(keys, a), "Москва|01.06.2025|10:00|02.05.2025|30.05.2025|участки 16 и 17|02.05.2025|30.05.2025");
    SmegMeeting::OpenEditorScope closed(nullptr);
    EXPECT_EQ(Fill(keys, a), "|||||||");
}

// An empty value takes its key's place and nothing else: every word, label, separator, bracket
// and line of the template around it stays, in any sentence. Only a phrase that its caller
// composes leaves out the parts whose fields are empty.
TEST_F(Placeholders, AnEmptyValueTakesTheKeysPlaceAlone) {
    QStringList card = Servis::engineers().Row(0);
    card[3] = QString();                            // organisation
    card[5] = QString();                            // telephone
    card[6] = QString();                            // postal address
    card[7] = QStringLiteral("a@b.ru");             // e-mail
    card[8] = QStringLiteral("ООО «Геодезист»");    // short name of the organisation
    card[21] = QString();                           // registry number
    Servis::engineers().SetRow(0, card);
    SmegMeeting::OpenEditorScope closed(nullptr);  // no meeting place, date or time
    TagArguments a;
    a.notice = true;
    TagArguments composed = a;
    composed.phrases = {{QString(), {QStringLiteral("тел. #KAD_ING_TEL#"), QStringLiteral("#KAD_ING_EMAIL#")},
                         QStringLiteral(", "), QString()},
                        {QStringLiteral(" ("), {QStringLiteral("#KAD_ING_ORGANIZATION#"), QStringLiteral("#KAD_ING_ADRES#")},
                         QStringLiteral(", "), QStringLiteral(")")}};
    const struct {
        const char* text;
        const char* result;
        bool phrases;
    } cases[] = {
        {"Кадастровый инженер Иванов И.И. #OKU#", "Кадастровый инженер Иванов И.И. ", false},
        {"Работы выполнены. #OKU#", "Работы выполнены. ", false},
        {"Итого: #OKU# руб.", "Итого:  руб.", false},
        {"Основание: договор № 5 от 01.02.2024. #OKU#", "Основание: договор № 5 от 01.02.2024. ", false},
        {"Кадастровым инженером #KAD_ING_FIO#, почтовый адрес: #KAD_ING_ADRES#, тел. #KAD_ING_TEL#, номер регистрации "
         "в государственном реестре лиц, осуществляющих кадастровую деятельность: #KAD_ING_REESTR#, выполняются "
         "кадастровые работы",
         "Кадастровым инженером Иванов И.И., почтовый адрес: , тел. , номер регистрации в государственном реестре лиц, "
         "осуществляющих кадастровую деятельность: , выполняются кадастровые работы",
         false},
        {"Собрание по поводу согласования местоположения границы состоится по адресу: #IZV_PLACE# #IZV_DATE# в "
         "#IZV_TIME#.",
         "Собрание по поводу согласования местоположения границы состоится по адресу:   в .", false},
        {"инженеру #KAD_ING_NAME_FULL# (#KAD_ING_ORGANIZATION#) на", "инженеру Иванов Иван Иванович () на", false},
        {"#KAD_ING_OOO#\n#KAD_ING_ADRES#\nтел. #KAD_ING_TEL#, #KAD_ING_EMAIL#", "ООО «Геодезист»\n\nтел. , a@b.ru", false},
        {"Кадастровый номер: #KN_ALL#.", "Кадастровый номер: -.", false},
        // The caller's phrases: the filled parts alone, and the phrase whole where none is filled.
        {"#KAD_ING_ADRES#\nтел. #KAD_ING_TEL#, #KAD_ING_EMAIL#", "\na@b.ru", true},
        {"инженеру #KAD_ING_FIO# (#KAD_ING_ORGANIZATION#, #KAD_ING_ADRES#) на", "инженеру Иванов И.И. на", true},
        {"тел. #KAD_ING_TEL#; #KAD_ING_EMAIL#", "тел. ; a@b.ru", true},  // not the phrase as written
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fill(QString::fromUtf8(c.text), c.phrases ? composed : a), QString::fromUtf8(c.result)) << c.text;
}

TEST_F(Placeholders, NumberOfTheObject) {
    const QString keys = QStringLiteral("#KN_ALL#|#KN_BLOCK#|#REASON#");
    Servis::project().bytProjectType = 1;  // the technical plan's reason ends with the number
    Servis::project().bytCodeTypeTP = 1;
    struct Case {
        const char* number;
        const char* expected;
    } cases[] = {
        {"", "-||Учет изменений "},
        {"50:01:0010203:15", "50:01:0010203:15|50:01:0010203|Учет изменений 50:01:0010203:15"},
        {"50:01:0010203", "50:01:0010203|50:01:0010203|Учет изменений 50:01:0010203"},
        {"50:01: 0010203:15", "50:01: 0010203:15|50:01:0010203|Учет изменений 50:01:0010203:15"},
        {"нет номера", "нет номера||Учет изменений нетномера"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fill(keys, Number(QString::fromUtf8(c.number))), QString::fromUtf8(c.expected)) << c.number;
    // Without a number a contour whose designation is a cadastral number names the object.
    Servis::project().bytProjectType = 0;
    TagArguments a;
    a.contour = parcel.get();
    EXPECT_EQ(Fill(QStringLiteral("#KN_ALL#"), a), "50:01:0010203:15");
    // An inspection act is named by its works.
    Servis::project().bytProjectType = 1;
    Servis::project().bytCodeTypeTP = 3;
    EXPECT_EQ(Fill(QStringLiteral("#KN_ALL#"), a), "Раздел земельного участка");
}

TEST_F(Placeholders, ContourValuesAndTheMapPlan) {
    const QString keys = QStringLiteral("#SMEGNIKI#|#AREA#|#PERIMETER#|[#ADRES_CONTOUR#]");
    EXPECT_EQ(Fill(keys), "#SMEGNIKI#|#AREA#|#PERIMETER#|[]");
    TagArguments a;
    a.contour = parcel.get();
    const QString filled = Fill(keys, a);
    EXPECT_TRUE(filled.startsWith(QStringLiteral("Описание границ смежных землепользователей: \n|200 м") + QChar(0xB2) +
                                  QStringLiteral("|60 м|[")))
        << filled.toStdString();
    EXPECT_TRUE(filled.contains(QStringLiteral("Ивановка"))) << filled.toStdString();
    // A contour with an address of its own: the project's stays in #ADRES#.
    auto own = std::make_shared<tavAddress>();
    own->LocalityName = QStringLiteral("Петровка");
    parcel->AddressObj = own;
    const QStringList both = Fill(QStringLiteral("#ADRES#|#ADRES_CONTOUR#"), a).split(u'|');
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].contains(QStringLiteral("Ивановка")) && !both[0].contains(QStringLiteral("Петровка"))) << both[0].toStdString();
    EXPECT_TRUE(both[1].contains(QStringLiteral("Петровка")) && !both[1].contains(QStringLiteral("Ивановка"))) << both[1].toStdString();
    Servis::project().bytProjectType = 3;
    Servis::project().dblAreaKP = 1234.5;
    EXPECT_EQ(Fill(keys), QStringLiteral("#SMEGNIKI#|") + Servis::NumText(1234.5) + QStringLiteral(" м") + QChar(0xB2) +
                              QStringLiteral("|#PERIMETER#|[]"));
}

TEST_F(Placeholders, ProjectTexts) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 1;
    p.bytCodeTypeTP = 0;
    EXPECT_EQ(Fill(QStringLiteral("#PROJECT_TYPE#")), "Технический план;  Акт обследования сооружения");
    p.bytTipTP = 0;
    p.bytCodeTypeTP = 3;
    EXPECT_EQ(Fill(QStringLiteral("#PROJECT_TYPE#")), "Акт обследования здания");
    p.bytProjectType = 0;
    EXPECT_EQ(Fill(QStringLiteral("#PROJECT_TYPE#|#CATEGORY#|#DOGOVOR_NUMBER#|#DOGOVOR_DATE#|#I_A_RIGHTS#")),
              "Межевой план|Земли населённых пунктов|12/24|10.01.2024|не зарегистрированы");
    p.dateDogovor = QDate();
    EXPECT_EQ(Fill(QStringLiteral("[#DOGOVOR_DATE#][#FINISH_DATE#]")), "[][]");
    // "#OKU#" keeps an empty value, the cover letter's texts take a dash.
    EXPECT_EQ(Fill(QStringLiteral("[#OKU#][#ZU_DEFINITION#][#SOPROVOD_DOCUMENTS#][#SOPROVOD_APPENDIX_NUMBER_DATE#]")),
              "[][-][-][-]");
    // Kind of works 1 (a division) forms parcels; 7 refines one.
    EXPECT_EQ(Fill(QStringLiteral("#MP_TYPE#")), "Образование земельного участка");
    p.collPolygonsObr->Add(parcel, parcel->Name);
    EXPECT_EQ(Fill(QStringLiteral("#MP_TYPE#")), "Образование земельных участков");
    p.bytVidRabot = 7;
    EXPECT_EQ(Fill(QStringLiteral("#MP_TYPE#")), "Уточнение местоположения границ земельного участка");
}

TEST_F(Placeholders, AValueIsReplacedAgainOnlyByLaterRows) {
    TagArguments a;
    a.zuDefinition = QStringLiteral("#OKU#/#KN_ALL#");
    a.oku = QStringLiteral("Отдел");
    EXPECT_EQ(Fill(QStringLiteral("#ZU_DEFINITION#"), a), "Отдел/#KN_ALL#");
}

// The table in order: every key replaced when its group applies, kept when not, and a dash for an
// empty value exactly where the rule says.
TEST_F(Placeholders, TheTableWalked) {
    const auto& table = tavOffice::PlaceholderTable();
    ASSERT_EQ(table.size(), 60u);
    EXPECT_EQ(table.front().key, "#KAD_ING_SURNAME#");
    EXPECT_EQ(table.back().key, "#NAME_ZONE#");
    QStringList dashed;
    for (const auto& row : table)
        if (row.dash) dashed << row.key;
    EXPECT_EQ(dashed.join(u' '), "#KN_ALL# #ZU_DEFINITION# #SOPROVOD_DOCUMENTS# #SOPROVOD_DOCUMENTS_NUMBER_DATE# "
                                 "#SOPROVOD_APPENDIX# #SOPROVOD_APPENDIX_NUMBER_DATE#");
    FakeMeeting editor;
    SmegMeeting::OpenEditorScope open(&editor);
    TagArguments off;
    TagArguments on;
    on.notice = true;
    on.client = 1;
    on.contour = parcel.get();
    for (const auto& row : table) {
        EXPECT_FALSE(Fill(row.key, on).contains(row.key)) << row.key.toStdString();
        const bool kept = Fill(row.key, off) == row.key;
        EXPECT_EQ(kept, row.group != tavOffice::TagGroup::Always) << row.key.toStdString();
    }
}

TEST_F(Placeholders, ReplaceInRangeVisitsBothEnds) {
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString(), 2);
    ASSERT_TRUE(book);
    for (int r : {5, 55, 56})
        for (int c : {2, 12, 13}) Servis::SetCellValue(sheet, r, c, QStringLiteral("#KN_ALL#"));
    Servis::SetCellValue(sheet, 6, 3, 7.5);
    const int visited = tavOffice::ReplaceInRange(sheet, 5, 50, 2, 10, Number(QStringLiteral("50:01:0010203:15")));
    EXPECT_EQ(visited, 51 * 11);
    for (int r : {5, 55})
        for (int c : {2, 12}) EXPECT_EQ(Servis::GetCellValue(sheet, r, c).toString(), "50:01:0010203:15") << r << ' ' << c;
    EXPECT_EQ(Servis::GetCellValue(sheet, 56, 2).toString(), "#KN_ALL#");
    EXPECT_EQ(Servis::GetCellValue(sheet, 5, 13).toString(), "#KN_ALL#");
    EXPECT_EQ(Servis::GetCellValue(sheet, 6, 3).typeId(), QMetaType::Double);
}

}  // namespace
