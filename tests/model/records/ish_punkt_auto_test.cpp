// The automatic choice of initial points from the source-point catalogue, and rows sent to the
// catalogue.

#include <gtest/gtest.h>

#include "common/error.h"
#include "model/records/ish_punkt_auto.h"
#include "../polygon_builders.h"

using model_test::MakeContour;

namespace {

// A catalogue row of ten cells, or a grid row of eight.
QString Kat(const QString& name, double x, double y) {
    return name + QStringLiteral("\tГГС\t3\t") + QString::number(x) + u'\t' + QString::number(y) +
           QStringLiteral("\tсохранился\t\t\t\tq");
}
QString Row(const QString& name, double x, double y) {
    return name + QStringLiteral("\t\t\t") + QString::number(x) + u'\t' + QString::number(y) + QStringLiteral("\t\t\t");
}
QStringList Names(const QString& grid) {
    QStringList out;
    for (const QString& r : grid.split(u'\r')) out << r.section(u'\t', 0, 0);
    return out;
}

// The work area: one measured contour with a point at the origin.
PolygonList Area(const QList<std::pair<double, double>>& points = {{0, 0}, {0, 1}, {1, 1}}) {
    PolygonList list;
    list.Add(MakeContour(points, 5, QStringLiteral("ЗУ1")));
    return list;
}

std::optional<QString> Auto(const QString& grid, const QStringList& catalogue, const PolygonList& contours,
                            double radius = 1e8) {
    return Servis::SelectIshPunktyAuto(grid, catalogue.join(u'\r'), contours, radius);
}

}  // namespace

TEST(IshPunktyAuto, NothingWithoutANamedCatalogueRow) {
    EXPECT_FALSE(Auto(QString(), {}, Area()));
    EXPECT_FALSE(Auto(QString(), {QStringLiteral("\tГГС\t3\t1\t1\t\t\t\t\tq"), QStringLiteral("короткая\t1")}, Area()));
}

TEST(IshPunktyAuto, NearestTakenUntilThreeWithinTheRadius) {
    const QStringList cat = {Kat("A", 500, 0), Kat("B", 100, 0), Kat("C", 300, 0), Kat("D", 200, 0), Kat("E", 400, 0)};
    // An empty grid, and a grid of its one blank row, get three.
    EXPECT_EQ(Names(*Auto(QString(), cat, Area())), (QStringList{"B", "D", "C"}));
    EXPECT_EQ(Names(*Auto(QStringLiteral("\t\t3\t\t\t\t\t"), cat, Area())), (QStringList{"B", "D", "C"}));
    // Two named rows: one more, the nearest.
    const QString two = Row("P", 9000, 0) + u'\r' + Row("Q", 9100, 0);
    EXPECT_EQ(*Auto(two, cat, Area()), two + u'\r' + Kat("B", 100, 0).section(u'\t', 0, 7));
    // A point exactly at the radius is taken; the first farther one ends the walk.
    EXPECT_EQ(Names(*Auto(QString(), cat, Area(), 200)), (QStringList{"B", "D"}));
    EXPECT_EQ(*Auto(QString(), cat, Area(), 99), QString());
}

TEST(IshPunktyAuto, TiesKeepCatalogueOrderAndNoContourMeansFar) {
    const QStringList cat = {Kat("Z", 0, 50), Kat("Y", 50, 0), Kat("X", 0, -50), Kat("W", 10, 0)};
    EXPECT_EQ(Names(*Auto(QString(), cat, Area({{0, 0}, {0, 0.5}, {0.5, 0}}))), (QStringList{"W", "Z", "Y"}));
    // Without a counted contour every point is 1 000 000 m away: the button takes catalogue order,
    // a menu radius none.
    EXPECT_EQ(Names(*Auto(QString(), cat, PolygonList())), (QStringList{"Z", "Y", "X"}));
    EXPECT_EQ(*Auto(QString(), cat, PolygonList(), 100000), QString());
    // The catalogue's default row is a point like any other.
    EXPECT_EQ(Names(*Auto(QString(), {QStringLiteral("-\t-\t-\t0\t0\t\t\t\t\tq")}, Area())), QStringList{"-"});
}

