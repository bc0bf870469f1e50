// The coordinates table's OK step without the window: reading the rows, writing them into the
// points, the same-coordinates pass and the three kinds of edited contour.

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "common/project_state.h"
#include "model/rules/koor_izm.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"
#include "support/errors.h"

using namespace KoorIzm;
using model_test::MakeContour;
using model_test::Rect;

namespace {

// The rows of a contour as the table shows them.
QList<Row> RowsOf(const tavPolygon& c) {
    QList<Row> rows;
    for (const auto& p : *c.objTochki) rows.append(Row{RowTexts(*p), p});
    return rows;
}

QList<RowValues> Read(const QList<Row>& rows) {
    qint32 failed = 0;
    return ReadRows(rows, failed);
}

std::shared_ptr<tavPolygon> AddToProject(const std::shared_ptr<tavPolygon>& c) {
    Servis::project().collPolygons.Add(c);
    return c;
}

}  // namespace

TEST(KoorIzmRows, CellsReadAsTheTableMeansThem) {
    struct Case {
        int col;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {ColSKP, "-", -1},           {ColSKP, "", 0},        {ColSKP, "0.2", 0.2}, {ColSKP, "0,15", 0.15},
        {ColH1, "-", tavTochka::kNoHeight}, {ColH1, "", 0}, {ColH2, "12,5", 12.5},
        {ColPointType, "", 0},       {ColPointType, "2", 2},
    };
    for (const Case& c : cases) {
        auto contour = MakeContour({{0, 0}});
        QList<Row> rows = RowsOf(*contour);
        rows[0].cells[c.col] = QString::fromUtf8(c.text);
        const RowValues v = Read(rows).first();
        const double got = c.col == ColSKP ? v.SKP : c.col == ColH1 ? v.H1 : c.col == ColH2 ? v.H2 : v.PointType;
        EXPECT_EQ(got, c.expected) << "column " << c.col << " text '" << c.text << "'";
    }
}

TEST(KoorIzmRows, TheTableShowsDashesForMissingValues) {
    tavTochka p;
    p.SKP = -1;
    p.H1 = tavTochka::kNoHeight;
    p.H2 = 3.5;
    const QStringList c = RowTexts(p);
    EXPECT_EQ(c[ColSKP], QStringLiteral("-"));
    EXPECT_EQ(c[ColH1], QStringLiteral("-"));
    EXPECT_EQ(c[ColH2], QStringLiteral("3,5"));
}

// A typo is refused with its row named, before any point is written.
TEST(KoorIzmRows, ABadCellIsRefusedWithItsRow) {
    struct Case {
        int col;
        const char* text;
    };
    const Case cases[] = {{ColPointType, "a"}, {ColGranType, "1,5"}, {ColSKP, "0.2a"}, {ColH1, "--"},
                          {ColH2, "abc"},      {ColX, "12x"},        {ColNew, "maybe"}};
    for (const Case& c : cases) {
        auto contour = MakeContour(Rect(0, 0, 10, 10));
        QList<Row> rows = RowsOf(*contour);
        rows[2].cells[c.col] = QString::fromUtf8(c.text);
        qint32 failed = 0;
        EXPECT_EQ(testing_support::ErrorOf([&] { ReadRows(rows, failed); }), 13) << c.text;
        EXPECT_EQ(failed, 3) << c.text;
    }
}

// A row without X and Y is passed over whatever else it holds; one coordinate alone is refused.
TEST(KoorIzmRows, RowsWithoutCoordinates) {
    auto contour = MakeContour(Rect(0, 0, 10, 10));
    QList<Row> rows = RowsOf(*contour);
    rows.append(Row{RowTexts(tavTochka()), nullptr});
    rows.last().cells[ColX] = rows.last().cells[ColY] = QString();
    rows.last().cells[ColName] = QStringLiteral("5");
    rows[1].cells[ColX] = QStringLiteral(" ");
    rows[1].cells[ColY] = QString();
    const QList<RowValues> read = Read(rows);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[1].point, contour->objTochki->Item(3));
    rows.last().cells[ColY] = QStringLiteral("7");
    qint32 failed = 0;
    EXPECT_EQ(testing_support::ErrorOf([&] { ReadRows(rows, failed); }), 5);
    EXPECT_EQ(failed, 5);
}

// A spreadsheet's rows: name, X, Y; extra columns, blank lines and a header row are no trouble.
TEST(KoorIzmPaste, SpreadsheetRows) {
    struct Case {
        const char* text;
        const char* points;  // "name x y" joined by "|"
        bool refused;
    };
    const Case cases[] = {
        {"1\t100.5\t200\r\n2\t101\t201,25\r\n", "1 100,5 200|2 101 201,25", false},
        {"Имя\tX\tY\tСКП\n\n7\t1\t2\t0,1\n\n", "7 1 2", false},
        {"a;1;2", "a 1 2", false},
        {"\t5\t6", " 5 6", false},
        {"just text", "", false},
        {"1\t2", "", true},
        {"1\t2\t3\n2\tx\t3", "", true},
    };
    for (const Case& c : cases) {
        QString error;
        QStringList got;
        for (const PastedPoint& p : PastedPoints(QString::fromUtf8(c.text), error)) got << p.name + " " + p.x + " " + p.y;
        EXPECT_EQ(got.join('|'), QString::fromUtf8(c.points)) << c.text;
        EXPECT_EQ(!error.isEmpty(), c.refused) << c.text;
    }
}

