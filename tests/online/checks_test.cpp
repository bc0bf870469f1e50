// The registry checks of a project on the scripted client (numbers to records, contours to the
// numbers the map finds): each check's remark lines exactly, what it asks and what it returns.

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/buildings/flat.h"
#include "model/land_use/land_use.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/neighbours/smegnik.h"
#include "online/rosreestr.h"
#include "platform/ui.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"

using testing_support::RosreestrScript;
using testing_support::ScopedScriptedRosreestr;
using testing_support::ScopedScriptedUi;
using testing_support::ScriptedRosreestr;
using testing_support::UseWGS;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

const QString kParcel = QStringLiteral("002001001000");
const QString kBuilding = QStringLiteral("002001002000");
const QString kUnfinished = QStringLiteral("002001005000");

QString S(const char* text) { return QString::fromUtf8(text); }
QString Q(const QString& text) { return u'"' + text + u'"'; }
QString Q(const char* text) { return Q(S(text)); }
// One remark line.
QString L(const QString& title, const QString& text) { return title + u'\t' + text + QStringLiteral("\r\n"); }
// A number of the quarter 50:01:0010203.
QString N(int n) { return QStringLiteral("50:01:0010203:%1").arg(n); }

void Dictionaries() {
    auto& d = tavXSD::dicts();
    d.dicStates = Array2D(4, 2);
    const char* states[][2] = {{"Ранее учтенный", "01"}, {"Временный", "05"}, {"Учтенный", "06"}, {"Снят с учета", "07"}};
    for (int r = 0; r < 4; ++r) d.dicStates(r, 0) = S(states[r][0]), d.dicStates(r, 1) = S(states[r][1]);
    d.dicRealty = Array2D(3, 2);
    const char* kinds[][2] = {{"Земельный участок", "002001001000"}, {"Здание", "002001002000"},
                              {"Объект незавершенного строительства", "002001005000"}};
    for (int r = 0; r < 3; ++r) d.dicRealty(r, 0) = S(kinds[r][0]), d.dicRealty(r, 1) = S(kinds[r][1]);
}

// A contour of the project, 20 m by width (400 m² by default), apart from the others.
Pol Add(qint32 kind, const QString& name, double width = 20) {
    static int slot = 0;
    const double x0 = 1000.0 * ++slot;
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    p->AddTochka(QStringLiteral("1"), x0, 0);
    p->AddTochka(QStringLiteral("2"), x0 + width, 0);
    p->AddTochka(QStringLiteral("3"), x0 + width, 20);
    p->AddTochka(QStringLiteral("4"), x0, 20);
    p->KalkMaxMin(true);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

void OwnUse(const Pol& p, const QString& use) {
    auto u = std::make_shared<tavLandUse>();
    u->strIspolz = use;
    p->IsUtilization = true;
    p->LandUse = u;
}

struct Checks : testing::Test {
    ScopedScriptedRosreestr fake;
    RosreestrScript& s = *fake.script;
    ScriptedRosreestr client{fake.script};
    QString status;

    void SetUp() override {
        UseWGS(true);
        Servis::settings().strKatZemli = S("Земли населенных пунктов\tНП\t0.1\tМСК-50\t003002000000\r"
                                           "Земли сельскохозяйственного назначения\tСХ\t2.5\tМСК-50\t003001000000");
        Dictionaries();
        client.blnWGSok = true;
    }
    void TearDown() override { tavCoordinatesConvert::ResetState(); }
    qsizetype Asked(const QString& number) const { return s.asked.count(number); }
};

}  // namespace

// ---- The toolkit