TEST(IshPunktyAuto, ContoursThatDoNotCount) {
    const QStringList cat = {Kat("far", 1000, 0), Kat("near", 0, 0)};
    struct Case {
        const char* what;
        std::function<void(tavPolygon&)> spoil;
    } cases[] = {
        {"analytic method", [](tavPolygon& c) { c.Geopoint_Opred = QStringLiteral("АНАЛИТический метод"); }},
        {"not in the document", [](tavPolygon& c) { c.ToDoc = false; }},
        {"not measured", [](tavPolygon& c) { c.NotIzmer = true; }},
        {"kind 3", [](tavPolygon& c) { c.TipPod = 3; }},
        {"kind 15", [](tavPolygon& c) { c.TipPod = 15; }},
        {"kind 20", [](tavPolygon& c) { c.TipPod = 20; }},
        {"kind 63", [](tavPolygon& c) { c.TipPod = 63; }},
        {"kind 68", [](tavPolygon& c) { c.TipPod = 68; }},
        {"inner contour", [](tavPolygon& c) { c.TipPod = 30; }},
        {"scheme of geodetic constructions", [](tavPolygon& c) { c.TipPod = 70; }},
    };
    for (const Case& c : cases) {
        PolygonList area = Area({{1000, 0}, {1000, 1}, {1001, 1}});
        c.spoil(*area.Item(1));
        EXPECT_EQ(Names(*Auto(QString(), cat, area, 10)), QStringList{QString()}) << c.what;  // nothing near
    }
    EXPECT_EQ(Names(*Auto(QString(), cat, Area({{1000, 0}, {1000, 1}, {1001, 1}}), 10)), QStringList{"far"});
}

TEST(IshPunktyAuto, PointsAlreadyInTheGridFillEmptyCellsOnly) {
    const QString three = QStringLiteral("A\t\tкласс\t1\t2\t\t\t\r") + Row("B", 5, 5) + u'\r' + Row("C", 7, 7);
    const QStringList cat = {Kat("другое имя", 1, 2), Kat("D", 0, 0)};
    EXPECT_EQ(*Auto(three, cat, Area()),
              QStringLiteral("A\tГГС\tкласс\t1\t2\tсохранился\t\t\r") + Row("B", 5, 5) + u'\r' + Row("C", 7, 7));
    // With fewer than three, a point already in the grid is never appended a second time.
    const QString one = Row("A", 1, 2);
    EXPECT_EQ(Names(*Auto(one, {Kat("A", 1, 2)}, PolygonList())), QStringList{"A"});
}

TEST(IshPunktyAuto, ALetterInACoordinateRaisesBeforeAnyChange) {
    EXPECT_THROW(Auto(QString(), {Kat("A", 1, 1), QStringLiteral("B\t\t\t1x\t1\t\t\t\t\tq")}, Area()), AppError);
    EXPECT_THROW(Auto(QStringLiteral("A\t\t\tabc\t1\t\t\t"), {Kat("B", 1, 1)}, Area()), AppError);
}

TEST(IshPunktyAuto, RowsSentToTheCatalogue) {
    const QString rows = Row("A", 1, 2) + u'\r' + Row("B", 3, 4);
    const QString text = Servis::KatalogWithRows(QStringLiteral("-\t-\t-\t0\t0\t\t\t\t\tq"), rows);
    const QStringList lines = text.split(u'\r');
    ASSERT_EQ(lines.size(), 3);
    for (const QString& l : lines) {
        EXPECT_EQ(l.split(u'\t').size(), 10) << l.toStdString();
        EXPECT_TRUE(l.endsWith(u'q'));
    }
    EXPECT_EQ(Servis::KatalogWithRows(QString(), Row("A", 1, 2)), Row("A", 1, 2) + QStringLiteral("\t\tq"));
}
