#include <gtest/gtest.h>

#include <QDate>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/ish_punkt.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

const QString kInput = QStringLiteral("InputData");
const QString kBases = QStringLiteral("InputData/GeodesicBases");
const QString kMeans = QStringLiteral("InputData/MeansSurvey");

// A grid row of an initial point: name, type, class, X, Y, outer sign, centre, mark.
QString GeodesyPointRow(const QString& name, const QString& x, const QString& outer, const QString& centre,
                        const QString& mark) {
    return QStringList{name, QStringLiteral("ГГС"), QStringLiteral("3 класс"), x, QStringLiteral("2000"), outer, centre, mark}
        .join(u'\t');
}

// The instrument of the template shipped with the program, as a fresh install lists it.
QString ShippedInstrument() {
    return QStringLiteral("SOKKIA SET630RK\t№ в государственном реестре средств измерений 39435-08\tСвидетельство о "
                          "поверке № ___, выдано ___.___.______г., действительно до ___.___.____г.\tю\tот 30.12.2008г. "
                          "действительно до 01.01.2014г.");
}

class Geodesy : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Servis::project().bytProjectType = 0;
        Servis::startup().bytStatusXML = 0;
        Servis::settings().bytVersionSchema = 6;  // the newest boundary-plan schema
        tavXSD::LoadDictionaries();
        ASSERT_GT(tavXSD::dicts().dicNetworkPoints.Rows(), 0);
        Servis::project().objIshPunkty = std::make_shared<tavIshPunkty>();
    }
    void SetPoints(const QStringList& rows) {
        Servis::project().objIshPunkty->LoadFromOldFormat(rows.join(u'\r'));
    }
    void SetInstruments(const QStringList& lines, quint8 method) {
        Servis::project().bytPribor = 0;
        Servis::settings().strKIpribors = lines.join(u'\r');
        Servis::project().bytMetodProject = 0;
        Servis::settings().bytMetod = method;
    }
    registry_testing::RegistryXsdHome home_;
    ExportContext context_;
};

}  // namespace

TEST_F(Geodesy, BasesWithTheStateOfTheirSigns) {
    SetPoints({GeodesyPointRow(QStringLiteral("Пункт 1"), QStringLiteral("1234,5"), QStringLiteral("Сохранился"),
                               QStringLiteral("утрачен"), QStringLiteral("Не обнаружен")),
               GeodesyPointRow(QString(), QStringLiteral("1"), QString(), QString(), QString())});
    Servis::project().dateGeodesicBase = QDate(2024, 3, 15);
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(kBases, [&](const XmlNode& input) { context_.AddGeodesicBases(input); });
    EXPECT_EQ(mp.Count(kBases + QStringLiteral("/GeodesicBase")), 1);  // the unnamed point is skipped
    const QString base = kBases + QStringLiteral("/GeodesicBase");
    EXPECT_EQ(mp.Value(base + QStringLiteral("/PName")), QStringLiteral("Пункт 1"));
    EXPECT_EQ(mp.Value(base + QStringLiteral("/OrdX")), QStringLiteral("1234.50"));
    EXPECT_EQ(mp.Value(base + QStringLiteral("/OrdY")), QStringLiteral("2000.00"));
    const QString condition = base + QStringLiteral("/ConditionPoint");
    EXPECT_EQ(mp.Value(condition + QStringLiteral("/OutdoorPoint/NetworkPoints")), QStringLiteral("627001000000"));
    EXPECT_EQ(mp.Value(condition + QStringLiteral("/CenterPoint/NetworkPoints")), QStringLiteral("627003000000"));
    EXPECT_EQ(mp.Value(condition + QStringLiteral("/Mark/NetworkPoints")), QStringLiteral("627002000000"));
    EXPECT_EQ(mp.Value(condition + QStringLiteral("/Mark/StateConservation")), QStringLiteral("Не обнаружен"));
    EXPECT_EQ(mp.Value(condition + QStringLiteral("/@AsOfDate")), QStringLiteral("2024-03-15"));
    EXPECT_TRUE(context_.strZamech.isEmpty());
    EXPECT_TRUE(context_.blnIshPunktyState);
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08));

    // Without the inspection date the schema refuses the state: AsOfDate is required.
    Servis::project().dateGeodesicBase = QDate();
    ExportContext undated;
    mp.Write(kBases, [&](const XmlNode& input) { undated.AddGeodesicBases(input); });
    EXPECT_TRUE(undated.strZamech.startsWith(QStringLiteral("Не указана дата обследования исходных пунктов\r\n")));
    EXPECT_FALSE(undated.blnIshPunktyState);
    EXPECT_FALSE(mp.Valid(registry_testing::kMp08));
}

