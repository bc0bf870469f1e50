#include <gtest/gtest.h>

#include <QList>
#include <QRandomGenerator>
#include <cmath>
#include <utility>

#include "../../geometry/weiler/geos_oracle.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smeg_search.h"

namespace {

using XY = QList<std::pair<double, double>>;

// A contour of existing points named 1..n (so rows name "3", "7"), caches built.
std::shared_ptr<tavPolygon> SmegContour(const QString& name, qint32 kind, const XY& xy) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->TipPod = kind;
    int i = 0;
    for (const auto& [x, y] : xy) p->AddTochka(QString::number(++i), x, y, false);
    p->KalkMaxMin(true);
    return p;
}

void AddSmegInner(tavPolygon& outer, const std::shared_ptr<tavPolygon>& inner) {
    if (!outer.VnutrKonturs) outer.VnutrKonturs = std::make_shared<PolygonList>();
    outer.VnutrKonturs->Add(inner, inner->Name);
    inner->SetParentObject(outer.shared_from_this());
}

// GEOS's distance from the point to the ring's boundary.
double SmegBoundaryDistance(const XY& xy, double x, double y) {
    static weiler_test::Geos geos;
    Weiler::Ring ring;
    for (const auto& [px, py] : xy) ring.push_back({px, py});
    const auto line = geos.Wrap(geos.RawRing(ring));
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos.handle(), 1, 2);
    GEOSCoordSeq_setXY_r(geos.handle(), seq, 0, x, y);
    const auto point = geos.Wrap(GEOSGeom_createPoint_r(geos.handle(), seq));
    double d = -1;
    GEOSDistance_r(geos.handle(), line.get(), point.get(), &d);
    return d;
}

SmegnikPtr Neighbour(const QString& name, const QString& kn) {
    auto n = std::make_shared<tavSmegnik>();
    n->Name = name;
    n->KN = kn;
    return n;
}

const QString kKN = QStringLiteral("50:20:0010101:7");

// The parcel worked on: points 3 to 7 run along y = 40 from x = 10 to x = 50.
XY ParcelXY() { return {{0, 0}, {0, 40}, {10, 40}, {20, 40}, {30, 40}, {40, 40}, {50, 40}, {50, 0}}; }
// The registered parcel above it, sharing those five points (its own order runs the other way).
XY AboveXY() { return {{10, 40}, {10, 80}, {50, 80}, {50, 40}, {40, 40}, {30, 40}, {20, 40}}; }

struct SmegSearchFixture : ::testing::Test {
    void SetUp() override { Servis::ResetState(); }
    std::shared_ptr<tavPolygon> parcel = SmegContour(QStringLiteral(":ЗУ1"), 0, ParcelXY());
    std::shared_ptr<tavPolygon> above = SmegContour(kKN, 20, AboveXY());
    PolygonList Project(std::initializer_list<std::shared_ptr<tavPolygon>> list) {
        PolygonList out;
        for (const auto& p : list) out.Add(p);
        return out;
    }
};

}  // namespace