TEST_F(Checks, CheckNumberTable) {
    s.Add(N(5), kParcel, QStringLiteral("07"));
    s.Add(N(6), kParcel, QStringLiteral("05"));
    s.Add(N(7), QString());
    s.Add(N(8), kBuilding);
    const QString title = S("Участок: ") + Q("5");
    const QString words = S("земельного участка");
    const struct {
        const char* number;
        QStringList other;
        bool temporary;
        bool passes;
        QString remark;  // the text after the title
        const char* spaceFree;
    } cases[] = {
        {" 50:01:0010203: 5", {}, false, false,
         S("Некорректный статус земельного участка ") + Q(N(5)) + S(": Снят с учета"), "50:01:0010203:5"},
        {"50:01:0010203:0", {}, false, false, QString(), "50:01:0010203:0"},
        {"кв. 12", {}, false, false, QString(), "кв.12"},
        {"50:01:0010203:6", {}, false, false, S("Некорректный статус земельного участка ") + Q(N(6)) + S(": Временный"), ""},
        {"50:01:0010203:6", {}, true, true, QString(), ""},
        {"50:01:0010203:7", {QString()}, false, true, QString(), ""},
        {"50:01:0010203:7", {}, false, false, S("Некорректный тип земельного участка ") + Q(N(7)) + S(": -"), ""},
        {"50:01:0010203:8", {}, false, false, S("Некорректный тип земельного участка ") + Q(N(8)) + S(": Здание"), ""},
        {"50:01:0010203:8", {kBuilding}, false, true, QString(), ""},
        {"50:01:0010203:9", {}, false, false,
         S("Не удалось найти сведения о кадастровом номере земельного участка ") + Q(N(9)), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        status.clear();
        s.asked.clear();
        QString number = S(c.number);
        EXPECT_EQ(client.CheckNumber(number, kParcel, status, title, words, c.temporary, false, c.other), c.passes);
        EXPECT_EQ(status, c.remark.isEmpty() ? QString() : L(title, c.remark));
        if (*c.spaceFree) {
            EXPECT_EQ(number, S(c.spaceFree));
        }
        // Numbers in no parcel form or ending in ":0" are never asked for.
        EXPECT_EQ(s.asked.isEmpty(), QString::fromUtf8(c.number).endsWith(u'0') || QString::fromUtf8(c.number).startsWith(u'к'));
    }
}

TEST(ChecksToolkit, RemarksProgressAndContours) {
    QString status;
    tavRosreestr::AddRemark(status, S("Участок: ") + Q("1"), QString());
    tavRosreestr::AddRemark(status, S("Т"), S("  "));
    tavRosreestr::AddRemark(status, S("Т"), QString(), true);
    tavRosreestr::AddRemark(status, S("Т"), S("текст"));
    EXPECT_EQ(status, S("Участок: \"1\"\r\nТ\t-\r\nТ\t-\r\nТ\tтекст\r\n"));

    QObject label;
    tavRosreestr::ShowProgress(&label, S("Проверка кварталов контура "), S("ЗУ1"));
    EXPECT_EQ(label.property("text").toString(), S("Проверка кварталов контура \"ЗУ1\""));
    tavRosreestr::ShowProgress(&label, S("Поиск"), QString());
    EXPECT_EQ(label.property("text").toString(), S("Поиск"));
    tavRosreestr::ShowProgress(nullptr, S("Поиск"), S("x"));  // no label: nothing

    auto parcel = std::make_shared<tavPolygon>();
    ASSERT_EQ(tavRosreestr::ContoursOf(parcel, nullptr).Count(), 1);
    EXPECT_EQ(tavRosreestr::ContoursOf(parcel, nullptr).Item(1), parcel);
    parcel->VneshKonturs = std::make_shared<PolygonList>();
    parcel->VneshKonturs->Add(std::make_shared<tavPolygon>());
    parcel->VneshKonturs->Add(std::make_shared<tavPolygon>());
    EXPECT_EQ(tavRosreestr::ContoursOf(parcel, nullptr).values(), parcel->VneshKonturs->values());
    auto block = std::make_shared<tavOKS>();
    block->collPolygonsON.Add(parcel);
    EXPECT_EQ(tavRosreestr::ContoursOf(nullptr, block).values(), block->collPolygonsON.values());
    EXPECT_EQ(tavRosreestr::ContoursOf(nullptr, nullptr).Count(), 0);
}

// ---- The quarter check

TEST_F(Checks, KvartalTable) {
    const QString title = S("Участок: ") + Q("ЗУ1");
    const QString q3 = S("50:01:0010203"), q4 = S("50:01:0010204");
    const struct {
        QStringList found;
        const char* stated;
        QString remark;
        QStringList returned;
    } cases[] = {
        {{q3}, "50:1:10203", QString(), {}},
        {{q3}, "", S("расположен в пределах квартала: ") + Q(q3), {q3}},
        {{q3}, "50:01:0010299", S("расположен в пределах квартала: ") + Q(q3), {q3}},
        {{q3, q4}, "50:01:0010203", S("расположен в нескольких кварталах: ") + Q(q3 + S(", ") + q4), {S("50:01:0000000")}},
        {{q3, q4}, "50:01:0000000", QString(), {}},
        {{q3, S("50:02:0020304")}, "", S("расположен в нескольких кварталах: ") + Q(q3 + S(", 50:02:0020304")),
         {S("50:00:0000000")}},
        {{q3, S("77:02:0020304")}, "", S("расположен в нескольких кварталах: ") + Q(q3 + S(", 77:02:0020304")),
         {S("00:00:0000000")}},
        {{}, "50:01:0010203", S("Не найдено кварталов для контуров на ПКК"), {}},
    };
    auto parcel = std::make_shared<tavPolygon>();
    parcel->TipPod = 5;
    parcel->Name = S("ЗУ1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stated);
        s.Area(S("ЗУ1"), 2, c.found);
        parcel->Kvartal = S(c.stated) + S("\r50:01:0010299");  // the first line is the stated one
        status.clear();
        const auto returned = client.CheckKvartal(status, nullptr, parcel, nullptr, S("-"), false);
        EXPECT_EQ(status, c.remark.isEmpty() ? QString() : L(title, c.remark));
        EXPECT_EQ(returned.values(), c.returned);
    }
    // A part contour has its own title; without the WGS-84 parameters nothing is asked or said.
    parcel->TipPod = 50;
    status.clear();
    client.CheckKvartal(status, nullptr, parcel, nullptr, S("-"), false);
    EXPECT_TRUE(status.startsWith(S("Контур части: ") + Q("ЗУ1") + u'\t')) << status.toStdString();
    s.queried.clear();
    status.clear();
    UseWGS(false);
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("WGS-84"), platform::vbNo);
    EXPECT_EQ(client.CheckKvartal(status, nullptr, parcel, nullptr, S("-"), true).Count(), 0);
    EXPECT_EQ(status, QString());
    EXPECT_TRUE(s.queried.isEmpty());
    EXPECT_FALSE(client.blnWGSok);
}