// A state is the engineer's finding: one left empty or not in the classifier writes no code (the
// document fails its check) and the remark names the point and the column, never the first
// row's "Сохранился".
TEST_F(Geodesy, AStateEmptyOrNotInTheClassifierWritesNoCode) {
    Servis::project().dateGeodesicBase = QDate(2024, 3, 15);
    struct Case {
        const char* outer;
        const char* centre;
        const char* mark;
        const char* remarks;
    };
    const char* tail = ": документ не пройдёт проверку по XML-схеме\r\n";
    const Case cases[] = {
        {"", "", "", "Не указано состояние в графе «Наружный знак» исходного пункта 'Пункт 7'|"
                     "Не указано состояние в графе «Центр знака» исходного пункта 'Пункт 7'|"
                     "Не указано состояние в графе «Марка» исходного пункта 'Пункт 7'"},
        {"Сохранился", "Разрушен", " ", "Состояние 'Разрушен' в графе «Центр знака» исходного пункта 'Пункт 7' не "
                                        "найдено в справочнике|"
                                        "Не указано состояние в графе «Марка» исходного пункта 'Пункт 7'"},
    };
    for (const Case& c : cases) {
        SetPoints({GeodesyPointRow(QStringLiteral("Пункт 7"), QStringLiteral("1"), QString::fromUtf8(c.outer),
                                   QString::fromUtf8(c.centre), QString::fromUtf8(c.mark))});
        ExportContext context;
        Skeleton mp(QStringLiteral("mp08-formed"));
        mp.Write(kBases, [&](const XmlNode& input) { context.AddGeodesicBases(input); });
        QString expected;
        for (const QString& line : QString::fromUtf8(c.remarks).split(u'|')) expected += line + QString::fromUtf8(tail);
        EXPECT_EQ(context.strZamech, expected) << c.outer << "/" << c.centre << "/" << c.mark;
        const QString condition = kBases + QStringLiteral("/GeodesicBase/ConditionPoint");
        EXPECT_EQ(mp.Count(condition + QStringLiteral("/*/NetworkPoints")), QString::fromUtf8(c.outer).isEmpty() ? 0 : 1);
        EXPECT_EQ(mp.Count(condition + QStringLiteral("/*[NetworkPoints='627001000000']")),
                  QString::fromUtf8(c.outer).isEmpty() ? 0 : 1);
        EXPECT_FALSE(mp.Valid(registry_testing::kMp08));
    }
}

TEST_F(Geodesy, NothingWithoutNamedPointsOrForPremises) {
    SetPoints({GeodesyPointRow(QString(), QStringLiteral("1"), QString(), QString(), QString()),
               GeodesyPointRow(QString(), QStringLiteral("2"), QString(), QString(), QString())});
    platform::XmlDocument doc;
    const XmlNode input = doc.setDocumentElement(doc.createElement(kInput));
    context_.AddGeodesicBases(input);
    EXPECT_FALSE(input.hasChildNodes());
    EXPECT_TRUE(context_.strZamech.isEmpty());  // not even the date remark

    SetPoints({GeodesyPointRow(QStringLiteral("Пункт 1"), QStringLiteral("1"), QString(), QString(), QString())});
    Servis::project().bytProjectType = 1;  // technical plan of premises
    context_.bytObjectType = 4;
    context_.AddGeodesicBases(input);
    EXPECT_FALSE(input.hasChildNodes());
    context_.bytObjectType = 0;
    context_.AddGeodesicBases(input, true);  // the text form of the input data
    EXPECT_FALSE(input.hasChildNodes());
}