TEST_F(SmegSearchFixture, StretchOnARegisteredParcelNamesItsNeighbours) {
    above->AddressObj.Edit().Other = QStringLiteral("Московская обл., д. Купавна");
    const PolygonList project = Project({parcel, above});

    // No neighbour of that number: one row and a new neighbour with the parcel's address.
    SmegSearch::Result r = SmegSearch::AutoFindSmeg(*parcel, project, QString(), {});
    EXPECT_EQ(r.table, "3\t7\t-. " + kKN);
    ASSERT_EQ(r.added.Count(), 1);
    EXPECT_EQ(r.added(1)->Name, "-");
    EXPECT_EQ(r.added(1)->KN, kKN);
    EXPECT_TRUE(r.added(1)->AdresUch.contains(QStringLiteral("Купавна"))) << r.added(1)->AdresUch.toStdString();

    // A second run over the result adds nothing.
    SmegnikList withNew = r.added;
    const SmegSearch::Result again = SmegSearch::AutoFindSmeg(*parcel, project, r.table, withNew);
    EXPECT_EQ(again.table, r.table);
    EXPECT_EQ(again.added.Count(), 0);

    // One neighbour of that number: the row names it. Two co-owners: a row each.
    SmegnikList one{Neighbour(QStringLiteral("Петров П.П."), kKN), Neighbour(QStringLiteral("Другой"), "50:20:0010101:8")};
    r = SmegSearch::AutoFindSmeg(*parcel, project, QStringLiteral("1\t2\tДругой. 50:20:0010101:8"), one);
    EXPECT_EQ(r.table, "1\t2\tДругой. 50:20:0010101:8\r3\t7\tПетров П.П.. " + kKN);
    EXPECT_EQ(r.added.Count(), 0);
    one.Add(Neighbour(QStringLiteral("Петрова А.А."), kKN));
    r = SmegSearch::AutoFindSmeg(*parcel, project, QString(), one);
    EXPECT_EQ(r.table, "3\t7\tПетров П.П.. " + kKN + "\r3\t7\tПетрова А.А.. " + kKN);

    // The points' own neighbour lists are left as they were.
    for (const auto& t : *parcel->objTochki) EXPECT_EQ(t->Smeg->Count(), 0);
}

// A second search over a table whose row names a neighbour no longer in the list (renamed before
// its rows followed it) puts the neighbour's row in that row's place instead of beside it; another
// neighbour's row on the stretch, and a stretch not found again, stay as they were.
TEST_F(SmegSearchFixture, ARowWhoseNeighbourIsGoneIsReplacedWhereItStood) {
    const SmegnikList list{Neighbour(QStringLiteral("Иванов И.И."), kKN),
                           Neighbour(QStringLiteral("Другой"), QStringLiteral("50:20:0010101:8"))};
    const QString other = QStringLiteral("3\t7\tДругой. 50:20:0010101:8");
    const QString gone = QStringLiteral("7\t8\tУшедший. 50:20:0010101:9");
    const QString table = QStringList{QStringLiteral("1\t2\tДругой. 50:20:0010101:8"), "3\t7\t-. " + kKN, other, gone}.join(u'\r');
    const SmegSearch::Result r = SmegSearch::AutoFindSmeg(*parcel, Project({parcel, above}), table, list);
    EXPECT_EQ(r.table, QStringList({QStringLiteral("1\t2\tДругой. 50:20:0010101:8"), "3\t7\tИванов И.И.. " + kKN, other, gone})
                           .join(u'\r'));
    EXPECT_EQ(r.added.Count(), 0);
}

TEST_F(SmegSearchFixture, OnlyRegisteredParcelsAreNeighbours) {
    struct Case {
        const char* what;
        QString name;
        qint32 kind;
    };
    const QList<Case> cases = {
        {"a formed parcel", QStringLiteral(":ЗУ2"), 0},
        {"a building", QStringLiteral("50:20:0010101:70"), 40},
        {"a parcel of kind 5", kKN, 5},
        {"the contour itself by name", QStringLiteral(":ЗУ1"), 20},
    };
    for (const Case& c : cases) {
        const auto other = SmegContour(c.name, c.kind, AboveXY());
        const SmegSearch::Result r = SmegSearch::AutoFindSmeg(*parcel, Project({parcel, other}), QString(), {});
        EXPECT_EQ(r.table, "") << c.what;
        EXPECT_EQ(r.added.Count(), 0) << c.what;
    }
    EXPECT_TRUE(SmegSearch::IsSmegSource(*above));
    // A project of the parcel alone leaves the table as it was.
    EXPECT_EQ(SmegSearch::AutoFindSmeg(*parcel, Project({parcel}), "x\ty\tz", {}).table, "x\ty\tz");
}