TEST_F(Checks, KvartalOfABlockStrikesTheStatedOnes) {
    auto first = std::make_shared<tavPolygon>();
    first->Name = S("ОКС1");
    first->Kvartal = S("50:01:0010203\r50:01:0010205");
    auto second = std::make_shared<tavPolygon>();
    second->Name = S("ОКС1(2)");
    auto block = std::make_shared<tavOKS>();
    block->FirstPolygon = first;
    block->collPolygonsON.Add(first);
    block->collPolygonsON.Add(second);
    s.Area(S("ОКС1"), 2, {S("50:01:0010203")});
    s.Area(S("ОКС1(2)"), 2, {S("50:01:0010204"), S("50:01:0010203")});
    QObject label;
    const auto returned = client.CheckKvartal(status, &label, nullptr, block, S("-"), false);
    const QString title = S("Объект: ") + Q("ОКС1");
    EXPECT_EQ(status, L(title, S("В данных контура указан лишний квартал: ") + Q("50:01:0010205")) +
                          L(title, S("В данных контура не указаны кварталы: ") + Q("50:01:0010204")));
    EXPECT_EQ(returned.values(), QStringList{S("50:01:0010204")});
    EXPECT_EQ(s.queried, (QStringList{S("ОКС1/2"), S("ОКС1(2)/2")}));
    EXPECT_EQ(label.property("text").toString(), S("Проверка кварталов контура \"ОКС1(2)\""));
    // The listed quarters given by the caller replace the block's.
    status.clear();
    EXPECT_EQ(client.CheckKvartal(status, nullptr, nullptr, block, S("50:1:10203\r50:1:10204"), false).Count(), 0);
    EXPECT_EQ(status, QString());
}

// ---- The source-object check

