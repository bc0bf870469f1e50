// The boundary description's drawing: its contours, labels, grid, refusals and its two tables,
// the written drawing read back by ezdxf.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFont>
#include <cmath>
#include <limits>
#include <tuple>

#include "drawing_fixtures.h"
#include "../cad_oracle.h"
#include "cad/drawings/parcel_drawing.h"
#include "cad/drawings/parcel_drawing_tables.h"
#include "cad/cad_session.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "reports/office/office_layer.h"
#include "reports/office/workbook.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using model_test::AddInner;
using model_test::MakeContour;
using model_test::Rect;
using nlohmann::json;

namespace {

#define S QStringLiteral
using drawing_test::Pol;
using drawing_test::Pr;

// A contour whose points are named as given (new points: "н" before each).
Pol Named(qint32 kind, const QString& name, const QList<std::pair<QString, std::pair<double, double>>>& pts) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    for (const auto& [n, xy] : pts) p->AddTochka(n, xy.first, xy.second);
    p->KalkMaxMin(true);
    return p;
}

void AddPart(const Pol& parcel, const Pol& part) {
    if (!parcel->Chasti) parcel->Chasti = std::make_shared<PolygonList>();
    parcel->Chasti->Add(part, part->Name);
}

class ParcelDrawingTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;

    void SetUp() override {
        Pr() = Servis::Project();
        Pr().bytProjectType = 0;
        Pr().lngAcadMashtab = 500;
        Servis::settings().blnACadExcel = false;
        ACad::state() = ACad::ParcelDrawingState();
        for (const char* f : {"Cherteg.dxf", "Ved.fods", "Uchetka.fods"})
            ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + S("/data/") + QLatin1String(f), home.file(QLatin1String(f))));
    }
    Pol Parcel(const Pol& p) {
        p->ToDoc = true;
        Pr().collPolygonsUch.Add(p, p->Name);
        return p;
    }
    // The drawing written, read back with a clean audit.
    json Drawing() {
        EXPECT_EQ(viewer.opened.size(), 1);
        if (viewer.opened.isEmpty()) return json::object();
        return cad_test::CheckCleanDrawing(viewer.opened.front());
    }
    static std::vector<json> On(const json& entities, const char* type, const char* layer) {
        std::vector<json> out;
        for (const auto& e : entities)
            if (e["type"] == type && (!layer || e["layer"] == layer)) out.push_back(e);
        return out;
    }
};

TEST_F(ParcelDrawingTest, LabelShiftsByDirection) {
    struct Case {
        double direction;
        bool down;
        bool left;
    };
    const Case cases[] = {{0, false, false},   {90, false, false}, {90.5, true, false}, {180, true, false},
                          {180.5, true, true}, {269.9, true, true}, {270, false, true}, {359, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_DOUBLE_EQ(ACad::LabelShiftY(c.direction, 20), c.down ? -2.0 : 0.0);
        const double x = ACad::LabelShiftX(c.direction, S("н12"), 20);
        if (c.left) {
            // The label's width rounded down plus one millimetre.
            EXPECT_DOUBLE_EQ(x, -(std::floor(ACad::TextWidthMm(S("н12"), 2.0)) + 1));
            EXPECT_LE(x, -1);
        } else {
            EXPECT_EQ(x, 0);
        }
    }
    // A longer name, a higher text: shifted farther.
    EXPECT_LT(ACad::LabelShiftX(200, S("н1234567"), 20), ACad::LabelShiftX(200, S("н1"), 20));
    EXPECT_LT(ACad::LabelShiftX(200, S("н1234567"), 40), ACad::LabelShiftX(200, S("н1234567"), 20));
}

// A label's width follows the map's font as the settings change it: the advances kept for one font
// (of digits, Cyrillic and other letters alike) are not those of the next.
TEST_F(ParcelDrawingTest, LabelWidthsFollowTheFont) {
    auto& s = Servis::settings();
    const auto saved = std::make_tuple(s.poleFontName, s.poleFontBold, s.poleFontItalic);
    const QString text = S("н12-№");
    const auto measured = [&] {
        QFont font(s.poleFontName);
        font.setBold(s.poleFontBold);
        font.setItalic(s.poleFontItalic);
        font.setPixelSize(100);
        const QFontMetricsF m(font);
        double width = 0;
        for (const QChar c : text) width += m.horizontalAdvance(c);
        return width * 2.5 / 100.0;
    };
    double previous = -1;
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}) {
        SCOPED_TRACE(family);
        s.poleFontName = QLatin1String(family);
        EXPECT_DOUBLE_EQ(ACad::TextWidthMm(text, 2.5), measured());
        EXPECT_NE(ACad::TextWidthMm(text, 2.5), previous);
        previous = ACad::TextWidthMm(text, 2.5);
    }
    s.poleFontBold = true;
    EXPECT_DOUBLE_EQ(ACad::TextWidthMm(text, 2.5), measured());
    std::tie(s.poleFontName, s.poleFontBold, s.poleFontItalic) = saved;
}

