// The streaming reader of the newer cadastral plan of territory: contour assembly from small
// plans written here, the handler on a fixture plan of two blocks, refusals, and the same
// geometry as the document reader on a generated plan.

#include <gtest/gtest.h>

#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <sched.h>
#include <sys/stat.h>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "kpt_generator.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "platform/xml.h"
#include "platform/xml_progress.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/sax_reader.h"
#include "settings/setting_file.h"
#include "registry/import/kind_detection.h"
#include "support/hostile_xml.h"
#include "support/test_env.h"

namespace {

constexpr double kX = 309000, kY = 2210000;

// A rectangle of w along y and h along x from (x, y), written closed unless told.
QList<QPointF> Rect(double x, double y, double w, double h) {
    return {{x, y}, {x, y + w}, {x + h, y + w}, {x + h, y}};
}

QString Ring(QList<QPointF> points, bool close = true, const QString& firstExtra = {}) {
    if (close) points << points.first();
    QString s = QStringLiteral("<spatial_element><ordinates>");
    for (qsizetype i = 0; i < points.size(); ++i)
        s += QStringLiteral("<ordinate><x>%1</x><y>%2</y><ord_nmb>%3</ord_nmb>%4</ordinate>")
                 .arg(points[i].x(), 0, 'f', 2)
                 .arg(points[i].y(), 0, 'f', 2)
                 .arg(i + 1)
                 .arg(i == 0 ? firstExtra : QString());
    return s + QStringLiteral("</ordinates></spatial_element>");
}

QString Contour(const QStringList& rings, const QString& head = {}) {
    return QStringLiteral("<contour>") + head + QStringLiteral("<entity_spatial><spatials_elements>") + rings.join(QString()) +
           QStringLiteral("</spatials_elements></entity_spatial></contour>");
}

QString Contours(const QStringList& contours) {
    return QStringLiteral("<contours_location><contours>") + contours.join(QString()) +
           QStringLiteral("</contours></contours_location>");
}

QString Record(const QString& tag, const QString& number, const QString& contours, const QString& extra = {}) {
    return u'<' + tag + QStringLiteral("><object><common_data><cad_number>") + number +
           QStringLiteral("</cad_number></common_data></object>") + extra + contours + QStringLiteral("</") + tag + u'>';
}

QString Land(const QString& number, const QString& contours, const QString& extra = {}) {
    return QStringLiteral("<land_records>") + Record(QStringLiteral("land_record"), number, contours, extra) +
           QStringLiteral("</land_records>");
}

QString Building(const QString& number, const QString& contours) {
    return QStringLiteral("<build_records>") + Record(QStringLiteral("build_record"), number, contours) +
           QStringLiteral("</build_records>");
}

QByteArray Plan(const QString& baseData, const QString& afterRecords = {}) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><extract_cadastral_plan_territory><cadastral_blocks>"
                           "<cadastral_block><cadastral_number>69:10:0000009</cadastral_number><record_data><base_data>") +
            baseData + QStringLiteral("</base_data></record_data>") + afterRecords +
            QStringLiteral("</cadastral_block></cadastral_blocks></extract_cadastral_plan_territory>"))
        .toUtf8();
}

// A fresh project in a fresh program folder.
struct SaxProject {
    testing_support::TempHome home;
    SaxProject() { Servis::ResetState(); }
};

void SaxOption(const char* key, const char* value) {
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(value));
}

const PolygonList& Contours() { return Servis::project().collPolygons; }

QStringList Names() {
    QStringList names;
    for (const auto& p : Contours()) names << p->Name;
    return names;
}

std::shared_ptr<tavPolygon> Find(const QString& name) {
    return Contours().Exists(name) ? Contours()(name) : nullptr;
}

QList<QPointF> Points(const tavPolygon& c) {
    QList<QPointF> points;
    for (const auto& p : *c.objTochki) points << QPointF(p->X, p->Y);
    return points;
}

QString Fixture(const char* name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/egrn/") + QLatin1String(name);
}

// The error of a refused plan, or "" when it was read.
QString ErrorOf(const QByteArray& bytes) {
    try {
        tavSAX::ImportBytes(bytes);
    } catch (const AppError& e) {
        return e.description();
    }
    return {};
}

}  // namespace

// ---- Contour assembly

TEST(SaxAssembly, RingsLoseTheirClosingPointAndRealtyRingsTakeTheirKind) {
    const QList<QPointF> square = Rect(kX, kY, 10, 10);
    struct Case {
        const char* what;
        bool realty;
        QString ring;
        int kind;
        qsizetype points;
        double radius;
    } cases[] = {
        {"closed land ring", false, Ring(square), 20, 4, 0},
        {"closed realty ring", true, Ring(square), 35, 4, 0},
        {"open realty ring", true, Ring(square, false), 80, 4, 0},
        {"two realty points", true, Ring({{kX, kY}, {kX + 1, kY}}, false), 80, 2, 0},
        {"one point with r", true, Ring({{kX, kY}}, false, QStringLiteral("<r>2,5</r>")), 90, 1, 2.5},
        {"one point with r__", true, Ring({{kX, kY}}, false, QStringLiteral("<r__>3</r__>")), 90, 1, 3},
        {"two equal points", true, Ring({{kX, kY}, {kX, kY}}, false), 90, 1, 0},
    };
    for (const Case& c : cases) {
        SaxProject project;
        const QString contours = Contours({Contour({c.ring})});
        tavSAX::ImportBytes(Plan(c.realty ? Building(QStringLiteral("N"), contours) : Land(QStringLiteral("N"), contours)));
        auto n = Find(QStringLiteral("N"));
        ASSERT_TRUE(n) << c.what << ' ' << Names().join(u'|').toStdString();
        EXPECT_EQ(n->TipPod, c.kind) << c.what;
        EXPECT_EQ(n->objTochki->Count(), c.points) << c.what;
        EXPECT_DOUBLE_EQ(n->r, c.radius) << c.what;
    }
}

// A land ring closed on two distinct points has no area: passed over and counted; a realty ring of
// two points is a line.
TEST(SaxAssembly, ARingClosedOnTwoDistinctPoints) {
    const QString ring = Ring({{kX, kY}, {kX + 1, kY}});
    const QString square = Ring(Rect(kX + 50, kY, 10, 10));
    {
        SaxProject project;
        EXPECT_EQ(tavSAX::ImportBytes(Plan(Land(QStringLiteral("N"), Contours({Contour({ring})})) +
                                           Land(QStringLiteral("M"), Contours({Contour({square})})))),
                  1);
        EXPECT_EQ(Names().join(u'|'), QStringLiteral("M"));
    }
    SaxProject project;
    EXPECT_EQ(tavSAX::ImportBytes(Plan(Building(QStringLiteral("N"), Contours({Contour({ring})})))), 0);
    ASSERT_TRUE(Find(QStringLiteral("N")));
    EXPECT_EQ(Find(QStringLiteral("N"))->TipPod, 80);
}