TEST_F(Geodesy, OlderSchemasWriteNoStateAndRaiseTheFlag) {
    Servis::settings().bytVersionSchema = 5;
    SetPoints({GeodesyPointRow(QStringLiteral("Пункт 1"), QStringLiteral("1"), QString(), QString(), QString()),
               GeodesyPointRow(QStringLiteral("Пункт 2"), QStringLiteral("2"), QStringLiteral("Сохранился"), QString(),
                               QString())});
    platform::XmlDocument doc;
    const XmlNode input = doc.setDocumentElement(doc.createElement(kInput));
    context_.AddGeodesicBases(input);
    EXPECT_EQ(input.selectNodes(QStringLiteral("GeodesicBases/GeodesicBase")).size(), 2);
    EXPECT_EQ(input.selectNodes(QStringLiteral("//ConditionPoint")).size(), 0);
    EXPECT_TRUE(context_.blnIshPunktyState);  // the second point has a state
    EXPECT_TRUE(context_.strZamech.isEmpty());  // no date remark in the older schema

    ExportContext missing;
    SetPoints({QStringList{QStringLiteral("Пункт 1"), QString(), QString(), QStringLiteral("1"), QStringLiteral("2"),
                           QString(), QString(), QString()}
                   .join(u'\t')});
    missing.AddGeodesicBases(doc.createElement(kInput));
    EXPECT_EQ(missing.strZamech, QStringLiteral("Не установлен тип пункта геодезической сети 'Пункт 1'\r\n"
                                                "Не установлен класс пункта геодезической сети 'Пункт 1'\r\n"));
    EXPECT_FALSE(missing.blnIshPunktyState);
}

TEST_F(Geodesy, MarkedInstruments) {
    SetInstruments({QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tдо 01.01.2026"),
                    QStringLiteral("Рулетка\t1\t2\tq\t3")},
                   0);
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(kMeans, [&](const XmlNode& input) { context_.AddMeansSurvey(input); });
    EXPECT_EQ(mp.Count(kMeans + QStringLiteral("/MeanSurvey")), 1);
    const QString mean = kMeans + QStringLiteral("/MeanSurvey");
    EXPECT_EQ(mp.Value(mean + QStringLiteral("/Name")), QStringLiteral("Тахеометр"));
    EXPECT_EQ(mp.Value(mean + QStringLiteral("/Registration/Number")), QStringLiteral("123-45"));
    EXPECT_EQ(mp.Value(mean + QStringLiteral("/Registration/Duration")), QStringLiteral("до 01.01.2026"));
    EXPECT_EQ(mp.Value(mean + QStringLiteral("/CertificateVerification")), QStringLiteral("Свидетельство 7"));
    EXPECT_TRUE(context_.strZamech.isEmpty());
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08));

    // A marked instrument with empty fields writes the empty elements and a remark for each.
    SetInstruments({QStringLiteral("\t\t\tю\t")}, 0);
    ExportContext empty;
    mp.Write(kMeans, [&](const XmlNode& input) { empty.AddMeansSurvey(input); });
    EXPECT_EQ(empty.strZamech,
              QStringLiteral("Не указано наименование инструмента в настройках программы\r\n"
                             "Не указан номер в Государственном реестре средств измерений инструмента в настройках "
                             "программы\r\n"
                             "Не указан срок действия свидетельства инструмента в настройках программы\r\n"
                             "Не указаны реквизиты свидетельства о поверке инструмента в настройках программы\r\n"));
    EXPECT_EQ(mp.Count(mean + QStringLiteral("/Name")), 1);
    EXPECT_FALSE(mp.Valid(registry_testing::kMp08));
}