TEST_F(ParcelDrawingTest, GridCrossesAndTheExtraOne) {
    struct Case {
        double minX, minY, maxX, maxY;
        std::vector<ACad::GridCross> crosses;
    };
    const Case cases[] = {
        // 20 m north by 15 m east at 1:500: step 50 m, W 110, H 120 mm.
        {1020, 2030, 1040, 2045, {{-60, -40, 1000, 2000}, {40, -40, 1000, 2050}, {-60, 60, 1050, 2000}, {40, 60, 1050, 2050}}},
        // Only the first cross falls inside the extent plus 80 mm: one more a step east.
        {1000.4, 2000.4, 1005, 2005, {{-0.8, -0.8, 1000, 2000}, {99.2, -0.8, 1000, 2050}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minX);
        const auto got = ACad::GridCrosses(c.minX, c.minY, c.maxX, c.maxY, 0.5);
        ASSERT_EQ(got.size(), c.crosses.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.crosses[i].x, 1e-9);
            EXPECT_NEAR(got[i].y, c.crosses[i].y, 1e-9);
            EXPECT_EQ(got[i].row, c.crosses[i].row);
            EXPECT_EQ(got[i].column, c.crosses[i].column);
        }
    }
}

// The parcel 20 m by 15 m of the first grid case: crosses on "Setka", their labels on "SetkaText"
// 1 mm above and beside them, the eastings upright, none cut at a sheet's edge.
TEST_F(ParcelDrawingTest, GridInTheDrawing) {
    Parcel(MakeContour(Rect(1020, 2030, 20, 15), 5, S("ЗУ1")));
    ACad::MakeCherteg();
    const json j = Drawing();
    const auto points = On(j["entities"], "POINT", "Setka");
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0]["at"][0], -60);
    EXPECT_EQ(points[0]["at"][1], -40);
    EXPECT_EQ(points[3]["at"][0], 40);
    EXPECT_EQ(points[3]["at"][1], 60);
    // The eastings of the northern crosses would run out over the card's viewport (its top 65 mm
    // up at 1:500): left out, not cut in half.
    const auto labels = On(j["entities"], "TEXT", "SetkaText");
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[0]["text"], "1000");
    EXPECT_EQ(labels[0]["insert"], json::array({-59, -39}));
    EXPECT_EQ(labels[0]["rotation"], 0);
    EXPECT_EQ(labels[0]["height"], 2);
    EXPECT_EQ(labels[3]["text"], "2050");
    EXPECT_EQ(labels[3]["insert"], json::array({39, -39}));
    EXPECT_EQ(labels[3]["rotation"], 90);
    EXPECT_EQ(labels[4]["text"], "1050");
    EXPECT_EQ(labels[5]["text"], "1050");
    EXPECT_EQ(labels[5]["rotation"], 0);
    // The drawing is left showing the plan.
    EXPECT_EQ(j["layouts"], json::array({"Model", "Учетка", "План"}));
    EXPECT_EQ(j["active"], "План");
}