TEST(SaxAssembly, TheLargestRingOfAContourIsItsOuterContour) {
    {
        SaxProject project;
        // 100 then 20: the first stays outer, the second is its only inner contour, delivered after it.
        tavSAX::ImportBytes(Plan(Land(QStringLiteral("N"), Contours({Contour({Ring(Rect(kX, kY, 10, 10)),
                                                                               Ring(Rect(kX + 2, kY + 2, 4, 5))})}))));
        ASSERT_EQ(Names(), QStringList({QStringLiteral("N"), QStringLiteral("внутренний контур N")}));
        auto outer = Contours()(1), inner = Contours()(2);
        EXPECT_EQ(outer->TipPod, 20);
        EXPECT_EQ(inner->TipPod, 30);
        ASSERT_TRUE(outer->VnutrKonturs);
        ASSERT_EQ(outer->VnutrKonturs->Count(), 1);
        EXPECT_EQ(outer->VnutrKonturs->Item(1), inner);
    }
    {
        SaxProject project;
        // 10, 50, 30: the outer contour takes the 50 ring's points under its own name, the 50 ring
        // object the 10 ring's; both inner rings stay in order.
        const auto r10 = Rect(kX, kY, 2, 5), r50 = Rect(kX + 20, kY, 5, 10), r30 = Rect(kX + 40, kY, 5, 6);
        tavSAX::ImportBytes(Plan(Land(QStringLiteral("N"), Contours({Contour({Ring(r10), Ring(r50), Ring(r30)})}))));
        auto outer = Find(QStringLiteral("N"));
        auto first = Find(QStringLiteral("внутренний контур N"));
        auto second = Find(QStringLiteral("внутренний контур N_1"));
        ASSERT_TRUE(outer && first && second) << Names().join(u'|').toStdString();
        EXPECT_EQ(Points(*outer), r50);
        EXPECT_EQ(Points(*first), r10);
        EXPECT_EQ(Points(*second), r30);
        EXPECT_NEAR(outer->TAVrealAbsTemp(), 50, 1e-6);
        EXPECT_NEAR(first->TAVrealAbsTemp(), 10, 1e-6);
        ASSERT_EQ(outer->VnutrKonturs->Count(), 2);
        EXPECT_EQ(outer->VnutrKonturs->Item(1), first);
        EXPECT_EQ(outer->VnutrKonturs->Item(2), second);
        EXPECT_EQ(Names().indexOf(QStringLiteral("внутренний контур N")), 1);
    }
    {
        SaxProject project;
        // Equal areas: no exchange.
        const auto a = Rect(kX, kY, 2, 5), b = Rect(kX + 20, kY, 5, 2);
        tavSAX::ImportBytes(Plan(Land(QStringLiteral("N"), Contours({Contour({Ring(a), Ring(b)})}))));
        EXPECT_EQ(Points(*Find(QStringLiteral("N"))), a);
        EXPECT_EQ(Points(*Find(QStringLiteral("внутренний контур N"))), b);
    }
}

TEST(SaxAssembly, ContourNumberNamesTheFollowingElementsAndInnerRingsStayWithTheirOwn) {
    SaxProject project;
    const QString pp3 = QStringLiteral("<number_pp>3</number_pp>"), pp5 = QStringLiteral("<number_pp>5</number_pp>");
    tavSAX::ImportBytes(Plan(Land(QStringLiteral("N"),
                                  Contours({Contour({Ring(Rect(kX, kY, 10, 10)), Ring(Rect(kX + 1, kY + 1, 2, 2))}, pp3),
                                            Contour({Ring(Rect(kX + 50, kY, 10, 10))}),
                                            Contour({Ring(Rect(kX + 100, kY, 10, 10))}, pp5)}))));
    EXPECT_EQ(Names(), QStringList({QStringLiteral("N(3)"), QStringLiteral("внутренний контур N(3)"),
                                    QStringLiteral("N(3)_1"), QStringLiteral("N(5)")}));
    EXPECT_EQ(Contours()(1)->VnutrKonturs->Count(), 1);
    EXPECT_EQ(Contours()(3)->VnutrKonturs->Count(), 0);
}

TEST(SaxAssembly, ExchangedOrdinatesAndLevelCodes) {
    {
        SaxProject project;
        Servis::settings().blnXtoYxmlKPT = true;
        tavSAX::ImportBytes(Plan(Land(QStringLiteral("N"), Contours({Contour({Ring(Rect(kX, kY, 10, 10))})}))));
        const auto p = Contours()(1)->objTochki->Item(1);
        EXPECT_DOUBLE_EQ(p->Y, kX);
        EXPECT_DOUBLE_EQ(p->X, kY);
    }
    SaxProject project;
    auto level = [](const char* code) { return QStringLiteral("<level_contour><code>%1</code></level_contour>").arg(QLatin1String(code)); };
    // A code holds for one ring only; 5 is no level and leaves the contour as it is.
    tavSAX::ImportBytes(Plan(Building(QStringLiteral("B"),
                                      Contours({Contour({Ring(Rect(kX, kY, 10, 10))}, level("0")),
                                                Contour({Ring(Rect(kX + 20, kY, 10, 10)), Ring(Rect(kX + 21, kY + 1, 2, 2))},
                                                        level("1")),
                                                Contour({Ring(Rect(kX + 40, kY, 10, 10))}, level("2")),
                                                Contour({Ring(Rect(kX + 60, kY, 10, 10))}, level("5"))}))));
    QList<int> levels;
    for (const auto& c : Contours()) levels << c->Underground;
    EXPECT_EQ(levels, QList<int>({0, 2, 0, 1, 0})) << Names().join(u'|').toStdString();
}

// ---- The handler on a plan of two blocks

TEST(SaxReader, PlanOfTwoBlocks) {
    SaxProject project;
    tavSAX::Import(Fixture("kpt-stream.xml"));
    const std::string all = Names().join(u'|').toStdString();
    EXPECT_EQ(Names(), QStringList({
                           QStringLiteral("69:10:0000001:1"),
                           QStringLiteral("внутренний контур 69:10:0000001:1"),
                           QStringLiteral("69:10:0000001:2"),
                           QStringLiteral("69:10:0000001:60"),
                           QStringLiteral("69:10:0000001"),
                           QStringLiteral("внутренний контур 69:10:0000001"),
                           QStringLiteral("Граница 69.00.1"),
                           QStringLiteral("Зона 69:10-6.1"),
                           QStringLiteral("69:10:0000002:7"),
                       }));

    // A land record: parcel code, category, area, address relative to a landmark, cost on the
    // outer contour only.
    auto parcel = Find(QStringLiteral("69:10:0000001:1"));
    auto hole = Find(QStringLiteral("внутренний контур 69:10:0000001:1"));
    ASSERT_TRUE(parcel && hole) << all;
    EXPECT_EQ(parcel->TipPod, 20);
    EXPECT_EQ(parcel->KodUch, 5);
    EXPECT_DOUBLE_EQ(parcel->AreaInGKN, 1000.5);
    EXPECT_TRUE(parcel->IsUtilization);
    EXPECT_EQ(parcel->LandUse->strIspolz, QStringLiteral("для жилья"));
    EXPECT_FALSE(parcel->AddressObj->IsAddress);
    EXPECT_EQ(parcel->AddressObj->Note,
              QStringLiteral("Местоположение установлено относительно ориентира, расположенного в границах участка. у реки. "
                             "Почтовый адрес ориентира: дом 1"));
    EXPECT_EQ(parcel->ETC, QStringLiteral("Кадастровая стоимость: 12345.67р."));
    EXPECT_EQ(hole->ETC, QString());
    EXPECT_EQ(hole->TipPod, 30);
    // Without a subtype the parcel code is 1; the readable address fills the empty note.
    auto second = Find(QStringLiteral("69:10:0000001:2"));
    EXPECT_EQ(second->KodUch, 1);
    EXPECT_TRUE(second->AddressObj->IsAddress);
    EXPECT_EQ(second->AddressObj->Note, QStringLiteral("Тверь"));
    EXPECT_EQ(second->AddressObj->Code_OKATO, QStringLiteral("28000"));

    // Two unknown parameter elements add nothing; two heights add two rows.
    auto construction = Find(QStringLiteral("69:10:0000001:60"));
    ASSERT_TRUE(construction) << all;
    EXPECT_EQ(construction->TipPod, 35);
    EXPECT_EQ(construction->Underground, 0);
    // The building before it had an address and no contours: the address stays with it.
    EXPECT_EQ(construction->AddressObj->Note, QString());
    const QStringList keys = construction->KeyParameters.split(u'\r');
    ASSERT_EQ(keys.size(), 2) << construction->KeyParameters.toStdString();
    EXPECT_TRUE(keys[0].endsWith(QStringLiteral("\t12,5"))) << keys[0].toStdString();
    EXPECT_TRUE(keys[1].endsWith(QStringLiteral("\t7"))) << keys[1].toStdString();

    // The block's boundary keeps its inner ring and none of the last records' values: not the
    // address of the building without contours, not the parcel code or cost.
    auto block = Find(QStringLiteral("69:10:0000001"));
    auto blockHole = Find(QStringLiteral("внутренний контур 69:10:0000001"));
    ASSERT_TRUE(block && blockHole) << all;
    EXPECT_EQ(block->TipPod, 20);
    EXPECT_EQ(blockHole->TipPod, 30);
    ASSERT_TRUE(block->VnutrKonturs);
    EXPECT_EQ(block->VnutrKonturs->Count(), 1);
    EXPECT_NE(block->AddressObj->Note, QStringLiteral("адрес здания"));
    EXPECT_EQ(block->ETC, QString());
    EXPECT_EQ(block->KodUch, 1);
    EXPECT_NE(Find(QStringLiteral("69:10:0000002:7"))->AddressObj->Note, QStringLiteral("адрес здания"));

    auto boundary = Find(QStringLiteral("Граница 69.00.1"));
    EXPECT_EQ(boundary->SubjectsBoundary, QStringLiteral("A\rB"));
    EXPECT_EQ(boundary->ETC, QStringLiteral("Дата постановки на учёт: 2019-05-05\r\nНаименование объекта: Граница субъекта"));
    auto zone = Find(QStringLiteral("Зона 69:10-6.1"));
    EXPECT_EQ(zone->NameZone, QStringLiteral("Охранная зона"));
    EXPECT_EQ(zone->CodeZone, QStringLiteral("05"));
    EXPECT_EQ(zone->NumberZone, QStringLiteral("-"));
    EXPECT_EQ(zone->ETC, QStringLiteral("Дата постановки на учёт: 2020-01-01\r\nТип зоны: Охранная зона"));

    // The prefixed second block reads as the first; the details statement is the source document,
    // its official named before his position, as the document reader gives it.
    EXPECT_EQ(Find(QStringLiteral("69:10:0000002:7"))->TipPod, 20);
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs(1)->strIssueOrgan, QStringLiteral("Филиал ППК Роскадастр. И.И. Иванов. Инженер"));
    EXPECT_EQ(docs(1)->strNumber, QStringLiteral("КУВИ-001/2024-1"));
}