TEST_F(Geodesy, RemarksWhenNoInstrumentIsMarked) {
    const QStringList two = {QStringLiteral("Тахеометр\t1\t2\tq\t3"), QStringLiteral("Рулетка\t1\t2\tq\t3")};
    struct Case {
        QStringList instruments;
        quint8 method;
        const char* remark;
    };
    const Case cases[] = {
        {two, 4, "При аналитическом методе определения координат, как правило, не используются средства измерений\r\n"},
        {two, 0, "Отсутствуют сведения о средствах измерения\r\n"},
        {two, 1, "Отсутствуют сведения о средствах измерения\r\n"},
        {{two[0]}, 4, ""},
        {two, 2, ""},
        {two, 3, ""},
        {{}, 0, "Отсутствуют сведения о средствах измерения\r\n"},
    };
    for (const Case& c : cases) {
        SetInstruments(c.instruments, c.method);
        ExportContext context;
        platform::XmlDocument doc;
        const XmlNode input = doc.setDocumentElement(doc.createElement(kInput));
        context.AddMeansSurvey(input);
        EXPECT_FALSE(input.hasChildNodes());
        EXPECT_EQ(context.strZamech, QString::fromUtf8(c.remark)) << int(c.method) << " " << c.instruments.size();
    }
    // Premises of a technical plan and map-plans ask for no instruments.
    SetInstruments(two, 0);
    ExportContext premises;
    premises.bytObjectType = 4;
    Servis::project().bytProjectType = 1;
    premises.AddMeansSurvey(platform::XmlDocument().createElement(kInput));
    EXPECT_TRUE(premises.strZamech.isEmpty());
}