TEST_F(Checks, PrevTable) {
    s.Add(N(1), kParcel);
    s.Add(N(2), kParcel);
    s.Add(N(3), kParcel, QStringLiteral("01"), 0, true);  // the registry has its coordinates
    s.Add(N(4), kParcel, QStringLiteral("06"));
    s.Add(N(5), kParcel, QStringLiteral("07"));           // removed
    s.Add(N(6), kBuilding);
    s.Add(N(7), kParcel);                                 // no coordinates in the registry
    const QString title = S("Участок: ") + Q("ЗУ1");
    const struct {
        int works;
        const char* prev;
        QStringList found;
        QString status;
        QStringList returned;
    } cases[] = {
        {0, "50:01:0010203:1\r50:1:10203:2", {N(1), N(2)}, QString(), {}},
        {1, "50:01:0010203:1\r50:01:0010203:3", {N(1)},
         L(title, S("В данных контура указан лишний исходный кадастровый номер: ") + Q(N(3))), {}},
        {2, "50:01:0010203:1\r50:01:0010203:7", {N(1)}, QString(), {}},
        {12, "50:01:0010203:1", {N(1), N(4)}, L(title, S("В данных контура не указаны исходные кадастровые номера: ") + Q(N(4))),
         {N(4)}},
        {5, "50:01:0010203:1", {N(1), N(5)}, QString(), {}},
        {3, "50:01:0010203:6\r50:01:0010203:5", {},
         L(title, S("Не найдено исходных объектов для контуров на ПКК")) +
             L(title, S("Некорректный тип исходного участка ") + Q(N(6)) + S(": Здание")) +
             L(title, S("Некорректный статус исходного объекта ") + Q(N(5)) + S(": Снят с учета")),
         {}},
        {7, "50:01:0010203:3", {N(4)}, QString(), {}},
    };
    auto parcel = std::make_shared<tavPolygon>();
    parcel->TipPod = 5;
    parcel->Name = S("ЗУ1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.works);
        Servis::project().bytVidRabot = quint8(c.works);
        parcel->prev = S(c.prev);
        s.Area(S("ЗУ1"), 1, c.found);
        s.asked.clear();
        s.queried.clear();
        status.clear();
        EXPECT_EQ(client.CheckPrev(status, nullptr, parcel, nullptr, S("-"), false).values(), c.returned);
        EXPECT_EQ(status, c.status);
        // Formation of parts checks nothing.
        EXPECT_EQ(s.queried.isEmpty(), c.works == 7);
    }
}

TEST_F(Checks, PrevOfABlockAcceptsAnUnfinishedSource) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    s.Add(N(8), kUnfinished);
    s.Add(N(9), kParcel);
    s.Add(N(10), kBuilding, QStringLiteral("01"), 0, true);
    s.Add(N(11), kParcel);
    auto first = std::make_shared<tavPolygon>();
    first->Name = S("ОКС1");
    first->Cad_Number_Prev = N(8) + u'\r' + N(9);
    auto block = std::make_shared<tavOKS>();
    block->FirstPolygon = first;
    block->collPolygonsON.Add(first);
    const QString title = S("Объект: ") + Q("ОКС1");
    EXPECT_EQ(client.CheckPrev(status, nullptr, nullptr, block, S("-"), false).Count(), 0);
    EXPECT_EQ(status, L(title, S("Не найдено исходных объектов для контуров на ПКК")) +
                          L(title, S("Некорректный тип исходного объекта ") + Q(N(9)) + S(": Земельный участок")));
    EXPECT_EQ(s.queried, QStringList{S("ОКС1/5")});
    // Found under the block: a parcel is struck by its kind, a building is the object's kind.
    s.Area(S("ОКС1"), 5, {N(10), N(11)});
    status.clear();
    EXPECT_EQ(client.CheckPrev(status, nullptr, nullptr, block, N(8), false).values(), QStringList{N(10)});
    EXPECT_EQ(status, L(title, S("В данных контура не указаны исходные кадастровые номера: ") + Q(N(10))));
}

// ---- Parcels under an object, buildings on a parcel