TEST_F(SmegSearchFixture, StretchesThroughPointOneAndWholeBoundaries) {
    // Points 6, 7, 8 (= n - 2, n - 1, n), 1, 2, 3 lie on the neighbour: one row from 6 to 3.
    const auto p = SmegContour(QStringLiteral(":ЗУ1"), 0,
                               {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {-20, 20}, {-20, 0}, {-10, 0}, {-5, 0}});
    const auto below = SmegContour(kKN, 20, {{-20, 0}, {20, 0}, {20, -30}, {-20, -30}});
    SmegSearch::Result r = SmegSearch::AutoFindSmeg(*p, Project({p, below}), QString(), {});
    EXPECT_EQ(r.table, "6\t3\t-. " + kKN);

    // A contour every point of which lies on the neighbour's boundary: one row for the whole.
    const auto strip = SmegContour(QStringLiteral(":ЗУ1"), 0, {{-20, 0}, {0, 0}, {20, 0}, {0, 0}});
    r = SmegSearch::AutoFindSmeg(*strip, Project({strip, below}), QString(), {});
    EXPECT_EQ(r.table, "1\t1\t-. " + kKN);

    // An equal contour: one row from point 1 to point 1.
    const auto same = SmegContour(kKN, 20, ParcelXY());
    r = SmegSearch::AutoFindSmeg(*parcel, Project({parcel, same}), QString(), {});
    EXPECT_EQ(r.table, "1\t1\t-. " + kKN);
}

// The neighbour's corner at the parcel's point 5 (its own point 6) a few millimetres off, within
// the tolerance of the point-on-side test: the parcel's point lies on the side ending at that
// corner and still counts as the corner, so the stretch runs on unbroken.
TEST_F(SmegSearchFixture, ACornerOffByMillimetresKeepsTheStretchWhole) {
    struct Case {
        const char* what;
        double dx, dy;
    };
    const Case cases[] = {
        {"the same corner", 0, 0},
        {"5 mm short along the side", -0.005, 0},
        {"5 mm across the side", 0, 0.005},
        {"8 mm both ways", -0.004, -0.007},
    };
    for (const Case& c : cases) {
        XY xy = AboveXY();
        xy[5].first += c.dx;
        xy[5].second += c.dy;
        const auto neighbour = SmegContour(kKN, 20, xy);
        const SmegSearch::Result r = SmegSearch::AutoFindSmeg(*parcel, Project({parcel, neighbour}), QString(), {});
        EXPECT_EQ(r.table, "3\t7\t-. " + kKN) << c.what;
    }
}