// An instrument is written as the engineer's fact: one whose fields still hold the blanks of the
// template shipped with the program, or whose certificate ran out before the works, is remarked
// (the document itself still validates), the date of works taken from the dialog, else from the
// project.
TEST_F(Geodesy, AnInstrumentWithTemplateBlanksOrPastItsDatesIsRemarked) {
    const QString shipped = ShippedInstrument();
    const QString head = QStringLiteral("Средство измерений «Тахеометр»: поле «");
    const QString blankTail = QStringLiteral("» — замените его сведениями о средстве измерений\r\n");
    const QString dateTail = QStringLiteral(" — укажите действующие сведения в настройках программы\r\n");
    struct Case {
        const char* what;
        QString line;
        QDate dialog, project;
        QString remarks;
    };
    const Case cases[] = {
        {"the shipped template", shipped, QDate(2024, 3, 1), QDate(),
         QStringLiteral("Средство измерений «SOKKIA SET630RK»: поле «реквизиты свидетельства о поверке» в настройках "
                        "программы содержит незаполненный пропуск шаблона: «Свидетельство о поверке № ___, выдано "
                        "___.___.______г., действительно до ___.___.____г.") +
             blankTail +
             QStringLiteral("Средство измерений «SOKKIA SET630RK»: поле «срок действия свидетельства» — действует до "
                            "01.01.2014, раньше даты выполнения работ 01.03.2024") +
             dateTail},
        {"a blank number", QStringLiteral("Тахеометр\t№ ___\tСвидетельство 7 действительно до 01.03.2024\tю\tдо 01.01.2026"),
         QDate(2024, 3, 1), QDate(),
         head + QStringLiteral("номер в Государственном реестре средств измерений» в настройках программы содержит "
                               "незаполненный пропуск шаблона: «№ ___") +
             blankTail},
        {"verification a day short", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7, действительно до 29.02.2024г.\tю\tдо 1.1.2026"),
         QDate(2024, 3, 1), QDate(),
         head + QStringLiteral("реквизиты свидетельства о поверке» — действует до 29.02.2024, раньше даты выполнения "
                               "работ 01.03.2024") +
             dateTail},
        {"the project's date without the dialog's",
         QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tДо 31.12.2023"), QDate(), QDate(2024, 1, 10),
         head + QStringLiteral("срок действия свидетельства» — действует до 31.12.2023, раньше даты выполнения работ "
                               "10.01.2024") +
             dateTail},
        {"valid on the day of works", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7 от 01.03.2020 до 01.03.2024\tю\tдо 01.01.2026"),
         QDate(2024, 3, 1), QDate(), QString()},
        {"no date of works", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tдо 01.01.2014"), QDate(), QDate(),
         QString()},
        // The usual other ways of writing the term are read; the latest term of a field counts.
        {"a two-digit year", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tдо 01.01.24"), QDate(2024, 3, 1),
         QDate(), head + QStringLiteral("срок действия свидетельства» — действует до 01.01.2024, раньше даты выполнения "
                                        "работ 01.03.2024") + dateTail},
        {"\"по\"", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tпо 01.01.2014"), QDate(2024, 3, 1), QDate(),
         head + QStringLiteral("срок действия свидетельства» — действует до 01.01.2014, раньше даты выполнения работ "
                               "01.03.2024") + dateTail},
        {"a colon", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7, действительно до: 01.01.2014\tю\tдо 01.01.2026"),
         QDate(2024, 3, 1), QDate(),
         head + QStringLiteral("реквизиты свидетельства о поверке» — действует до 01.01.2014, раньше даты выполнения "
                               "работ 01.03.2024") + dateTail},
        {"the latest term", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7 до 01.01.2014, продлено по 01.01.26\tю\tдо 01.01.2026"),
         QDate(2024, 3, 1), QDate(), QString()},
        // A term that is no date is said to be unread, with or without a date of works.
        {"a day that is not", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7\tю\tдо 31.02.2024"), QDate(), QDate(),
         head + QStringLiteral("срок действия свидетельства» — срок «до 31.02.2024» не читается как дата: укажите его в "
                               "настройках программы как «до ДД.ММ.ГГГГ»\r\n")},
        {"a month's name", QStringLiteral("Тахеометр\t123-45\tСвидетельство 7, действительно до 15 июня 2025г.\tю\tдо 01.01.2026"),
         QDate(2024, 3, 1), QDate(),
         head + QStringLiteral("реквизиты свидетельства о поверке» — срок «до 15 июня 2025» не читается как дата: "
                               "укажите его в настройках программы как «до ДД.ММ.ГГГГ»\r\n")},
        // A field of two dates holds until the latest of them.
        {"a certificate extended",
         QStringLiteral("Тахеометр\t123-45\tСвидетельство 7 до 01.01.2020, продлено до 01.01.2026\tю\tдо 01.01.2026"),
         QDate(2024, 3, 1), QDate(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetInstruments({c.line}, 0);
        Servis::project().dateCadastral = c.project;
        ExportContext context;
        context.txtDateRabot = c.dialog;
        Skeleton mp(QStringLiteral("mp08-formed"));
        mp.Write(kMeans, [&](const XmlNode& input) { context.AddMeansSurvey(input); });
        EXPECT_EQ(context.strZamech, c.remarks);
        EXPECT_TRUE(mp.Valid(registry_testing::kMp08));
    }
    // The technical plan's means of survey are the same writer's.
    Servis::project().bytProjectType = 1;
    SetInstruments({shipped}, 0);
    ExportContext plan;
    plan.txtDateRabot = QDate(2024, 3, 1);
    Skeleton tp(QStringLiteral("tp06-building"));
    tp.WriteInto(QStringLiteral("Building/InputData"), [&](const XmlNode& input) { plan.AddMeansSurvey(input); });
    EXPECT_EQ(tp.Count(QStringLiteral("Building/InputData/MeansSurvey/MeanSurvey")), 1);
    EXPECT_EQ(plan.strZamech.count(QStringLiteral("Средство измерений «SOKKIA SET630RK»")), 2);
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06));
    Servis::project().bytProjectType = 0;
    Servis::project().dateCadastral = QDate();
}