TEST_F(ParcelDrawingTest, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        std::function<void()> project;
        QString message;
    };
    const Case cases[] = {
        {"no parcel marked",
         [this] { Parcel(MakeContour(Rect(0, 0, 10, 10), 5, S("ЗУ1")))->ToDoc = false; },
         S("Данные для создания чертежа отсутствуют!\r\nВ списке отсутствуют или отключены участки")},
        {"a point of a part off the plane",
         [this] {
             auto parcel = Parcel(MakeContour(Rect(0, 0, 10, 10), 5, S("ЗУ1")));
             auto part = Named(45, S("чзу1"), {{S("7"), {1, 1}}, {S("8"), {1, 2}}, {S("9"), {2, 2}}});
             part->objTochki->Item(2)->Y = std::numeric_limits<double>::quiet_NaN();
             part->ToDoc = true;
             AddPart(parcel, part);
         },
         S("Точка н8 контура чзу1 имеет недопустимые координаты")},
        {"no scale", [this] {
             Parcel(MakeContour(Rect(0, 0, 10, 10), 5, S("ЗУ1")));
             Pr().lngAcadMashtab = 0;
         },
         S("Масштаб чертежа не задан")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pr() = Servis::Project();
        Pr().bytProjectType = 0;
        Pr().lngAcadMashtab = 500;
        c.project();
        {
            testing_support::ScopedScriptedUi ui;
            ui->ExpectMessage(c.message);
            ACad::MakeCherteg();
            ASSERT_EQ(ui->shown().size(), 1);
            EXPECT_EQ(ui->shown().front().buttons, platform::vbExclamation | platform::vbOKOnly);
        }
        EXPECT_TRUE(viewer.opened.isEmpty());
        EXPECT_TRUE(QDir(cad::DrawingsFolder()).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(ACad::state().collCherteg.isEmpty());
    }
}

TEST_F(ParcelDrawingTest, DrawingSetOfAParcel) {
    auto parcel = MakeContour(Rect(0, 0, 10, 10), 5, S("ЗУ1"));
    auto hole = MakeContour(Rect(2, 2, 1, 1), 30, S("в1"));
    auto hole2 = MakeContour(Rect(5, 5, 1, 1), 30, S("в2"));
    hole->ToDoc = true;
    hole2->ToDoc = false;
    AddInner(*parcel, hole);
    AddInner(*parcel, hole2);
    std::vector<Pol> parts;
    for (const auto& [kind, doc] : std::vector<std::pair<qint32, bool>>{{45, true}, {63, true}, {50, false}, {85, true}}) {
        auto part = MakeContour(Rect(0, 0, 3, 3), kind, S("ч%1").arg(parts.size() + 1));
        part->ToDoc = doc;
        AddPart(parcel, part);
        parts.push_back(part);
    }
    auto inner65 = MakeContour(Rect(1, 1, 1, 1), 65, S("ч1в1"));
    auto inner30 = MakeContour(Rect(1.5, 1.5, 0.2, 0.2), 30, S("ч1в2"));
    auto inner65off = MakeContour(Rect(1.2, 1.2, 0.2, 0.2), 65, S("ч1в3"));
    inner65->ToDoc = inner30->ToDoc = true;
    inner65off->ToDoc = false;
    for (const auto& i : {inner65, inner30, inner65off}) AddInner(*parts[0], i);
    const PolygonList set = ACad::ParcelContours(parcel);
    QStringList names;
    for (const auto& c : set) names << c->Name;
    EXPECT_EQ(names, (QStringList{S("ЗУ1"), S("в1"), S("ч1"), S("ч1в1"), S("ч4")}));
}

// A part sharing the parcel's corner "1", a line part and an inner contour of the parcel.
TEST_F(ParcelDrawingTest, PointsNamesAndContours) {
    auto parcel = Parcel(Named(5, S("ЗУ1"), {{S("1"), {0, 0}}, {S("2"), {0, 10}}, {S("3"), {10, 10}}, {S("4"), {10, 0}}}));
    auto hole = Named(30, S("ЗУ1(в1)"), {{S("5"), {2, 2}}, {S("6"), {2, 4}}, {S("7"), {4, 4}}});
    hole->ToDoc = true;
    AddInner(*parcel, hole);
    auto part = Named(45, S("чзу1"), {{S("1"), {0, 0}}, {S("8"), {0, 5}}, {S("9"), {5, 5}}});
    auto line = Named(85, S("чзу2"), {{S("10"), {6, 6}}, {S("11"), {8, 8}}});
    part->ToDoc = line->ToDoc = true;
    AddPart(parcel, part);
    AddPart(parcel, line);
    ACad::MakeCherteg();
    const json j = Drawing();
    const json& e = j["entities"];
    // The parcel's points on "Vershina" (radius 0.25 mm) and "Text" at 2.0 mm; the hole's, the
    // part's own and the line's on "Vershina2" and "Text2" at 1.5 mm; the shared corner once.
    EXPECT_EQ(On(e, "CIRCLE", "Vershina").size(), 4u);
    EXPECT_EQ(On(e, "CIRCLE", "Vershina2").size(), 3u + 2u + 2u);
    const auto parcelLabels = On(e, "TEXT", "Text");
    ASSERT_EQ(parcelLabels.size(), 4u);
    EXPECT_EQ(parcelLabels[0]["text"], "н1");
    EXPECT_EQ(parcelLabels[0]["height"], 2);
    for (const auto& c : On(e, "CIRCLE", nullptr)) EXPECT_EQ(c["radius"], 0.25);
    const auto otherLabels = On(e, "TEXT", "Text2");
    ASSERT_EQ(otherLabels.size(), 7u);
    EXPECT_EQ(otherLabels[0]["text"], "н5");
    EXPECT_EQ(otherLabels[3]["text"], "н8");
    EXPECT_EQ(otherLabels[3]["height"], 1.5);
    // Corner 1 at the origin; point 3 (X 10, Y 10) at (20, 20) mm at 1:500.
    const auto circles = On(e, "CIRCLE", "Vershina");
    EXPECT_EQ(circles[0]["center"], json::array({0, 0, 0}));
    EXPECT_EQ(circles[2]["center"], json::array({20, 20, 0}));
    // Polylines: parcel, hole and part closed, still through the shared corner; the line open.
    const auto polylines = On(e, "LWPOLYLINE", nullptr);
    ASSERT_EQ(polylines.size(), 4u);
    EXPECT_TRUE(polylines[0]["closed"]);
    EXPECT_TRUE(polylines[1]["closed"]);
    EXPECT_TRUE(polylines[2]["closed"]);
    EXPECT_EQ(polylines[2]["points"][0], json::array({0, 0}));
    EXPECT_FALSE(polylines[3]["closed"]);
    EXPECT_EQ(polylines[3]["points"].size(), 2u);
    // Without the option no table.
    for (const char* layout : {"План", "Учетка"}) EXPECT_TRUE(On(j["paper"][layout], "INSERT", nullptr).empty());
}

// The coordinate table of a 5-point parcel, b = 12 without inner contours: the Part's cases.
TEST_F(ParcelDrawingTest, CoordinateTableLayouts) {
    const auto five = [] {
        return MakeContour({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, -5}}, 5, S("ЗУ1"));
    };
    const auto points = [](int m) {
        TochkaList l;
        for (int i = 1; i <= m; ++i) {
            auto t = std::make_shared<tavTochka>();
            t->SetName(S("%1").arg(100 + i));
            t->X = 100 + i;
            t->Y = 200;
            l.Add(t);
        }
        return l;
    };
    using R = cad::CellRange;
    struct Case {
        const char* name;
        bool inner;
        int m;
        int rows, columns;
        std::vector<R> thin;       // besides the header row's
        std::vector<R> outlines;   // besides the header row's
        std::vector<R> merges;
    };
    const std::vector<Case> cases = {
        {"no parts", false, 0, 12, 5, {{2, 1, 12, 5}}, {{2, 1, 12, 5}}, {}},
        {"an inner contour of 4 points", true, 0, 22, 5, {{2, 1, 22, 5}}, {{2, 1, 22, 5}}, {{13, 1, 13, 5}}},
        {"14 part points: d = 3", false, 14, 15, 8, {{2, 1, 12, 5}, {2, 6, 15, 8}},
         {{2, 1, 12, 5}, {2, 6, 15, 8}, {2, 1, 15, 8}}, {}},
        {"5 part points: d = -6", false, 5, 12, 8, {{2, 1, 12, 5}, {2, 6, 6, 8}}, {{2, 1, 12, 5}, {2, 6, 6, 8}, {2, 1, 12, 8}},
         {}},
        {"30 part points: d = 19, h = 9", false, 30, 22, 8, {{2, 1, 12, 5}, {14, 1, 22, 5}, {2, 6, 22, 8}},
         {{2, 1, 12, 5}, {14, 1, 22, 5}, {2, 6, 22, 8}, {2, 1, 22, 8}}, {}},
    };
    const auto same = [](const std::vector<R>& a, const std::vector<R>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].row1 != b[i].row1 || a[i].col1 != b[i].col1 || a[i].row2 != b[i].row2 || a[i].col2 != b[i].col2)
                return false;
        return true;
    };
    const QStringList header{S("A"), S("B"), S("C"), S("D"), S("E"), S("F"), S("G"), S("H")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parcel = five();
        if (c.inner) AddInner(*parcel, MakeContour(Rect(1, 1, 2, 2), 30, S("в1")));
        const cad::GridTable t = ACad::UchetkaTable(*parcel, points(c.m), header);
        ASSERT_EQ(int(t.cells.size()), c.rows);
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.cells[0], header.mid(0, c.columns));
        std::vector<R> thin{{1, 1, 1, c.columns}}, outlines{{1, 1, 1, c.columns}};
        thin.insert(thin.end(), c.thin.begin(), c.thin.end());
        outlines.insert(outlines.end(), c.outlines.begin(), c.outlines.end());
        EXPECT_TRUE(same(t.thin, thin));
        EXPECT_TRUE(same(t.outlines, outlines));
        EXPECT_TRUE(same(t.merges, c.merges));
        // Points on even rows, sides between them, point 1 again on row 12.
        EXPECT_EQ(t.cells[1][0], S("н1"));
        EXPECT_EQ(t.cells[1][3], S("0,00"));
        EXPECT_TRUE(t.cells[2][1].contains(S("\"")));  // whole seconds
        // Lengths and coordinates with the decimals of the text parts ("10,00" beside "7,07").
        EXPECT_EQ(t.cells[2][2], S("10,00"));
        EXPECT_EQ(t.cells[10][2], S("7,07"));  // side 5 closes to point 1
        EXPECT_EQ(t.cells[11][0], S("н1"));
        for (const auto& row : t.cells) EXPECT_EQ(row.size(), c.columns);
        EXPECT_EQ(t.heights.size(), t.cells.size());
        EXPECT_NEAR(t.Height(), 3.2 * c.rows, 1e-9);
    }
    // Where the part points went in the last case: 1 to 9 below the block, 10 to 30 beside it.
    const cad::GridTable t = ACad::UchetkaTable(*five(), points(30), header);
    EXPECT_EQ(t.cells[12].mid(0, 5), QStringList(5, QString()));  // the row left empty under the block
    EXPECT_EQ(t.cells[12][5], S("н121"));
    EXPECT_EQ(t.cells[13][0], S("н101"));
    EXPECT_EQ(t.cells[13][3], S("101,00"));
    EXPECT_EQ(t.cells[21][0], S("н109"));
    EXPECT_EQ(t.cells[1][5], S("н110"));
    EXPECT_EQ(t.cells[1][6], S("110,00"));
    EXPECT_EQ(t.cells[1][7], S("200,00"));
    EXPECT_EQ(t.cells[21][5], S("н130"));
}