TEST_F(Checks, OKSparentsGivesItsFourRemarks) {
    s.Add(N(60), kParcel, QStringLiteral("01"), 0, true);
    s.Add(N(61), kParcel);
    s.Add(N(62), kParcel, QStringLiteral("05"));  // temporary records count here
    s.Add(N(63), kParcel, QStringLiteral("07"));
    s.Add(N(65), kParcel, QStringLiteral("07"));
    auto first = std::make_shared<tavPolygon>();
    first->Name = S("ОКС1");
    first->Parent_CadastralNumbers = N(61) + u'\r' + N(60) + u'\r' + N(63) + u'\r' + N(64);
    auto block = std::make_shared<tavOKS>();
    block->FirstPolygon = first;
    block->collPolygonsON.Add(first);
    s.Area(S("ОКС1"), 1, {N(61), N(62), N(65)});
    const QString title = S("Объект: ") + Q("ОКС1");
    EXPECT_EQ(client.CheckOKSparents(status, nullptr, block, S("-"), false).values(), QStringList{N(62)});
    EXPECT_EQ(status, L(title, S("В данных контура указан лишний кадастровый номер участка: ") + Q(N(60))) +
                          L(title, S("Некорректный статус земельного участка") + Q(N(63)) + S(": Снят с учета")) +
                          L(title, S("Не найдены сведения о кадастровом номере участка: ") + Q(N(64))) +
                          L(title, S("В данных контура не указаны кадастровые номера участков: ") + Q(N(62))));
    // Nothing under the block: every listed parcel judged, then the remark.
    s.Area(S("ОКС1"), 1, {});
    status.clear();
    EXPECT_EQ(client.CheckOKSparents(status, nullptr, block, N(61) + u'\r' + N(64), false).Count(), 0);
    EXPECT_EQ(status, L(title, S("Не найдены сведения о кадастровом номере участка: ") + Q(N(64))) +
                          L(title, S("Не найдено участков для объекта на ПКК")));
}

TEST_F(Checks, OKSonUchReportsTheUnlistedAndTheMisplaced) {
    s.Add(N(70), kBuilding);
    s.Add(N(71), kBuilding, QStringLiteral("01"), 0, true);  // lies elsewhere
    s.Add(N(72), kUnfinished);
    s.Add(N(73), kBuilding, QStringLiteral("07"));
    auto parcel = std::make_shared<tavPolygon>();
    parcel->TipPod = 5;
    parcel->Name = S("ЗУ1");
    s.Area(S("ЗУ1"), 5, {N(70), N(72), N(73)});
    OrderedCollection<QString> known;
    known.Add(N(70), N(70));
    known.Add(N(71), N(71));
    const QString title = S("Участок: ") + Q("ЗУ1");
    int shown = 0;
    const auto previous = online::SetStatusWindow([&](const QString&) { ++shown; });
    EXPECT_EQ(client.GetOKSonUch(status, nullptr, parcel, known, true).values(), QStringList{N(72)});
    online::SetStatusWindow(previous);
    EXPECT_EQ(status, L(title, S("ОКС: ") + Q(N(71)) + S(" расположен за пределами участка")) +
                          L(title, S("В пределах контура участка найден ОКС: ") + Q(N(72))));
    EXPECT_EQ(shown, 1);  // asked with testWGS: the remarks are shown
}

// ---- The parcel checks of a project

namespace {

// The map's quarter of every contour named, so that the quarter check says nothing.
void InQuarter(RosreestrScript& s, const QStringList& names) {
    for (const QString& name : names) s.Area(name, 2, {S("50:01:0010203")});
}

}  // namespace

TEST_F(Checks, FormedParcelsAgainstTheirSources) {
    auto& p = Servis::project();
    p.bytVidRabot = 0;
    // Two formed parcels of 200.2 m², each counted as 200.
    const Pol a = Add(5, S("ЗУ1"), 10.01);
    const Pol b = Add(5, S("ЗУ2"), 10.01);
    for (const Pol& x : {a, b}) x->Kvartal = S("50:01:0010203");
    a->prev = N(1) + u'\r' + N(2);
    b->prev = N(3) + u'\r' + N(1);
    OwnUse(a, S("Для ИЖС"));
    OwnUse(b, S(" для  ижс\t"));  // the same once cleaned
    InQuarter(s, {S("ЗУ1"), S("ЗУ2")});
    s.Area(S("ЗУ1"), 1, {N(1), N(2)});
    s.Area(S("ЗУ2"), 1, {N(3)});
    // 100.1 + 200.2 + 99.7 sum to 399.99999999999994: to the hundredth the 400 m² formed.
    for (const auto& [n, area] : {std::pair{1, 100.1}, std::pair{2, 200.2}, std::pair{3, 99.7}}) {
        auto& r = s.Add(N(n), kParcel, QStringLiteral("01"), area);
        OwnUse(r, S("для ИЖС"));
    }
    Servis::PolygonsSort();
    client.CheckParcels(status, nullptr);
    EXPECT_EQ(status, QString());
    // The sources asked once each, in the order first listed.
    EXPECT_EQ(s.asked.mid(s.asked.size() - 3), (QStringList{N(1), N(2), N(3)}));

    // Sources of 400.04 m²: a difference in the hundredths is remarked.
    s.records[Servis::KNToPKKId(N(3))]->Area = 99.74;
    status.clear();
    client.CheckParcels(status, nullptr);
    EXPECT_EQ(status, L(S("Проверка суммы площадей участков"),
                        S("Сумма площадей образуемых участков: 400кв.м. отличается от суммы площадей исходных: 400,04кв.м.")));

    // A source the registry does not know ends the comparison after its first two rows.
    s.records.erase(Servis::KNToPKKId(N(2)));
    OwnUse(b, S("для садоводства"));
    status.clear();
    client.CheckParcels(status, nullptr);
    EXPECT_TRUE(status.endsWith(
        L(S("Вид разрешенного использования по документам"), S("Разное разрешенное использование образуемых участков")) +
        L(S("Проверка исходных участков"), S("Не удалось получить информацию о всех исходных участках"))))
        << status.toStdString();
}