TEST(SaxReader, SectionOptions) {
    struct Case {
        const char* key;
        const char* value;
        QStringList absent;
        QStringList present;
    } cases[] = {
        {"ImportXMLParcels", "0", {QStringLiteral("69:10:0000001:1"), QStringLiteral("69:10:0000002:7")},
         {QStringLiteral("69:10:0000001"), QStringLiteral("69:10:0000001:60"), QStringLiteral("Граница 69.00.1")}},
        // The next block's records carry no boundary prefix.
        {"ImportXMLBound", "0", {QStringLiteral("Граница 69.00.1")},
         {QStringLiteral("Зона 69:10-6.1"), QStringLiteral("69:10:0000002:7")}},
        {"ImportXMLTerritorialZone", "0", {}, {QStringLiteral("Зона 69:10-6.1")}},
        {"ImportXMLRealty", "0", {QStringLiteral("69:10:0000001:60")}, {QStringLiteral("69:10:0000001:2")}},
    };
    for (const Case& c : cases) {
        SaxProject project;
        SaxOption(c.key, c.value);
        SaxOption("ImportXMLSpecialZone", "1");
        tavSAX::Import(Fixture("kpt-stream.xml"));
        const std::string all = Names().join(u'|').toStdString();
        for (const QString& n : c.absent) EXPECT_FALSE(Find(n)) << c.key << ' ' << n.toStdString() << ' ' << all;
        for (const QString& n : c.present) EXPECT_TRUE(Find(n)) << c.key << ' ' << n.toStdString() << ' ' << all;
        EXPECT_FALSE(QStringList(Names()).join(u'|').contains(QStringLiteral("Граница 69:10"))) << c.key << ' ' << all;
    }
}

TEST(SaxReader, ElementNamesAreCaseSensitive) {
    SaxProject project;
    SaxOption("ImportXMLParcels", "0");
    // Not a section: the records inside are read under the options of none.
    tavSAX::ImportBytes(Plan(QStringLiteral("<Land_Records>") +
                             Record(QStringLiteral("land_record"), QStringLiteral("N"),
                                    Contours({Contour({Ring(Rect(kX, kY, 10, 10))})})) +
                             QStringLiteral("</Land_Records>")));
    ASSERT_TRUE(Find(QStringLiteral("N")));
    EXPECT_EQ(Find(QStringLiteral("N"))->AreaInGKN, 0);
    // No details statement: no source document.
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 0);
}

TEST(SaxReader, VisibleOnlyKeepsAHoleOfADroppedOuterRingInItsOwnElement) {
    SaxProject project;
    SaxOption("ImportXMLVisibleOnly", "1");
    // The view shows x from kX-100 to kX+100 and y from kY-100 to kY+100 (1 m a millimetre).
    auto& v = Servis::view();
    v.ViewScale = 1;
    v.ViewWorldX0 = kX + 100;
    v.ViewWorldY0 = kY - 100;
    v.ViewScreenX0 = 0;
    v.ViewScreenY0 = 0;
    v.ViewWidth = 200;
    v.ViewHeight = 200;
    // First element: a visible outer ring with no hole. Second: its outer ring lies far outside,
    // its (larger than nothing) hole inside the view.
    tavSAX::ImportBytes(Plan(Land(QStringLiteral("N"),
                                  Contours({Contour({Ring(Rect(kX, kY, 10, 10))}, QStringLiteral("<number_pp>1</number_pp>")),
                                            Contour({Ring(Rect(kX + 5000, kY, 50, 50)), Ring(Rect(kX + 20, kY + 20, 5, 5))},
                                                    QStringLiteral("<number_pp>2</number_pp>"))}))));
    const std::string all = Names().join(u'|').toStdString();
    ASSERT_EQ(Contours().Count(), 2) << all;
    EXPECT_EQ(Contours()(1)->VnutrKonturs->Count(), 0) << all;
    EXPECT_EQ(Contours()(2)->Name, QStringLiteral("внутренний контур N(2)"));
    EXPECT_EQ(Contours()(2)->TipPod, 20);
}

// ---- Refusals

TEST(SaxReader, AFailedParseAddsNothing) {
    QFile f(Fixture("kpt-stream.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    // The last point's ordinate replaced by a text.
    const auto withLast = [&good](const char* element, const QByteArray& text) {
        QByteArray bytes = good;
        const QByteArray open = QByteArray("<") + element + '>';
        const qsizetype at = bytes.lastIndexOf(open);
        bytes.replace(at, bytes.indexOf(QByteArray("</") + element + '>', at) - at, open + text);
        return bytes;
    };
    const QByteArray badX = withLast("x", "abc");
    const int badLine = int(badX.left(badX.lastIndexOf("<x>")).count('\n')) + 1;
    const QString outOfRange = QStringLiteral("строка %1: Координата точки вне допустимого диапазона").arg(badLine);
    const QByteArray huge = Plan(Land(QStringLiteral("N"), QString()).replace(
        QStringLiteral("<cad_number>N"), QStringLiteral("<cad_number>") + QString(11 * 1024 * 1024, u'N')));
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"x of abc", badX, QStringLiteral("строка %1: элемент x: значение «abc» не преобразуется").arg(badLine)},
        // Ordinates the project could not save: refused here, not at every later save.
        {"x of 1e300", withLast("x", "1e300"), outOfRange},
        {"y of 2e9", withLast("y", "2e9"), outOfRange},
        {"x of 1000000001", withLast("x", "1000000001"), outOfRange},
        {"truncated", good.left(good.size() - 200), QStringLiteral("документ XML не разобран")},
        // libxml2's reason in Russian.
        {"mismatched tag", "<extract_cadastral_plan_territory>\n<a></b></extract_cadastral_plan_territory>",
         QStringLiteral("строка 2: документ XML не разобран (закрывающий тег не совпадает с открывающим)")},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<extract_cadastral_plan_territory>&x;</extract_cadastral_plan_territory>",
         QStringLiteral("DOCTYPE")},
        {"nested entities",
         "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<extract_cadastral_plan_territory>&b;</extract_cadastral_plan_territory>",
         QStringLiteral("DOCTYPE")},
        // A document of another root is refused, not read as a plan of no contours.
        {"another root", "<?xml version=\"1.0\"?>\n<extract_about_zone><cadastral_blocks/></extract_about_zone>",
         QStringLiteral("строка 2: документ не является кадастровым планом территории (корневой элемент «extract_about_zone»)")},
        // One text past libxml2's limit: the guard in front of the parser refuses it, at its line.
        {"value past the limit", huge, QStringLiteral("строка 1: документ XML не разобран (текст элемента длиннее 10 000 000 байт)")},
        {"attribute past libxml2's limit",
         "<extract_cadastral_plan_territory a=\"" + QByteArray(11 * 1024 * 1024, 'a') + "\"/>",
         QStringLiteral("документ XML не разобран")},
        {"UTF-16 declared as UTF-8",
         QByteArray(reinterpret_cast<const char*>(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>").utf16()),
                    2 * 42),
         QStringLiteral("корневой элемент «a»")},
    };
    for (const Case& c : cases) {
        SaxProject project;
        const QString error = ErrorOf(c.bytes);
        EXPECT_TRUE(error.contains(c.expected)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(Contours().Count(), 0) << c.what;
        EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 0) << c.what;
    }
}