TEST_F(ParcelDrawingTest, StatementTableAndPartPoints) {
    auto parcel = MakeContour(Rect(0, 0, 10, 10), 5, S("ЗУ1"));
    AddInner(*parcel, MakeContour(Rect(2, 2, 1, 1), 30, S("в1")));
    const cad::GridTable plan = ACad::PlanTable(*parcel, {S("Точка"), S("Угол"), S("Длина")});
    ASSERT_EQ(plan.columns, 3);
    ASSERT_EQ(plan.cells.size(), 1u + 9u + 1u + 9u);
    EXPECT_EQ(plan.cells[0], (QStringList{S("Точка"), S("Угол"), S("Длина")}));
    EXPECT_EQ(plan.cells[1], (QStringList{S("н1"), QString(), QString()}));
    // Degrees and minutes with one decimal of the minutes.
    EXPECT_TRUE(plan.cells[2][1].endsWith(S(",0'"))) << plan.cells[2][1].toStdString();
    EXPECT_EQ(plan.cells[2][2], S("10,00"));
    ASSERT_EQ(plan.merges.size(), 1u);
    EXPECT_EQ(plan.merges[0].row1, 11);
    EXPECT_EQ(plan.merges[0].col2, 3);
    EXPECT_EQ(plan.cells[11][0], S("н1"));

    // The part points: a point shared by two parts once, under its first part; a point of the
    // parcel too; none of a contour that is no part.
    auto& st = ACad::state();
    auto a = Named(45, S("ч1"), {{S("1"), {0, 0}}, {S("20"), {1, 1}}, {S("21"), {2, 1}}});
    auto b = Named(45, S("ч2"), {{S("21"), {2, 1}}, {S("22"), {3, 1}}, {S("23"), {3, 3}}});
    auto hole = Named(65, S("ч2в1"), {{S("24"), {2.5, 1.5}}, {S("25"), {2.6, 1.5}}, {S("26"), {2.6, 1.6}}});
    auto line = Named(70, S("схема"), {{S("30"), {5, 5}}, {S("31"), {5, 6}}});
    st.collCherteg = PolygonList();
    for (const auto& c : {parcel, a, b, hole, line}) st.collCherteg.Add(c);
    ASSERT_TRUE(ACad::CollectChastiTochki());
    QStringList names;
    for (const auto& p : st.polChastiTochki) names << p->Name();
    EXPECT_EQ(names, (QStringList{S("1"), S("20"), S("21"), S("22"), S("23"), S("24"), S("25"), S("26")}));
    // A drawing of the parcel alone lists none.
    st.collCherteg = PolygonList();
    st.collCherteg.Add(parcel);
    EXPECT_FALSE(ACad::CollectChastiTochki());
}