TEST_F(SmegSearchFixture, InnerContoursInTheDocumentAreSearched) {
    const auto outer = SmegContour(QStringLiteral(":ЗУ1"), 0, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const auto hole = SmegContour(QStringLiteral(":ЗУ1 внутренний контур"), 30, {{40, 40}, {40, 60}, {60, 60}, {60, 40}});
    AddSmegInner(*outer, hole);
    const auto island = SmegContour(kKN, 20, {{40, 40}, {40, 60}, {60, 60}, {60, 40}});
    SmegSearch::Result r = SmegSearch::AutoFindSmeg(*outer, Project({outer, island}), QString(), {});
    EXPECT_EQ(r.table, "1\t1\t-. " + kKN);
    hole->ToDoc = false;
    r = SmegSearch::AutoFindSmeg(*outer, Project({outer, island}), QString(), {});
    EXPECT_EQ(r.table, "");
}

TEST_F(SmegSearchFixture, DegenerateContoursFinish) {
    const QList<XY> shapes = {{}, {{10, 40}}, {{10, 40}, {20, 40}}, {{10, 40}, {10, 40}, {20, 40}, {20, 40}, {10, 40}}};
    for (const XY& xy : shapes) {
        const auto p = SmegContour(QStringLiteral(":ЗУ9"), 0, xy);
        const auto twin = SmegContour(kKN, 20, AboveXY());
        const auto twin2 = SmegContour(kKN, 20, xy);
        const SmegSearch::Result r = SmegSearch::AutoFindSmeg(*p, Project({p, twin, twin2}), "a\tb\tc", {});
        EXPECT_TRUE(r.table.startsWith("a\tb\tc")) << xy.size();
        EXPECT_LE(r.added.Count(), 1) << xy.size();
    }
}

// Adjacent parcels sharing a jagged boundary with the same corners in both (jittered within the
// tolerance of the point-on-side test: 0.001 m past a side's end): every row's stretch lies on both boundaries, and every shared piece
// of the boundary longer than a metre is covered by a row.
TEST_F(SmegSearchFixture, SharedBoundariesAgreeWithGeos) {
    QRandomGenerator rng(20261214);
    for (int pair = 0; pair < 200; ++pair) {
        const int corners = 3 + int(rng.bounded(12));
        XY shared;
        double x = 0;
        for (int k = 0; k <= corners; ++k) {
            shared.append({x, rng.bounded(20.0) - 10});
            x += 2 + rng.bounded(30.0);
        }
        const double right = shared.last().first, left = shared.first().first;
        // The lower parcel runs along the shared line left to right, the upper one back.
        XY lowerXY = shared, upperXY;
        lowerXY.append({right, -200});
        lowerXY.append({left, -200});
        for (qsizetype k = shared.size() - 1; k >= 0; --k) {
            const double jx = (rng.bounded(2.0) - 1) * 0.0004, jy = (rng.bounded(2.0) - 1) * 0.0004;
            upperXY.append({shared[k].first + jx, shared[k].second + jy});
        }
        upperXY.append({left, 200});
        upperXY.append({right, 200});
        // Rotate the lower ring so that the shared line may start anywhere.
        const qsizetype shift = rng.bounded(int(lowerXY.size()));
        XY rotated = lowerXY.mid(shift) + lowerXY.mid(0, shift);
        const auto lower = SmegContour(QStringLiteral(":ЗУ1"), 0, rotated);
        const auto upper = SmegContour(kKN, 20, upperXY);
        const SmegSearch::Result r = SmegSearch::AutoFindSmeg(*lower, Project({lower, upper}), QString(), {});

        const auto indexOf = [&](const QString& name) { return name.toInt(); };
        QList<bool> covered(rotated.size() + 1, false);  // side k from point k to the next
        for (const QString& row : r.table.split(u'\r', Qt::SkipEmptyParts)) {
            const QStringList cells = row.split(u'\t');
            ASSERT_EQ(cells.size(), 3);
            const qsizetype n = rotated.size();
            qsizetype v = indexOf(cells[0]);
            const qsizetype end = indexOf(cells[1]);
            for (qsizetype guard = 0; v != end && guard < n; ++guard) {
                const qsizetype next = v == n ? 1 : v + 1;
                // The side's middle lies on both boundaries (GEOS, within the tolerance).
                const double mx = (rotated[v - 1].first + rotated[next - 1].first) / 2;
                const double my = (rotated[v - 1].second + rotated[next - 1].second) / 2;
                EXPECT_LT(SmegBoundaryDistance(upperXY, mx, my), 0.01) << pair << " " << row.toStdString();
                EXPECT_LT(SmegBoundaryDistance(rotated, mx, my), 1e-9);
                covered[v] = true;
                v = next;
            }
        }
        // Every side of the lower ring that runs along the upper one (longer than 1 m) is covered.
        const qsizetype n = rotated.size();
        for (qsizetype k = 1; k <= n; ++k) {
            const qsizetype next = k == n ? 1 : k + 1;
            const double len = std::hypot(rotated[next - 1].first - rotated[k - 1].first,
                                          rotated[next - 1].second - rotated[k - 1].second);
            const double mx = (rotated[k - 1].first + rotated[next - 1].first) / 2;
            const double my = (rotated[k - 1].second + rotated[next - 1].second) / 2;
            if (len > 1 && SmegBoundaryDistance(upperXY, mx, my) < 0.005) {
                EXPECT_TRUE(covered[k]) << "pair " << pair << " side " << k << " table " << r.table.toStdString();
            }
        }
    }
}