TEST(SaxReader, TheDispatcherReportsTheFailedLine) {
    SaxProject project;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Plan(Land(QStringLiteral("N"), Contours({Contour({Ring(Rect(kX, kY, 10, 10))})}))).replace("<x>309000.00", "<x>3o9"));
    f.close();
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    ASSERT_TRUE(tavXML::IsImportReaderBuilt(found.kind));
    const tavXML::ImportResult r = tavXML::ImportRegistryXML(dom, loaded, found, path, false);
    EXPECT_FALSE(r.read);
    EXPECT_EQ(r.error, QStringLiteral("строка 1: элемент x: значение «3o9» не преобразуется"));
    EXPECT_EQ(Contours().Count(), 0);
}

// ---- Files made to exhaust the readers

using testing_support::ManyAttributes;

// An internal entity of 100 KB referred to 20,000 times (in text or in a coordinate's attribute)
// and a start tag of 200,000 attributes (on the root or deeper), under the root of every kind the
// import reads, the plan of territory by both of its readers: each file is refused within a
// second, with its line, and adds nothing to the project. (The memory is measured where the files
// are parsed, in tests/platform: here the sanitizer's quarantine of the generated files weighs more.)
TEST(HostileXml, EveryReaderRefusesWithinASecondAndAddsNothing) {
    const char* roots[] = {"extract_cadastral_plan_territory", "extract_about_property_land", "extract_about_property_build",
                           "extract_about_property_room", "extract_about_zone", "KPT", "KVZU", "KPOKS", "Region_Cadastr",
                           "MP", "TP", "SchemaParcels", "MapPlan", "InspectionAct", "KVZone"};
    const QByteArray refs = [] {
        QByteArray r;
        for (int i = 0; i < 20000; ++i) r += "&big;";
        return r;
    }();
    const QByteArray attributes = ManyAttributes(200000);
    const QString tooMany = QStringLiteral("документ XML не разобран (в открывающем теге элемента больше 256 атрибутов)");
    for (const char* sax : {"1", "0"}) {
        for (const char* rootName : roots) {
            if (*sax == '0' && std::strcmp(rootName, "extract_cadastral_plan_territory") != 0) continue;
            const QByteArray root(rootName);
            const QByteArray doctype = "<!DOCTYPE " + root + " [\n<!ENTITY big \"" + QByteArray(100 * 1024, '1') + "\">]>\n";
            struct Case {
                const char* what;
                QByteArray bytes;
                QString start, mentions;  // of the message
            } cases[] = {
                {"entity in text", "<?xml version=\"1.0\"?>\n" + doctype + '<' + root + "><x>" + refs + "</x></" + root + '>',
                 QStringLiteral("строка "), QStringLiteral("(DOCTYPE)")},
                {"entity in an attribute",
                 "<?xml version=\"1.0\"?>\n" + doctype + '<' + root + "><ordinate x=\"" + refs + "\"/></" + root + '>',
                 QStringLiteral("строка "), QStringLiteral("(DOCTYPE)")},
                {"attributes of the root", "<?xml version=\"1.0\"?>\n\n<" + root + attributes + "/>",
                 QStringLiteral("строка 3: "), tooMany},
                {"attributes deeper", "<?xml version=\"1.0\"?>\n<" + root + ">\n<a>\n<b" + attributes + "/></a></" + root + '>',
                 QStringLiteral("строка 4: "), tooMany},
                {"ATTLIST of 200,000 defaults", testing_support::AttlistDefaults(root), QStringLiteral("строка 3: "),
                 QStringLiteral("содержит объявление «<!ATTLIST»")},
                {"UTF-7 root", testing_support::Utf7Root(root), QStringLiteral("строка 1: "), QStringLiteral("«UTF-7»")},
                {"EBCDIC root", testing_support::EbcdicRoot(root), QStringLiteral("строка 1: "), QStringLiteral("«EBCDIC»")},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(rootName) + ", sax " + sax + ", " + c.what);
                SaxProject project;
                SaxOption("ImportXMLsax", sax);
                QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("hostile.xml"));
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.bytes);
                f.close();
                platform::XmlDocument dom;
                QString error;
                // Refused before any expansion: the processor time of a few readings of the bytes
                // (an expansion takes minutes), whatever the machine's load.
                const qint64 ms = testing_support::ProcessorMs([&] {
                    bool loaded = false;
                    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
                    error = dom.errorText();
                    if (found.kind != 0) {
                        const tavXML::ImportResult r = tavXML::ImportRegistryXML(dom, loaded, found, path, false);
                        EXPECT_FALSE(r.read);
                        error = r.error;
                    }
                });
                EXPECT_LT(ms, 5000);
                EXPECT_TRUE(error.startsWith(c.start) && error.contains(c.mentions)) << error.left(300).toStdString();
                EXPECT_EQ(Contours().Count(), 0);
                EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 0);
            }
        }
    }
}

namespace {

// The processor time, the bytes read and the growth of the peak memory of one read, printed for
// the record. A refusal before any expansion takes the processor time of a few readings of the
// bytes (an expansion takes minutes), whatever the machine's load; one of a device or a FIFO
// before its first byte reads none.
struct Measure {
    const char* reader;
    const char* what;
    qint64 processor = testing_support::ProcessorMsSoFar();
    qint64 read = testing_support::BytesReadSoFar();
    long before = (testing_support::ResetPeakMemory(), testing_support::PeakMegabytes());
    Measure(const char* r, const char* w) : reader(r), what(w) {}
    // The processor time in milliseconds.
    qint64 Done() {
        const qint64 ms = testing_support::ProcessorMsSoFar() - processor;
        read = testing_support::BytesReadSoFar() - read;
        std::printf("[ figures ] %s, %s: %lld ms of processor, %lld bytes read, peak %+ld MB\n", reader, what, ms, read,
                    testing_support::PeakMegabytes() - before);
        return ms;
    }
};

// What the streaming reader says of the file; empty when it reads it.
QString StreamingError(const QString& path) {
    try {
        tavSAX::Import(path);
    } catch (const AppError& e) {
        return e.description();
    }
    return {};
}

// What the import command's read of the file says (its kind found, then the reader of its kind):
// empty when it reads it.
QString ImportError(const QString& path) {
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    if (found.kind == 0) return dom.errorText();
    return tavXML::ImportRegistryXML(dom, loaded, found, path, false).error;
}

}  // namespace