TEST_F(Checks, KindsOfWorksDecideWhatIsCompared) {
    auto& p = Servis::project();
    p.objLandUse = std::make_shared<tavLandUse>();
    p.objLandUse->strIspolz = S("Для ИЖС");
    const Pol formed = Add(5, S("ЗУ1"));
    formed->Kvartal = S("50:01:0010203");
    Add(15, N(20));
    s.Add(N(20), kParcel);
    InQuarter(s, {S("ЗУ1")});
    const QString title = S("Участок: ") + Q("ЗУ1");
    const QString noSources = L(title, S("Не найдено исходных объектов для контуров на ПКК"));
    const QString category = Servis::project().collPolygons.Item(1)->CategoryCode();
    ASSERT_FALSE(category.isEmpty());
    const QString compared =
        L(S("Вид разрешенного использования по документам"),
          S("Разрешенное использование образуемых участков отличается от разрешенного использования исходных")) +
        L(S("Категория земель"), S("Категория земель образуемых участков отличается от категории исходных")) +
        L(S("Проверка суммы площадей участков"),
          S("Сумма площадей образуемых участков: 400кв.м. отличается от суммы площадей исходных: 0кв.м."));
    const struct {
        quint8 type, works;
        QString status;
        bool ceasingSearched, quarters;
    } cases[] = {
        {0, 0, noSources + compared, true, true},
        {0, 2, noSources + compared, true, true},
        {0, 3, noSources, false, true},
        {0, 7, QString(), false, true},
        {0, 12, noSources, true, true},
        {2, 0, noSources + compared, true, false},  // a survey project: no quarter check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.works));
        p.bytProjectType = c.type;
        p.bytVidRabot = c.works;
        s.queried.clear();
        s.asked.clear();
        status.clear();
        Servis::PolygonsSort();
        client.CheckParcels(status, nullptr);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(s.queried.contains(N(20) + S("/5")), c.ceasingSearched);
        EXPECT_EQ(s.queried.contains(S("ЗУ1/2")), c.quarters);
        EXPECT_TRUE(s.queried.contains(S("ЗУ1/5")));  // the buildings on every parcel
        EXPECT_EQ(Asked(N(20)), 1);                   // the ceasing parcel's number
    }
}

TEST_F(Checks, ExistingParcelAreaAgainstTheRegistry) {
    auto& p = Servis::project();
    p.bytVidRabot = 8;
    const Pol parcel = Add(0, N(5));
    parcel->Kvartal = S("50:01:0010203");
    InQuarter(s, {N(5)});
    auto& record = s.Add(N(5), kParcel);
    const QString title = S("Участок: ") + Q(N(5));
    const struct {
        double registry, stated;
        const char* remark;
    } cases[] = {
        {1200, 1200.5, "Площадь участка по сведениям ЕГРН: 1200кв.м., не соответствует площади, указанной в данных контура: 1200,5кв.м."},
        {1200.5, 1200.5, nullptr},
        {0, 1200.5, nullptr},
    };
    Servis::PolygonsSort();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registry);
        record->Area = c.registry;
        parcel->AreaInGKN = c.stated;
        status.clear();
        client.CheckParcels(status, nullptr);
        EXPECT_EQ(status, c.remark ? L(title, S(c.remark)) : QString());
    }
    // Registry coordinates of a refined parcel without its old boundaries in the project.
    record->AddTochka(S("1"), 0, 0, false);
    record->Area = 0;
    status.clear();
    client.CheckParcels(status, nullptr);
    EXPECT_EQ(status, L(title, S("Координаты участка присутствуют в ЕГРН, но в проекте не найдены прекращающие "
                                 "существование контуры для него")));
}