TEST(KoorIzmApply, RowsWriteIntoTheirOwnPointsSharedWithOtherContours) {
    auto& project = Servis::project();
    auto a = AddToProject(MakeContour(Rect(0, 0, 10, 10), 5, QStringLiteral("a")));
    auto b = AddToProject(MakeContour({{0, 0}, {-5, 0}, {-5, 5}}, 5, QStringLiteral("b")));
    b->objTochki->Item(1) = a->objTochki->Item(1);  // the corner (0, 0) is shared
    project.PolAll = std::make_shared<tavPolygon>();
    project.PolAc = std::make_shared<tavPolygon>();

    a->objTochki->Item(2)->SetXYzone(10, 7000.75, 8000.125);  // a further zone left alone

    QList<Row> rows = RowsOf(*a);
    rows[0].cells[ColX] = QStringLiteral("1,5");
    rows[0].cells[ColName] = QStringLiteral("н7");
    rows[0].cells[ZoneColX(2)] = QStringLiteral("100");
    rows[0].cells[ZoneColY(2)] = QStringLiteral("200");
    rows.move(3, 1);                                           // reordered
    rows.append(Row{RowTexts(tavTochka()), nullptr});          // added
    rows.last().cells[ColName] = QStringLiteral("9");
    rows.last().cells[ColX] = QStringLiteral("3");
    rows.last().cells[ColY] = QStringLiteral("0");
    const auto before = *a->objTochki;

    const Outcome out = Apply(a, Read(rows), false);
    ASSERT_TRUE(out.replaced);
    EXPECT_EQ(out.target, Target::Other);
    ASSERT_EQ(a->objTochki->Count(), 5);
    EXPECT_EQ(a->objTochki->Item(1), before.Item(1));
    EXPECT_EQ(a->objTochki->Item(2), before.Item(4));
    EXPECT_EQ(a->objTochki->Item(5)->Name(), QStringLiteral("9"));
    EXPECT_EQ(b->objTochki->Item(1)->X, 1.5);
    EXPECT_EQ(b->objTochki->Item(1)->Name(), QStringLiteral("н7"));
    // A further zone's X and Y, each from its own column; the point's own Y stays.
    EXPECT_EQ(b->objTochki->Item(1)->Xzone(2), 100);
    EXPECT_EQ(b->objTochki->Item(1)->Yzone(2), 200);
    EXPECT_EQ(b->objTochki->Item(1)->Y, 0);
    EXPECT_EQ(before.Item(2)->Xzone(10), 7000.75);
    EXPECT_EQ(before.Item(2)->Yzone(10), 8000.125);
    EXPECT_NE(a->TAVrealTemp(), 0);  // the caches follow the new list
}

TEST(KoorIzmApply, AZeroZonePairRemovesThatZone) {
    auto c = MakeContour({{0, 0}, {1, 1}});
    c->objTochki->Item(1)->SetXYzone(4, 10, 20);
    auto clone = c->objTochki->Item(1)->Clone();
    QList<Row> rows = RowsOf(*c);
    rows[0].cells[ZoneColX(4)] = QStringLiteral("0");
    rows[0].cells[ZoneColY(4)] = QString();
    Servis::project().PolAll = c;
    Apply(c, Read(rows), false);
    EXPECT_EQ(c->objTochki->Item(1)->collZones->Count(), 0);
    // A clone taken before (as an undo snapshot is) keeps the zone.
    EXPECT_EQ(clone->Xzone(4), 10);
}

TEST(KoorIzmApply, TooFewPointsKeepTheListOfAContourOfTheThirdKindOnly) {
    auto& project = Servis::project();
    auto areal = AddToProject(MakeContour(Rect(0, 0, 10, 10), 5));
    QList<Row> rows = RowsOf(*areal);
    rows.resize(2);
    rows[0].cells[ColName] = QStringLiteral("renamed");
    const auto list = areal->objTochki;
    const Outcome out = Apply(areal, Read(rows), false);
    EXPECT_FALSE(out.replaced);
    EXPECT_EQ(out.message, QStringLiteral("Не достаточное количество точек для контура с типом: ") + areal->TipPodStr());
    EXPECT_EQ(areal->objTochki, list);
    EXPECT_EQ(list->Item(1)->Name(), QStringLiteral("renamed"));  // the rows are written all the same

    // The active contour and the point cache take an empty table.
    project.PolAc = MakeContour(Rect(0, 0, 10, 10));
    project.PolAll = MakeContour(Rect(0, 0, 10, 10));
    EXPECT_TRUE(Apply(project.PolAc, {}, false).replaced);
    EXPECT_EQ(project.PolAc->objTochki->Count(), 0);
    EXPECT_EQ(Apply(project.PolAll, {}, false).target, Target::PointCache);
    EXPECT_EQ(project.PolAll->objTochki->Count(), 0);
}