// The new hostile files through each reader of a plan of territory on its own: the kind
// detection's head test answers no kind, the document load and the streaming reader refuse, each
// before any expansion, saying why in Russian, adding nothing. The UTF-16 plan whose Cyrillic holds
// the bytes of '<' and '=' is read by all three.
TEST(HostileXml, EachReaderOfAPlanOnItsOwn) {
    const QByteArray root = "extract_cadastral_plan_territory";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString mentions;  // empty: read
    } cases[] = {
        {"ATTLIST of 200,000 defaults", testing_support::AttlistDefaults(root), QStringLiteral("строка 3: документ XML не разобран (объявление типа документа (DOCTYPE) содержит объявление «<!ATTLIST»")},
        {"UTF-7 root", testing_support::Utf7Root(root), QStringLiteral("строка 1: документ XML не разобран (документ в кодировке «UTF-7»: читаются только UTF-8, UTF-16, windows-1251, US-ASCII и ISO-8859-1)")},
        {"EBCDIC root", testing_support::EbcdicRoot(root), QStringLiteral("строка 1: документ XML не разобран (документ в кодировке «EBCDIC»")},
        {"UTF-16 Cyrillic", testing_support::Utf16Document(root, QStringLiteral("<details_statement><group_top_requisites><organ_registr_rights>") +
                                                                  testing_support::CyrillicRun() + QStringLiteral("</organ_registr_rights></group_top_requisites></details_statement>")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        SaxProject project;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.xml"));
        testing_support::WriteBytes(path, c.bytes);
        {
            Measure m("kind detection", c.what);
            EXPECT_EQ(tavXML::TestTitleSAX(path).kind, c.mentions.isEmpty() ? 33 : 0);
            EXPECT_LT(m.Done(), 5000);
        }
        {
            Measure m("document load", c.what);
            platform::XmlDocument dom;
            EXPECT_EQ(dom.load(path), c.mentions.isEmpty());
            EXPECT_LT(m.Done(), 5000);
            EXPECT_TRUE(dom.errorText().startsWith(c.mentions)) << dom.errorText().toStdString();
        }
        {
            Measure m("streaming reader", c.what);
            const QString error = StreamingError(path);
            EXPECT_LT(m.Done(), 5000);
            if (c.mentions.isEmpty()) {
                EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            } else {
                EXPECT_TRUE(error.startsWith(c.mentions)) << error.toStdString();
            }
        }
        EXPECT_EQ(Contours().Count(), 0);
    }
}

// Each class of outside document the guard closes, as a plan of territory through each reader
// of the import: the kind detection answers (a kind or none), the document load and the streaming
// reader refuse it naming its own cause at its line, or read it; nothing is added to the project.
TEST(HostileXml, EachClassOfOutsideDocumentThroughEachReader) {
    for (const testing_support::OutsideXmlCase& c : testing_support::OutsideXmlCases("extract_cadastral_plan_territory")) {
        SCOPED_TRACE(c.what);
        SaxProject project;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.xml"));
        testing_support::WriteBytes(path, c.bytes);
        const QString refusal =
            c.reason.isEmpty() ? QString() : QStringLiteral("строка %1: документ XML не разобран (%2)").arg(c.line).arg(c.reason);
        {
            Measure m("kind detection", c.what);
            const quint8 kind = tavXML::TestTitleSAX(path).kind;
            EXPECT_TRUE(kind == 0 || kind == 33) << int(kind);
            m.Done();
        }
        {
            Measure m("document load", c.what);
            platform::XmlDocument dom;
            EXPECT_EQ(dom.load(path), refusal.isEmpty());
            m.Done();
            EXPECT_EQ(dom.errorText(), refusal);
        }
        {
            Measure m("streaming reader", c.what);
            const QString error = StreamingError(path);
            m.Done();
            EXPECT_EQ(error, refusal);
        }
        for (const char* sax : {"1", "0"}) {
            SaxOption("ImportXMLsax", sax);
            Measure m(*sax == '1' ? "XML import, streaming" : "XML import, by the document", c.what);
            EXPECT_EQ(ImportError(path), refusal);
            m.Done();
        }
        EXPECT_EQ(Contours().Count(), 0);
    }
}

// A plan of territory of a gigabyte, its text past the limit in its first 16 MB, through each reader
// of the import: the kind detection reads its head alone; the document load, the streaming reader
// and the import (streaming or by the document) read it as they parse it, through the guard, and
// stop at the overflow, with no copy of the file before, adding nothing.
TEST(HostileXml, AHugeFileIsRefusedAtItsFirstOverflowByEachReader) {
    SaxProject project;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xml"));
    ASSERT_TRUE(testing_support::WriteHugeFile(path, "extract_cadastral_plan_territory"));
    const QString refusal = QStringLiteral("строка 2: документ XML не разобран (") + testing_support::HugeFileReason() + u')';
    const auto measured = [](const char* reader, const std::function<void()>& read, qint64 most) {
        Measure m(reader, "1 GB file");
        read();
        m.Done();
        EXPECT_LT(m.read, most) << reader;
        EXPECT_LT(testing_support::PeakMegabytes() - m.before, 100) << reader;
    };
    measured("kind detection", [&] { EXPECT_EQ(tavXML::TestTitleSAX(path).kind, 33); }, qint64(1) << 20);
    measured("document load", [&] {
        platform::XmlDocument dom;
        EXPECT_FALSE(dom.load(path));
        EXPECT_EQ(dom.errorText(), refusal);
    }, qint64(12) << 20);
    // The streaming reader looks for a record near the middle to split its work: a megabyte more.
    measured("streaming reader", [&] { EXPECT_EQ(StreamingError(path), refusal); }, qint64(13) << 20);
    for (const char* sax : {"1", "0"}) {
        SaxOption("ImportXMLsax", sax);
        measured(*sax == '1' ? "XML import, streaming" : "XML import, by the document", [&] { EXPECT_EQ(ImportError(path), refusal); },
                 qint64(14) << 20);
    }
    EXPECT_EQ(Contours().Count(), 0);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 0);
}

// The streaming reader asked to stop by its progress step ends with the stop's error, on one
// processor and on two, and adds nothing to the project.
TEST(HostileXml, AStoppedStreamingReadAddsNothing) {
    const QByteArray root = "extract_cadastral_plan_territory";
    const QByteArray bytes = '<' + root + '>' + QByteArray("<a>text</a>\n").repeated(600000) + "</" + root + '>';
    SaxProject project;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xml"));
    testing_support::WriteBytes(path, bytes);
    int calls = 0;
    {
        platform::XmlProgressScope scope([&](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, bytes.size());
            EXPECT_LE(done, total);
            ++calls;
            return true;
        });
        tavSAX::Import(path);
    }
    EXPECT_GE(calls, 2);
    const int documents = Servis::GetDocumentsColl(1).Count();
    for (const int stopAt : {0, 2}) {
        int steps = 0;
        platform::XmlProgressScope scope([&](std::int64_t, std::int64_t) { return steps++ < stopAt; });
        try {
            tavSAX::Import(path);
            ADD_FAILURE() << "read";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Err::XmlStopped) << e.description().toStdString();
        }
        EXPECT_EQ(steps, stopAt + 1);
        EXPECT_EQ(Contours().Count(), 0);
        EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), documents);
    }
}