TEST_F(Checks, AccessParcelsAndNeighbours) {
    auto& p = Servis::project();
    p.bytVidRabot = 8;
    const Pol formed = Add(5, S("ЗУ1"));
    formed->Kvartal = S("50:01:0010203");
    formed->Providing = N(15) + S("(2)\r") + N(15) + S("(3)\rдорога\r") + N(16);
    formed->SmegnikiClip = S("н1\tн2\tИванов. -\rн2\tн3\tПетров. ") + N(21) + S("\rн3\tн4\tСидоров. 123\rн4\tн1\r");
    const auto neighbour = [&](const char* name, const QString& number) {
        auto n = std::make_shared<tavSmegnik>();
        n->Name = S(name);
        n->KN = number;
        p.collSmegniki.Add(n);
    };
    neighbour("Иванов", S("-"));
    neighbour("Петров", N(21));
    neighbour("Сидоров", S("123"));
    InQuarter(s, {S("ЗУ1")});
    s.Add(N(15), kParcel, QStringLiteral("05"));  // temporary records pass here
    s.Add(N(21), kParcel, QStringLiteral("07"));
    Servis::PolygonsSort();
    QObject label;
    client.CheckParcels(status, &label);
    const QString title = S("Участок: ") + Q("ЗУ1");
    // (kind of works 8: no source check)
    EXPECT_EQ(status, L(title, S("Не удалось найти сведения о кадастровом номере участка для обеспечения доступа ") + Q(N(16))) +
                          L(title, S("Некорректный статус смежного земельного участка ") + Q(N(21)) + S(": Снят с учета")) +
                          L(title, S("Некорректный кадастровый номер смежного участка: ") + Q("123")));
    EXPECT_EQ(Asked(N(15)), 1);  // its two contours checked as one number
    EXPECT_EQ(label.property("text").toString(), S("Проверка смежного участка ") + Q(N(21)));
}

// ---- The whole project

TEST_F(Checks, ProjectDispatch) {
    auto& p = Servis::project();
    Add(0, N(5))->Kvartal = S("50:01:0010203");
    InQuarter(s, {N(5)});
    QString shown;
    int shows = 0;
    const auto previous = online::SetStatusWindow([&](const QString& text) {
        shown = text;
        ++shows;
    });
    // A map-plan checks nothing.
    p.bytProjectType = 3;
    EXPECT_TRUE(client.CheckAllProject(true, status, nullptr));
    EXPECT_TRUE(s.asked.isEmpty());
    EXPECT_TRUE(s.queried.isEmpty());
    EXPECT_EQ(shows, 0);

    // Without the WGS-84 parameters the numbers are still checked, the map is not asked.
    p.bytProjectType = 0;
    {
        UseWGS(false);
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("WGS-84"), platform::vbNo);
        EXPECT_FALSE(client.CheckAllProject(false, status, nullptr));
        UseWGS(true);
    }
    EXPECT_EQ(status, L(S("Участок: ") + Q(N(5)), S("Не удалось найти сведения о кадастровом номере земельного участка ") + Q(N(5))) +
                          L(S("Параметры перехода в систему WGS-84 не заданы"), S("Часть проверок произвести не удалось")));
    EXPECT_TRUE(s.queried.isEmpty());
    EXPECT_EQ(shows, 0);  // not asked to show
    status.clear();
    EXPECT_FALSE(client.CheckAllProject(true, status, nullptr));
    EXPECT_EQ(status, L(S("Участок: ") + Q(N(5)), S("Не удалось найти сведения о кадастровом номере земельного участка ") + Q(N(5))));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shown, status);
    online::SetStatusWindow(previous);

    // Complex works: the object checks run after the parcel checks, unless the user gave up
    // waiting during them.
    p.bytProjectType = 4;
    s.Add(N(5), kParcel);
    Add(35, N(80))->ChKN = N(80);
    for (const bool gaveUp : {false, true}) {
        SCOPED_TRACE(gaveUp);
        ScriptedRosreestr run(fake.script);
        if (gaveUp) s.onLookup = [](tavRosreestr& c) { c.blnCancel = true; };
        s.asked.clear();
        status.clear();
        run.CheckAllProject(false, status, nullptr);
        EXPECT_EQ(s.asked.contains(N(80)), !gaveUp);
        s.onLookup = nullptr;
    }
}