TEST(KoorIzmApply, SameCoordinatesTakeTheNamesAndAttributesExactlyThere) {
    auto& project = Servis::project();
    auto edited = AddToProject(MakeContour({{100, 100}, {110, 100}, {110, 110}}, 5, QStringLiteral("e")));
    auto same = AddToProject(MakeContour({{100, 100}, {100.001, 110}, {90, 105}}, 5, QStringLiteral("s")));
    auto outOfDoc = AddToProject(MakeContour({{100, 100}, {95, 95}, {90, 100}}, 5, QStringLiteral("o")));
    outOfDoc->ToDoc = false;
    project.PolAc = MakeContour({{110, 110}, {120, 120}, {115, 130}});
    project.PolAll = std::make_shared<tavPolygon>();

    QList<Row> rows = RowsOf(*edited);
    rows[0].cells[ColName] = QStringLiteral("A");
    rows[0].cells[ColMZ] = QStringLiteral("труба");
    rows[1].cells[ColX] = QStringLiteral("100,001");  // now 1 mm off the second point of "s"
    rows[1].cells[ColY] = QStringLiteral("110,001");
    rows[2].cells[ColName] = QStringLiteral("C");
    rows[2].cells[ColSKP] = QStringLiteral("0,05");

    Apply(edited, Read(rows), true);
    EXPECT_EQ(same->objTochki->Item(1)->Name(), QStringLiteral("A"));
    EXPECT_EQ(same->objTochki->Item(1)->MZ(), QStringLiteral("труба"));
    EXPECT_EQ(same->objTochki->Item(2)->Name(), QStringLiteral("2"));
    EXPECT_EQ(outOfDoc->objTochki->Item(1)->Name(), QStringLiteral("1"));
    EXPECT_EQ(project.PolAc->objTochki->Item(1)->Name(), QStringLiteral("C"));
    EXPECT_EQ(project.PolAc->objTochki->Item(1)->SKP, 0.05);

    // Without the option nothing else changes.
    rows[0].cells[ColName] = QStringLiteral("Z");
    Apply(edited, Read(rows), false);
    EXPECT_EQ(same->objTochki->Item(1)->Name(), QStringLiteral("A"));
}

// The indexed pass against the plain one: every row compared with every point, rows in order,
// on contours that repeat coordinates and share point objects with the rows.
TEST(KoorIzmApply, TheIndexedPassGivesThePlainPassesOutcome) {
    QRandomGenerator rng(34);
    auto coord = [&rng] { return static_cast<double>(rng.bounded(6)); };
    for (int round = 0; round < 40; ++round) {
        auto source = std::make_shared<tavPolygon>();
        for (int i = 0; i < 12; ++i) {
            auto p = source->AddTochka(QStringLiteral("s%1").arg(i), coord(), coord());
            p->SKP = i;
        }
        auto makeTarget = [&](bool shareRows) {
            auto t = std::make_shared<tavPolygon>();
            for (int i = 0; i < 15; ++i) t->AddTochka(QStringLiteral("t%1").arg(i), coord(), coord());
            if (shareRows) t->objTochki->Item(3) = source->objTochki->Item(5);
            return t;
        };
        auto target = makeTarget(round % 2 == 1);
        // The plain pass on copies of the same objects.
        auto sourceCopy = std::make_shared<tavPolygon>();
        auto targetCopy = std::make_shared<tavPolygon>();
        QHash<const tavTochka*, std::shared_ptr<tavTochka>> copies;
        auto copyOf = [&copies](const std::shared_ptr<tavTochka>& p) {
            auto& c = copies[p.get()];
            if (!c) c = p->Clone();
            return c;
        };
        for (const auto& p : *source->objTochki) sourceCopy->AddObjTochka(copyOf(p));
        for (const auto& p : *target->objTochki) targetCopy->AddObjTochka(copyOf(p));
        for (const auto& p : *sourceCopy->objTochki)
            targetCopy->CopyAttribute(p->X, p->Y, p->IsNew, p->MZ(), p->Gran(), p->Name(), p->SKP, true,
                                      p->GeopointOpred(), p->Formula(), static_cast<qint16>(p->PointType),
                                      static_cast<qint16>(p->GranType));

        CopyAttributesByCoordinates(*source, *target);
        for (qsizetype i = 1; i <= target->objTochki->Count(); ++i) {
            EXPECT_EQ(target->objTochki->Item(i)->Name(), targetCopy->objTochki->Item(i)->Name()) << round << " " << i;
            EXPECT_EQ(target->objTochki->Item(i)->SKP, targetCopy->objTochki->Item(i)->SKP) << round << " " << i;
        }
    }
}