// With the option: the statement's top-left corner at (12, 240) of "План", the coordinate table's
// bottom-left one at (7, 11) of "Учетка", its header the user's copy of the template.
TEST_F(ParcelDrawingTest, TablesInTheDrawing) {
    auto parcel = Parcel(Named(5, S("ЗУ1"), {{S("1"), {0, 0}}, {S("2"), {0, 10}}, {S("3"), {10, 10}}, {S("4"), {10, 0}}}));
    auto part = Named(45, S("чзу1"), {{S("1"), {0, 0}}, {S("8"), {0, 5}}, {S("9"), {5, 5}}});
    part->ToDoc = true;
    AddPart(parcel, part);
    Servis::settings().blnACadExcel = true;
    {
        // The engineer's own heading of the part points' name column.
        auto book = office::readWorkbook(home.file(S("Uchetka.fods")));
        Servis::SetCellValue(book->sheet(1), 1, 6, S("Точка части"));
        QString reason;
        ASSERT_TRUE(office::saveOds(*book, home.file(S("Uchetka.ods")), reason)) << reason.toStdString();
        QFile::remove(home.file(S("Uchetka.fods")));
    }
    ACad::MakeCherteg();
    const json j = Drawing();
    const auto plan = On(j["paper"]["План"], "INSERT", nullptr);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0]["insert"], json::array({12, 240, 0}));
    EXPECT_NEAR(plan[0]["block_box"][3].get<double>(), 0, 1e-9);  // its top at the insertion point
    EXPECT_NEAR(plan[0]["block_box"][1].get<double>(), -3.2 * 10, 1e-9);
    EXPECT_EQ(plan[0]["block_weights"], json::array({25, 50}));
    EXPECT_EQ(plan[0]["block_texts"][0], "Точка");
    const auto card = On(j["paper"]["Учетка"], "INSERT", nullptr);
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0]["insert"], json::array({7, 11, 0}));
    EXPECT_NEAR(card[0]["block_box"][1].get<double>(), 0, 1e-9);  // its bottom at the insertion point
    EXPECT_NEAR(card[0]["block_box"][3].get<double>(), 3.2 * 10, 1e-9);
    const auto texts = card[0]["block_texts"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Точка части"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "н8"), texts.end());
    // The tags of both sheets filled.
    for (const char* layout : {"План", "Учетка"}) {
        for (const auto& t : On(j["paper"][layout], "MTEXT", nullptr))
            EXPECT_EQ(t["plain"].get<std::string>().find("MASHTAB"), std::string::npos) << layout;
    }
}

// A user's template without "Учетка": the statement alone, and the session's remark after writing.
TEST_F(ParcelDrawingTest, TemplateWithoutASheet) {
    Parcel(MakeContour(Rect(0, 0, 10, 10), 5, S("ЗУ1")));
    Servis::settings().blnACadExcel = true;
    cad::CadApplication app;
    cad::CadDocument& doc = app.AddDocument(home.file(S("Cherteg.dxf")));
    doc.DeleteLayout(S("Учетка"));
    doc.dxf().Save(home.file(S("Cherteg.dxf")));
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("нет листа «Учетка»: таблица не добавлена"));
        ACad::MakeCherteg();
    }
    const json j = Drawing();
    EXPECT_EQ(j["layouts"], json::array({"Model", "План"}));
    EXPECT_EQ(On(j["paper"]["План"], "INSERT", nullptr).size(), 1u);
}

}  // namespace