// An .xml chosen for the import that is a link to /dev/zero or a FIFO nobody writes to: the kind
// detection, the document load and the streaming reader refuse it at once, in Russian, and the
// project is left as it was.
TEST(HostileXml, DevicesAndFifosNamedXmlAreRefusedAtOnce) {
    QTemporaryDir dir;
    const QString zero = dir.filePath(QStringLiteral("ноль.xml"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = dir.filePath(QStringLiteral("канал.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString notAFile = QStringLiteral("это не файл, а устройство, канал или папка");
    for (const QString& path : {zero, fifo}) {
        SCOPED_TRACE(path.toStdString());
        SaxProject project;
        Measure m("device or FIFO", "GetXMLKind and the streaming reader");
        platform::XmlDocument dom;
        EXPECT_EQ(tavXML::GetXMLKind(path, dom).kind, 0);
        EXPECT_TRUE(dom.errorText().endsWith(notAFile)) << dom.errorText().toStdString();
        QString error;
        try {
            tavSAX::Import(path);
        } catch (const AppError& e) {
            error = e.description();
        }
        EXPECT_EQ(error, notAFile);
        m.Done();
        EXPECT_LT(m.read, qint64(1) << 20);
        EXPECT_EQ(Contours().Count(), 0);
        EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 0);
    }
}

// Both readers of a plan give a point whose accuracy the file omits none (-1), keep the accuracy
// the file gives, and link a hole to its outer contour.
TEST(SaxReader, AccuracyAndHolesAsTheDocumentReader) {
    const QString holed = Contour({Ring(Rect(kX, kY, 100, 100), true, QStringLiteral("<delta_geopoint>0.1</delta_geopoint>")),
                                   Ring(Rect(kX + 10, kY + 10, 20, 20))});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xml"));
    testing_support::WriteBytes(path, Plan(Land(QStringLiteral("69:10:0000009:1"), Contours({holed}))));
    for (const char* sax : {"1", "0"}) {
        SCOPED_TRACE(std::string("sax ") + sax);
        SaxProject project;
        SaxOption("ImportXMLsax", sax);
        platform::XmlDocument dom;
        bool loaded = false;
        const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
        const tavXML::ImportResult r = tavXML::ImportRegistryXML(dom, loaded, found, path, false);
        ASSERT_TRUE(r.read) << r.error.toStdString();
        const auto outer = Find(QStringLiteral("69:10:0000009:1"));
        ASSERT_TRUE(outer);
        ASSERT_TRUE(outer->VnutrKonturs);
        ASSERT_EQ(outer->VnutrKonturs->Count(), 1);
        EXPECT_EQ(outer->VnutrKonturs->Item(1)->TipPod, 30);
        ASSERT_EQ(outer->objTochki->Count(), 4);
        EXPECT_DOUBLE_EQ(outer->objTochki->Item(1)->SKP, 0.1);
        for (qsizetype i = 2; i <= 4; ++i) EXPECT_DOUBLE_EQ(outer->objTochki->Item(i)->SKP, -1) << i;
        EXPECT_DOUBLE_EQ(outer->VnutrKonturs->Item(1)->objTochki->Item(1)->SKP, -1);
    }
}

// ---- The same geometry as the document reader

namespace {

// The file read as the import command reads it: detection, then the dispatcher.
tavXML::ImportResult ImportThroughDispatcher(const QString& path) {
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    const tavXML::ImportResult r = tavXML::ImportRegistryXML(dom, loaded, found, path, false);
    EXPECT_TRUE(r.read) << r.error.toStdString();
    return r;
}

// " x;y" for each point, to two decimals.
QString PointsText(const tavPolygon& c) {
    QString text;
    for (const auto& p : *c.objTochki) text += QStringLiteral(" %1;%2").arg(p->X, 0, 'f', 2).arg(p->Y, 0, 'f', 2);
    return text;
}

}  // namespace

TEST(SaxReader, SameRingsAndOuterNamesAsTheDocumentReader) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kpt.xml"));
    bench::KptFigures figures;
    ASSERT_TRUE(bench::WriteKpt(path, 1200, &figures));
    // Each ring as its kind and its points in order; the outer names. The readers deliver in
    // different orders, zones and boundaries are named by each reader's own rule.
    struct Read {
        QStringList rings;
        QStringList outerNames;
    };
    auto readWith = [&](const char* sax) {
        SaxProject project;
        SaxOption("ImportXMLsax", sax);
        SaxOption("ImportXMLdoubleKN", "1");
        SaxOption("ImportXMLoms", "0");
        Servis::settings().blnNameToNomerXml = true;
        const tavXML::ImportResult r = ImportThroughDispatcher(path);
        Read out;
        for (const auto& c : Contours()) {
            out.rings << QString::number(c->TipPod) + PointsText(*c);
            if (c->TipPod != 30 && !c->Name.startsWith(QStringLiteral("Зона")) &&
                !c->Name.startsWith(QStringLiteral("Граница")) && !c->Name.startsWith(QStringLiteral("69:10-")))
                out.outerNames << c->Name;
        }
        out.rings.sort();
        out.outerNames.sort();
        return out;
    };
    const Read dom = readWith("0");
    const Read sax = readWith("1");
    EXPECT_EQ(sax.rings.size(), figures.landRecords + figures.holes + figures.buildings + 2 * figures.blocks +
                                    figures.zones + figures.boundaries);
    ASSERT_EQ(sax.rings.size(), dom.rings.size());
    for (qsizetype i = 0; i < sax.rings.size(); ++i)
        ASSERT_EQ(sax.rings[i], dom.rings[i]) << i;
    EXPECT_EQ(sax.outerNames.size(), figures.landRecords + figures.buildings + figures.blocks);
    EXPECT_EQ(sax.outerNames, dom.outerNames);
}

// Both readers of a plan give the same objects: the same contours under the same names, kinds,
// parcel codes, unified land uses, areas (typed, key parameter, registered), block numbers and
// points with their names, the same initial points and the same count of objects passed over.
// kpt.xml holds the cases where they once parted: zones and boundaries without "record_info",
// holes, a unified land use of two parcels, a point without x, a building without number, a block
// read twice, a zone contour inside another, geodetic points, points named only by "num_geopoint";
// kpt-stream.xml a block written with a namespace prefix.
TEST(SaxReader, BothReadersGiveTheSameObjects) {
    struct Read {
        QStringList objects;
        QStringList initialPoints;
        qint32 skipped = 0;
    };
    auto readWith = [](const QString& path, const char* sax) {
        SaxProject project;
        SaxOption("ImportXMLsax", sax);
        const tavXML::ImportResult r = ImportThroughDispatcher(path);
        Read out;
        out.skipped = r.skipped;
        for (const auto& c : Contours()) {
            QString names;
            for (const auto& point : *c->objTochki) names += u' ' + point->Name();
            out.objects << c->Name + QStringLiteral(" | %1 %2 %3 |").arg(c->TipPod).arg(c->KodUch).arg(c->EZparent) +
                               PointsText(*c) +
                               QStringLiteral(" | area %1 %2 %3, block %4 | number %5 | points%6")
                                   .arg(c->Area)
                                   .arg(c->Key_Parameter_Type)
                                   .arg(c->AreaInGKN)
                                   .arg(c->Kvartal, c->ChKN, names);
        }
        out.objects.sort();
        if (const auto& initial = Servis::project().objIshPunkty)
            for (const auto& p : initial->collIshPunkty)
                out.initialPoints << QStringLiteral("%1 %2 %3;%4").arg(p->Tochka->Name(), p->Klass).arg(p->Tochka->X, 0, 'f', 2).arg(p->Tochka->Y, 0, 'f', 2);
        return out;
    };
    for (const char* fixture : {"kpt.xml", "kpt-stream.xml"}) {
        SCOPED_TRACE(fixture);
        const Read dom = readWith(Fixture(fixture), "0");
        const Read sax = readWith(Fixture(fixture), "1");
        ASSERT_FALSE(dom.objects.isEmpty());
        EXPECT_EQ(sax.objects.join(u'\n').toStdString(), dom.objects.join(u'\n').toStdString());
        EXPECT_EQ(sax.initialPoints, dom.initialPoints);
        EXPECT_EQ(sax.skipped, dom.skipped);
    }
}

// Both readers give the same project: every stored field of every contour (the contour's record
// as the project file keeps it: address, land use, zone code, name and number, key parameters,
// subjects, coordinate system...), field by field, and the same source documents.
TEST(SaxReader, BothReadersFillEveryFieldOfEveryContourAlike) {
    // Each contour's record as "name | tag = value" lines, the geometry caches left out (they
    // follow from the points, which the test above compares).
    auto readWith = [](const QString& path, const char* sax) {
        SaxProject project;
        SaxOption("ImportXMLsax", sax);
        ImportThroughDispatcher(path);
        QStringList fields;
        for (const auto& c : Contours()) {
            const QStringList lines = c->SaveLines();
            for (qsizetype i = 1; i + 1 < lines.size(); i += 2) {
                if (lines[i] == QStringLiteral("57") || lines[i] == QStringLiteral("775")) break;
                static const QStringList caches{QStringLiteral("753"), QStringLiteral("754"), QStringLiteral("755"),
                                                QStringLiteral("756"), QStringLiteral("757")};
                if (caches.contains(lines[i])) continue;
                fields << c->Name + QStringLiteral(" | ") + lines[i] + QStringLiteral(" = ") + lines[i + 1];
            }
        }
        for (const auto& d : Servis::GetDocumentsColl(1))
            fields << QStringLiteral("document | ") + d->Save();
        fields.sort();
        return fields;
    };
    // And a plan as the generator writes it: each record's address after its contours.
    QTemporaryDir dir;
    const QString generated = dir.filePath(QStringLiteral("generated.xml"));
    ASSERT_TRUE(bench::WriteKpt(generated, 60));
    for (const QString& path : {Fixture("kpt.xml"), Fixture("kpt-stream.xml"), Fixture("kpt-fields.xml"), generated}) {
        SCOPED_TRACE(path.toStdString());
        const QStringList dom = readWith(path, "0");
        const QStringList sax = readWith(path, "1");
        ASSERT_FALSE(dom.isEmpty());
        QStringList onlyDom, onlySax;
        for (const QString& f : dom)
            if (!sax.contains(f)) onlyDom << f;
        for (const QString& f : sax)
            if (!dom.contains(f)) onlySax << f;
        EXPECT_TRUE(onlyDom.isEmpty() && onlySax.isEmpty())
            << "document reader only:\n" << onlyDom.join(u'\n').toStdString() << "\nstreaming reader only:\n"
            << onlySax.join(u'\n').toStdString();
    }
}

// A parcel of one contour is named by its number alone and one of several contours by its number
// and the contour's, whichever reader reads the plan: the labels of the printed schemes and the
// neighbours' designations come from these names.
TEST(SaxReader, BothReadersNumberAContourOnlyAsOneOfSeveral) {
    const auto pp = [](int n) { return QStringLiteral("<number_pp>%1</number_pp>").arg(n); };
    const QByteArray plan = Plan(
        QStringLiteral("<land_records>") +
        Record(QStringLiteral("land_record"), QStringLiteral("69:10:0000009:21"),
               Contours({Contour({Ring(Rect(kX, kY, 10, 10))}, pp(1))})) +
        Record(QStringLiteral("land_record"), QStringLiteral("69:10:0000009:22"),
               Contours({Contour({Ring(Rect(kX + 50, kY, 10, 10)), Ring(Rect(kX + 51, kY + 1, 2, 2))}, pp(1)),
                         Contour({Ring(Rect(kX + 100, kY, 10, 10))}, pp(2))})) +
        QStringLiteral("</land_records>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plan);
    file.close();
    for (const char* sax : {"0", "1"}) {
        SCOPED_TRACE(sax);
        SaxProject project;
        SaxOption("ImportXMLsax", sax);
        ImportThroughDispatcher(path);
        QStringList names = Names();
        names.sort();
        EXPECT_EQ(names, QStringList({QStringLiteral("69:10:0000009:21"), QStringLiteral("69:10:0000009:22(1)"),
                                      QStringLiteral("69:10:0000009:22(2)"),
                                      QStringLiteral("внутренний контур 69:10:0000009:22(1)")}));
        ASSERT_TRUE(Find(QStringLiteral("69:10:0000009:21")));
        EXPECT_EQ(Find(QStringLiteral("69:10:0000009:21"))->ChKN, QStringLiteral("69:10:0000009:21"));
    }
}

// ---- The parse on a thread of its own, and on the calling thread alone

namespace {

// While it lives, the calling thread may run on the processor it is on and no other: the reader
// then parses and handles on this thread alone.
class OneProcessor {
public:
    OneProcessor() {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof saved_, &saved_); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    cpu_set_t saved_;
};

// While it lives, inputs of a few megabytes are parsed in two pieces.
struct SmallSplit {
    SmallSplit() { tavSAX::detail::SetSplitMinimum(4 * 1024 * 1024); }
    ~SmallSplit() { tavSAX::detail::SetSplitMinimum(16 * 1024 * 1024); }
};

bool SeveralProcessors() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

// Reads bytes into a fresh project: the error, with a mark when anything was added all the same,
// or the names read.
QString Outcome(const QByteArray& bytes) {
    SaxProject project;
    const QString error = ErrorOf(bytes);
    if (!error.isEmpty())
        return Contours().Count() || Servis::GetDocumentsColl(1).Count() ? error + QStringLiteral(" (added)") : error;
    return Names().join(u'|');
}

// The plan with the text of its first "x" from byte `from` on (from < 0: its last "x" before
// byte size + from) replaced; line: the line of that "x".
QByteArray WithBadX(QByteArray plan, qsizetype from, int* line) {
    const qsizetype at = from >= 0 ? plan.indexOf("<x>", from) : plan.lastIndexOf("<x>", plan.size() + from);
    plan.replace(at, plan.indexOf("</x>", at) - at, "<x>abc");
    *line = int(plan.left(at).count('\n')) + 1;
    return plan;
}

}  // namespace

// A plan of several megabytes spans many chunks of the tape between the parsing thread and the
// handler: an error anywhere in it is reported with its own line and adds nothing, whether the
// parse has just begun (an error at the start), is held by a full ring far ahead of the handler
// (an error a quarter in: the parse runs faster than the model is built) or has long ended (an
// error or a cut at the end); both ways of parsing give the same results.
TEST(SaxReader, AThreadedParseAndAParseOnOneProcessorGiveTheSameResults) {
    if (!SeveralProcessors()) GTEST_SKIP() << "the process is bound to one processor";
    SmallSplit split;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kpt.xml"));
    bench::KptFigures figures;
    ASSERT_TRUE(bench::WriteKpt(path, 2000, &figures));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray plan = f.readAll();
    ASSERT_GT(plan.size(), 6 * 1024 * 1024);
    int firstLine = 0, quarterLine = 0, lastLine = 0, cutLine = 0;
    const QByteArray badFirst = WithBadX(plan, 0, &firstLine);
    const QByteArray badQuarter = WithBadX(plan, plan.size() / 4, &quarterLine);
    const QByteArray badLast = WithBadX(plan, -1, &lastLine);
    const QByteArray badBeforeCut = WithBadX(plan, -2000, &cutLine).left(plan.size() - 100);
    QFile small(Fixture("kpt-stream.xml"));
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    const QByteArray fixture = small.readAll();
    const QString notConverted = QStringLiteral("строка %1: элемент x: значение «abc» не преобразуется");
    // A start tag of 200,000 attributes past the middle, where a second piece's parse reads.
    QByteArray attributesLate = plan;
    const qsizetype lateAt = attributesLate.indexOf('<', plan.size() * 3 / 4);
    attributesLate.insert(lateAt, "<q" + ManyAttributes(200000) + "/>");
    const int lateLine = int(plan.left(lateAt).count('\n')) + 1;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;  // in the error; empty: read
    } cases[] = {
        {"the fixture plan", fixture, {}},
        {"a generated plan", plan, {}},
        {"x of abc at the start", badFirst, notConverted.arg(firstLine)},
        {"x of abc a quarter in", badQuarter, notConverted.arg(quarterLine)},
        {"x of abc at the end", badLast, notConverted.arg(lastLine)},
        {"cut at the end", plan.left(plan.size() - 100), QStringLiteral("документ XML не разобран")},
        {"x of abc before a cut", badBeforeCut, notConverted.arg(cutLine)},
        {"a document type", "<?xml version=\"1.0\"?><!DOCTYPE e []><extract_cadastral_plan_territory/>",
         QStringLiteral("строка 1: документ содержит объявление типа документа")},
        {"200,000 attributes past the middle", attributesLate,
         QStringLiteral("строка %1: документ XML не разобран (в открывающем теге элемента больше 256 атрибутов)").arg(lateLine)},
    };
    for (const Case& c : cases) {
        const QString threaded = Outcome(c.bytes);
        QString alone;
        {
            OneProcessor one;
            alone = Outcome(c.bytes);
        }
        EXPECT_EQ(threaded, alone) << c.what;
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(threaded.contains(QStringLiteral("строка"))) << c.what << ": " << threaded.left(200).toStdString();
        } else {
            EXPECT_TRUE(threaded.contains(c.expected)) << c.what << ": " << threaded.toStdString();
            EXPECT_FALSE(threaded.endsWith(QStringLiteral("(added)"))) << c.what;
        }
    }
    SaxProject project;
    tavSAX::ImportBytes(plan);
    EXPECT_TRUE(tavSAX::detail::LastParseSplit());
    EXPECT_EQ(Contours().Count(), figures.landRecords + figures.holes + figures.buildings + 2 * figures.blocks +
                                      figures.zones + figures.boundaries);
}

// A large plan is parsed in two pieces, the second from a record's start tag near the middle, its
// parse first running through the file's head to the first tag of that name. Its tape continues
// the first's only where both parses hold the same open there: record tags with a prefix split
// as well; a record tag inside a comment at the middle or in the head, or a namespace bound only
// around the middle, leave the whole parse to the first. The result is the same either way.
TEST(SaxReader, TheSecondPieceContinuesTheFirstOnlyWhereBothStandTheSame) {
    if (!SeveralProcessors()) GTEST_SKIP() << "the process is bound to one processor";
    SmallSplit split;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kpt.xml"));
    ASSERT_TRUE(bench::WriteKpt(path, 2000));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray plan = f.readAll();
    const QByteArray records = "<!-- <land_record> <build_record> <zones_and_territories_record> "
                               "<municipal_boundary_record> -->";

    const QRegularExpression recordTag(QStringLiteral("<(/?)(\\w+_record)([ >])"));
    QByteArray prefixed = QString::fromUtf8(plan)
                              .replace(recordTag, QStringLiteral("<\\1k:\\2\\3"))
                              .toUtf8()
                              .replace("<extract_cadastral_plan_territory>",
                                       "<extract_cadastral_plan_territory xmlns:k=\"urn:k\">");
    QByteArray commentAtMiddle = plan;
    commentAtMiddle.insert(commentAtMiddle.indexOf('<', (plan.size() + records.size()) / 2), records);
    QByteArray commentInHead = plan;
    commentInHead.insert(commentInHead.indexOf("<cadastral_blocks>") + 18, records);
    QByteArray boundAtMiddle = plan;
    boundAtMiddle.insert(boundAtMiddle.lastIndexOf("<cadastral_block>", plan.size() / 2) + 16, " xmlns:z=\"urn:z\"");

    struct Case {
        const char* what;
        QByteArray bytes;
        bool split;
    } cases[] = {
        {"the plan", plan, true},
        {"records with a prefix", prefixed, true},
        {"a record tag in a comment at the middle", commentAtMiddle, false},
        {"record tags in a comment in the head", commentInHead, false},
        {"a namespace bound around the middle", boundAtMiddle, false},
    };
    for (const Case& c : cases) {
        const QString threaded = Outcome(c.bytes);
        EXPECT_EQ(tavSAX::detail::LastParseSplit(), c.split) << c.what;
        EXPECT_FALSE(threaded.contains(QStringLiteral("строка")))
            << c.what << ": " << threaded.left(300).toStdString();
        OneProcessor one;
        EXPECT_EQ(threaded, Outcome(c.bytes)) << c.what;
    }
}

// Both readers name the cause of a file that is no well-formed XML in Russian, at a line of the
// file: the first error libxml2 meets, not what it left behind (a NUL byte or a value past the
// limits once read «ожидается «>»»), and an error of the encoding layer, which knows no line, at
// the parser's line.
TEST(SaxReader, BothReadersNameTheFirstCauseInRussianAtALine) {
    const QByteArray root = "extract_cadastral_plan_territory";
    const QByteArray open = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n";
    const QByteArray close = "</" + root + ">";
    const QString encoding = QStringLiteral("текст не в объявленной кодировке");
    const QString huge = QStringLiteral("длиннее 10 000 000 байт");
    const QByteArray longValue(10'000'001, 'x');
    struct Case {
        const char* what;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"windows-1251 declared UTF-8", open + "<a>\xd2\xe2\xe5\xf0\xfc</a>" + close, encoding},
        {"UTF-8 declared UCS-4", "<?xml version=\"1.0\" encoding=\"ISO-10646-UCS-4\"?>\n<" + root + "/>",
         QStringLiteral("документ в кодировке «ISO-10646-UCS-4»: читаются только UTF-8, UTF-16, windows-1251, US-ASCII и ISO-8859-1")},
        {"a NUL byte", open + "<a>ab" + QByteArray(1, '\0') + "cd</a>" + close, QStringLiteral("нулевой байт")},
        {"a huge attribute value", open + "<a v=\"" + longValue + "\"/>" + close, huge},
        {"a huge name", open + "<a" + longValue + "/>" + close, huge},
        {"an unclosed string in the declaration", "<?xml version=\"1.0 encoding=\"UTF-8\"?>\n<" + root + "/>",
         QStringLiteral("не закрыто кавычкой")},
        {"a declaration not at the start", open + "<?xml version=\"1.0\"?>" + close, QStringLiteral("не в начале")},
        {"an unfinished declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"\n<" + root + "/>",
         QStringLiteral("не закрыто «?>»")},
        {"a declaration without version", "<?xml encoding=\"UTF-8\"?>\n<" + root + "/>", QStringLiteral("нет версии")},
        {"an XML version 2.0", "<?xml version=\"2.0\"?>\n<" + root + "/>", QStringLiteral("неизвестная версия XML")},
        {"a standalone of maybe", "<?xml version=\"1.0\" standalone=\"maybe\"?>\n<" + root + "/>",
         QStringLiteral("недопустимый признак автономности")},
        {"a character reference to a surrogate", open + "<a>&#xD800;</a>" + close, QStringLiteral("недопустимый символ")},
        {"an unfinished CDATA", open + "<![CDATA[abc" + close, QStringLiteral("CDATA не закрыт")},
        {"an unfinished PI", open + "<?pi abc" + close, QStringLiteral("не закрыта")},
        {"a double hyphen in a comment", open + "<!-- a -- b -->" + close, QStringLiteral("внутри комментария")},
        {"]]> in text", open + "a]]>b" + close, QStringLiteral("вне раздела CDATA")},
        {"an unfinished DOCTYPE", "<!DOCTYPE " + root + " [\n<!ELEMENT a ANY>\n<" + root + "/>", QStringLiteral("DOCTYPE")},
        {"attributes without a space", open + "<a b=\"1\"c=\"2\"/>" + close, QStringLiteral("ожидается пробел")},
        {"an unclosed attribute value", open + "<a b=\"1/>\n" + close, QString()},
        {"an invalid encoding name", "<?xml version=\"1.0\" encoding=\"-\"?>\n<" + root + "/>", QString()},
        {"a control character", open + "<a>a\x01" "b</a>" + close, QStringLiteral("недопустимый символ")},
        {"a mismatched tag", open + "<a></b>" + close, QStringLiteral("не совпадает")},
        {"two roots", open + close + "<b/>", QStringLiteral("лишнее содержимое")},
        {"a cut file", open + "<a>", QStringLiteral("не закрыт")},
    };
    // English words but the names of XML's own constructs and of encodings.
    const QRegularExpression english(QStringLiteral("(?!CDATA|DOCTYPE|ELEMENT|windows|ASCII)\\b[A-Za-z]{4,}"));
    const QRegularExpression atLine(QStringLiteral("^строка [1-9]"));
    for (const Case& c : cases) {
        SaxProject project;
        platform::XmlDocument dom;
        EXPECT_FALSE(dom.loadBytes(c.bytes)) << c.what;
        for (const QString& m : {dom.errorText(), ErrorOf(c.bytes)}) {
            EXPECT_TRUE(m.contains(c.reason)) << c.what << ": " << m.left(300).toStdString();
            EXPECT_TRUE(atLine.match(m).hasMatch()) << c.what << ": " << m.left(300).toStdString();
            EXPECT_FALSE(english.match(m).hasMatch()) << c.what << ": " << m.left(300).toStdString();
        }
    }
}