TEST_F(Checks, ObjectsOfTechnicalPlans) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    // An inspection act: its object's number, when it is one.
    p.bytCodeTypeTP = 3;
    p.strVidRabot = S("Акт обследования здания");
    client.CheckObjects(status, nullptr);
    EXPECT_TRUE(s.asked.isEmpty());
    EXPECT_EQ(status, QString());
    p.strVidRabot = N(30) + S("\r\n");
    client.CheckObjects(status, nullptr);
    EXPECT_EQ(status, L(QString(), S("Не удалось найти сведения о кадастровом номере объекта работ ") + Q(N(30))));

    // New premises: their own numbers are not asked; quarter, sources and building are.
    tavFlat flat;
    flat.strKNflat = N(41);
    flat.strKvartal = S("50:01:0010203");
    flat.strCad_Number_Prev_Flat = N(42);
    flat.bytFlatOKS = 0;
    flat.strKNflatOKS = N(43);
    p.strFlatsProject = flat.Save();
    s.Add(N(42), QStringLiteral("002001003000"));
    s.Add(N(43), QStringLiteral("002001004000"));  // a structure holds premises too
    p.bytTipTP = 4;
    for (const quint8 works : {0, 1}) {
        SCOPED_TRACE(int(works));
        p.bytCodeTypeTP = works;
        s.asked.clear();
        status.clear();
        client.CheckObjects(status, nullptr);
        EXPECT_EQ(s.asked.contains(N(41)), works == 1);
        EXPECT_TRUE(s.asked.contains(N(42)));
        EXPECT_TRUE(s.asked.contains(N(43)));
        const QString title = tavFlat(flat).StringToList();
        EXPECT_EQ(status, (works == 1 ? L(title, S("Не удалось найти сведения о кадастровом номере объекта ") + Q(N(41))) : QString()) +
                              L(title, S("Не удалось найти сведения о квартале: ") + Q("50:01:0010203")));
        s.quarters.insert(S("50:1:10203"));
        status.clear();
        client.CheckObjects(status, nullptr);
        EXPECT_EQ(status.contains(S("квартале")), false);
        s.quarters.clear();
    }
    // Complex works whose stored object kind is premises or a parking space: no records, nothing.
    p.bytProjectType = 4;
    for (const quint8 kind : {4, 6}) {
        p.bytTipTP = kind;
        s.asked.clear();
        status.clear();
        client.CheckObjects(status, nullptr);
        EXPECT_TRUE(s.asked.isEmpty());
        EXPECT_EQ(status, QString());
    }
}

TEST_F(Checks, ObjectBlocksOfANewBuilding) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytCodeTypeTP = 0;
    const Pol building = Add(40, S("ОКС1"));
    building->Kvartal = S("50:01:0010203");
    building->Parent_CadastralNumbers = N(50);
    tavFlat flat;
    flat.strKNflat = N(44);
    flat.bytFlatOKS = 1;
    building->Flats = flat.Save();
    s.Area(S("ОКС1"), 2, {S("50:01:0010203")});
    s.Area(S("ОКС1"), 1, {N(50)});
    s.Add(N(50), kParcel);
    s.Add(N(44), QStringLiteral("002001003000"));
    const struct {
        quint8 tipTP;
        const char* method;
        bool sources, premises;
    } cases[] = {
        {0, "1", true, true},
        {0, "", false, true},
        {0, "-", false, true},
        {2, "1", true, false},  // an unfinished construction: its premises unchecked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.tipTP) << c.method);
        p.bytTipTP = c.tipTP;
        building->Method = S(c.method);
        s.asked.clear();
        s.queried.clear();
        status.clear();
        Servis::PolygonsSort();
        client.CheckObjects(status, nullptr);
        EXPECT_EQ(s.queried.contains(S("ОКС1/5")), c.sources);
        EXPECT_TRUE(s.queried.contains(S("ОКС1/1")));  // the parcels under it, always
        EXPECT_EQ(s.asked.contains(N(44)), c.premises);
        EXPECT_EQ(status, c.sources ? L(S("Объект: ") + Q("ОКС1"), S("Не найдено исходных объектов для контуров на ПКК"))
                                    : QString());
    }
}
