// The drawing rules: the drawing state's predicates and coordinates, the layers of entities, the
// point labels and their register.

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "../cad_oracle.h"
#include "cad/cad_document.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/layers.h"
#include "cad/drawings/point_labels.h"
#include "cad/dxf/dxf_entities.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "support/test_env.h"

using model_test::MakeContour;
using model_test::Rect;
using nlohmann::json;

namespace {

#define S QStringLiteral
using namespace drawing_test;
using ChertegMPcad::state;

class DrawingRulesTest : public DrawingTest {
protected:
    testing_support::TempHome home;
};

TEST_F(DrawingRulesTest, FullDesignationKindsAndWorldDrawings) {
    struct Case {
        quint8 kind;
        bool full;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, true},  {3, true},   {4, false},  {5, true},  {6, true},
                          {20, true}, {21, false}, {40, true}, {41, false}, {100, false}, {255, false}};
    for (const Case& c : cases) {
        state().bytChertegKind = c.kind;
        state().blnVynoska = false;
        EXPECT_EQ(ChertegMPcad::IsOboznFullKind(), c.full) << int(c.kind);
        EXPECT_EQ(ChertegMPcad::IsWorldDrawing(), c.full) << int(c.kind);
        state().blnVynoska = true;
        EXPECT_TRUE(ChertegMPcad::IsWorldDrawing()) << int(c.kind);
        EXPECT_FALSE(ChertegMPcad::IsOldZWCAD());
    }
    // The geodata table: kind 6 with blnACadExcel, whatever office suite is set.
    Servis::settings().intOffice = 2;
    state().bytChertegKind = 6;
    EXPECT_FALSE(ChertegMPcad::IsGeodataTablePasted());
    Servis::settings().blnACadExcel = true;
    EXPECT_TRUE(ChertegMPcad::IsGeodataTablePasted());
    state().bytChertegKind = 2;
    EXPECT_FALSE(ChertegMPcad::IsGeodataTablePasted());
}

TEST_F(DrawingRulesTest, NewDrawingTakesTheCollectionAndLeavesNothingOfTheLast) {
    Pr().blnVynoska = true;
    auto& d = tavCAD::drawing();
    d.dblChertegMinX = 6000000;
    d.dblChertegMinY = 2000000;
    d.lngChertegObjects = 4;
    state().collTochkiDrawn.Add(true, S("x"), 1, 2);
    ChertegMPcad::NewDrawing(2, 0.5);
    EXPECT_TRUE(state().collTochkiDrawn.isEmpty());
    EXPECT_EQ(state().collPolygonsCherteg, d.collPolygonsCherteg);
    EXPECT_EQ(state().lngPolygonsObjectCount, 4);
    EXPECT_TRUE(state().blnVynoska);
    EXPECT_EQ(Pr().bytDrawingKind, 2);

    // Paper coordinates from the minimum corner; large coordinates keep their centimetres.
    Pr().blnVynoska = false;
    ChertegMPcad::NewDrawing(0, 0.5);
    const cad::Point origin = ChertegMPcad::DrawingPoint(6000000, 2000000);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    const cad::Point p = ChertegMPcad::DrawingPoint(6000050.15, 2000010.07);
    EXPECT_NEAR(p.y, 100.30, 1e-6);
    EXPECT_NEAR(p.x, 20.14, 1e-6);
    // World metres: (Y, X).
    ChertegMPcad::NewDrawing(2, 0.5);
    const cad::Point w = ChertegMPcad::DrawingPoint(6000050.15, 2000010.07);
    EXPECT_EQ(w.x, 2000010.07);
    EXPECT_EQ(w.y, 6000050.15);
}

TEST_F(DrawingRulesTest, LineLayersByKindAndPosition) {
    struct Case {
        quint8 objectKind;  // bytTipTP of a technical plan
        quint8 works;       // bytCodeTypeTP
        qint32 kind;
        quint8 position;
        bool isNew;
        bool obozn2;
        const char* layer;
    };
    const Case cases[] = {
        // premises and parking places
        {4, 0, 34, 0, true, false, "NewLineMM"},
        {6, 1, 34, 0, true, false, "OldLineMM"},
        {4, 0, 58, 0, true, false, "NewLineCh"},
        {6, 0, 58, 0, false, false, "OldLineCh"},
        {4, 0, 40, 1, true, false, "0"},
        // a building: sub-objects by their second designation, positions 0, 1, 2, other
        {0, 0, 58, 0, true, false, "NewLineSub"},
        {0, 0, 58, 0, true, true, "OldLineSub"},
        {0, 0, 40, 0, true, false, "NewLine"},
        {0, 0, 40, 0, false, false, "OldLine"},
        {0, 0, 40, 1, true, false, "NewLineO"},
        {0, 0, 40, 2, false, false, "OldLineU"},
        {0, 0, 40, 3, true, false, ""},
    };
    Pr().bytProjectType = 1;
    for (const Case& c : cases) {
        Pr().bytTipTP = c.objectKind;
        Pr().bytCodeTypeTP = c.works;
        auto p = MakeContour(Rect(0, 0, 10, 10), c.kind, S("k"));
        p->Underground = c.position;
        p->IsObozn2 = c.obozn2;
        p->TochkiIsNew(c.isNew);
        EXPECT_EQ(ChertegMPcad::LineLayer(*p, 1), QString::fromLatin1(c.layer)) << c.layer;
    }
}

TEST_F(DrawingRulesTest, KindLayersOnFullDesignationDrawings) {
    auto doc = cad::CadDocument::Open(testing_support::SourceDir() + S("/data/Templates/Graphic/ChertegMP.dxf"));
    const auto entity = [&doc](const QString& layer) {
        const qsizetype i = dxf::AddLine(doc->dxf(), layer, {0, 0, 0}, {1, 1, 0});
        return dxf::Document::Handle(doc->dxf().records()[size_t(i)]);
    };
    struct Case {
        quint8 type;
        quint8 drawingKind;
        qint32 kind;
        QString name;
        QString account;
        QString chkn;
        QString expected;
    };
    const Case cases[] = {
        {0, 2, 0, S("50:01:0101010"), S("-"), {}, S("Kvartal")},
        {0, 2, 0, S("зона 50.01.1.5"), {}, {}, S("ZoneToGKNTerritorial")},
        {0, 2, 30, S("зона охраны"), {}, {}, S("ZoneToGKN")},
        {0, 2, 5, S("ЗУ1"), S("50.01.2.1"), {}, S("BoundToGKN")},
        {0, 2, 35, S("ОКС"), {}, S("50:01:0101010:12"), S("OldOKS")},
        {0, 0, 0, S("50:01:0101010"), {}, {}, S("0")},  // drawing kind 0: no kind layers
        {4, 2, 35, S("ОКС"), {}, S("50:01:0101010:12"), S("0")},  // complex works: no buildings
        {1, 2, 35, S("ОКС"), {}, S("50:01:0101010:12"), S("OldLine")},  // technical plan: back to its line
        // A technical plan's parcel: on the boundaries' layer with its account number only, as any
        // other project's parcel; without one it keeps its line.
        {1, 2, 5, S("50:01:0101010:7"), S("50.01.2.7"), {}, S("BoundToGKN")},
        {1, 2, 5, S("50:01:0101010:7"), {}, {}, S("0")},
        {0, 2, 5, S(":ЗУ1"), {}, {}, S("0")},  // a boundary plan's formed parcel keeps its line
    };
    for (const Case& c : cases) {
        Pr().bytProjectType = c.type;
        state().bytChertegKind = c.drawingKind;
        auto p = MakeContour(Rect(0, 0, 10, 10), c.kind, c.name);
        p->AccountNumber = c.account;
        p->ChKN = c.chkn;
        p->TochkiIsNew(false);
        const QByteArray h = entity(S("0"));
        ChertegMPcad::SetKindLayer(*doc, h, *p);
        EXPECT_EQ(doc->EntityLayer(h), c.expected) << c.name.toStdString() << " " << int(c.type);
    }
    // A new layer is coloured above 0 only; an existing layer keeps its colour; a name that differs
    // from a layer's only in letter case is that layer, not a second one.
    const QByteArray h = entity(S("0"));
    ChertegMPcad::SetLayer(*doc, h, S("Новый"), 5);
    ChertegMPcad::SetLayer(*doc, h, S("Серый"), -1);
    ChertegMPcad::SetLayer(*doc, h, S("Kvartal"), 5);
    ChertegMPcad::SetLayer(*doc, h, S("kvartal"), 4);
    EXPECT_EQ(doc->EntityLayer(h), S("Kvartal"));
    EXPECT_LT(doc->dxf().TableEntry("LAYER", S("kvartal")), 0);
    const QString path = home.file(S("layers.dxf"));
    doc->dxf().Save(path);
    const json j = cad_test::CheckCleanDrawing(path);
    EXPECT_EQ(j["layers"].value("Новый", -1), 5);
    EXPECT_EQ(j["layers"].value("Серый", -1), 7);
    EXPECT_EQ(j["layers"].value("Kvartal", -1), 3);
    int layers = 0;
    for (const auto& [name, colour] : j["layers"].items()) layers += QString::fromStdString(name).toLower() == S("kvartal");
    EXPECT_EQ(layers, 1);
}

TEST_F(DrawingRulesTest, PolylinesByKindAndSetting) {
    auto parcel = MakeContour(Rect(0, 0, 10, 10), 5, S("1"));
    auto neighbour = MakeContour(Rect(0, 0, 10, 10), 20, S("2"));
    auto points = MakeContour({{0, 0}}, 90, S("3"));
    struct Case {
        quint8 type;
        quint8 kind;
        bool setting;
        bool parcel;
    };
    const Case cases[] = {{0, 0, true, false}, {0, 3, false, true}, {0, 5, false, true}, {1, 4, false, true},
                          {0, 4, false, false}, {0, 2, false, false}, {0, 2, true, true}, {0, 6, true, true}};
    for (const Case& c : cases) {
        Pr().bytProjectType = c.type;
        state().bytChertegKind = c.kind;
        Servis::settings().blnPolyline = c.setting;
        EXPECT_EQ(ChertegMPcad::IsPolylineContour(*parcel), c.parcel) << int(c.kind);
        EXPECT_TRUE(ChertegMPcad::IsPolylineContour(*neighbour));
        EXPECT_FALSE(ChertegMPcad::IsPolylineContour(*points));
    }
}

TEST_F(DrawingRulesTest, RegisterMarksAPointOnce) {
    tavTochka a, b, c;
    a.SetName(S("7"));
    b.SetName(S("7"));
    c.SetName(S("8"));
    a.X = b.X = c.X = 100.004;
    a.Y = b.Y = c.Y = 200;
    Pr().bytProjectType = 0;
    EXPECT_FALSE(ChertegMPcad::IsTochkaDrawn(&a, {}));
    EXPECT_TRUE(ChertegMPcad::IsTochkaDrawn(&b, {}));
    EXPECT_FALSE(ChertegMPcad::IsTochkaDrawn(&c, {}));  // another name at the same place
    const QString key = state().collTochkiDrawn.Key(1);
    EXPECT_TRUE(ChertegMPcad::IsTochkaDrawn(nullptr, S(" ") + key + S(" ")));
    EXPECT_FALSE(ChertegMPcad::IsTochkaDrawn(nullptr, S("9\r1\r2")));
    EXPECT_EQ(state().collTochkiDrawn.Count(), 2);
    // A technical plan keys by the position alone.
    Pr().bytProjectType = 1;
    state() = ChertegMPcad::DrawingState();
    EXPECT_FALSE(ChertegMPcad::IsTochkaDrawn(&a, {}));
    EXPECT_TRUE(ChertegMPcad::IsTochkaDrawn(&c, {}));
}

// A point is registered under its name and its place as NumText writes the numbers, with the
// decimal separator of the session.
TEST_F(DrawingRulesTest, RegisterKeysAPointByItsNameAndNumText) {
    const QString before = Servis::startup().DecimalSeparator;
    Pr().bytProjectType = 0;
    for (const QString& separator : {S(","), S("."), QString()}) {
        Servis::startup().DecimalSeparator = separator;
        for (const auto& [x, y] : {std::pair{100.004, 200.0}, {-0.5, 1e-7}, {6000123.45, 1234567.891}}) {
            state() = ChertegMPcad::DrawingState();
            tavTochka t;
            t.SetName(S("н1"));
            t.X = x;
            t.Y = y;
            EXPECT_FALSE(ChertegMPcad::IsTochkaDrawn(&t, {}));
            const QString key = S("н1\r") + Servis::NumText(t.X2(0)) + u'\r' + Servis::NumText(t.Y2(0));
            EXPECT_EQ(state().collTochkiDrawn.Key(1), key) << separator.toStdString() << " " << x;
        }
    }
    Servis::startup().DecimalSeparator = before;
}

// The register tells points apart as their keys do: the name's letter case aside, the places as
// NumText writes them (nothing beyond its fifteen digits, nor zero's sign, counts); thousands of
// points, each registered once; and a key asked for after more points came.
TEST_F(DrawingRulesTest, RegisterTellsPointsApartAsTheirKeysDo) {
    ChertegMPcad::DrawnPoints r;
    struct Case {
        const char* name;
        double x, y;
        bool fresh;
    };
    const Case cases[] = {{"н1", 100.004, 200, true},         {"Н1", 100.004, 200, false},
                          {"A7", 1, 2, true},                 {"a7", 1, 2, false},
                          {"н1", 100.004 + 1e-13, 200, false}, {"н1", 100.004 + 1e-11, 200, true},
                          {"0", 0.0, 5, true},                {"0", -0.0, 5, false},
                          {"н1", 200, 100.004, true},         {"Ж", 1, 2, true},
                          {"ж", 1, 2, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Add(true, QString::fromUtf8(c.name), c.x, c.y), c.fresh) << c.name << " " << c.x;
    // By the place alone: apart from the named ones, one at a place whatever name it is given.
    EXPECT_TRUE(r.Add(false, S("н1"), 100.004, 200));
    EXPECT_FALSE(r.Add(false, S("н2"), 100.004, 200));
    const qsizetype before = r.Count();
    EXPECT_EQ(before, 7);
    EXPECT_TRUE(r.Contains(r.Key(1)));
    EXPECT_TRUE(r.Contains(r.Key(1).toUpper()));
    EXPECT_TRUE(r.Contains(r.Key(before)));
    for (int i = 0; i < 3000; ++i) EXPECT_TRUE(r.Add(true, QString::number(i % 7), i * 0.5, 1000 - i)) << i;
    for (int i = 0; i < 3000; ++i) EXPECT_FALSE(r.Add(true, QString::number(i % 7), i * 0.5, 1000 - i)) << i;
    EXPECT_EQ(r.Count(), before + 3000);
    EXPECT_TRUE(r.Contains(r.Key(r.Count())));
    EXPECT_FALSE(r.Contains(S("7\r1\r2")));
}

TEST_F(DrawingRulesTest, LabelSectorsAndPlacement) {
    struct Case {
        double W;
        quint8 alignment;
        double dY, dX;  // for d 3, u 0.5
    };
    const Case cases[] = {{0, 13, 2.5, 0},     {22.4, 13, 2.5, 0},  {22.5, 12, 1.5, 2}, {90, 9, 0, 3},
                          {135, 6, -2, 2},     {180, 7, -3, 0},     {225, 8, -2, -2},   {270, 11, 0, -3},
                          {337.4, 14, 1.5, -2}, {337.5, 13, 2.5, 0}, {359.9, 13, 2.5, 0}};
    for (const Case& c : cases) {
        double dY = 9, dX = 9;
        EXPECT_EQ(ChertegMPcad::LabelSector(c.W, 3, 0.5, dY, dX), c.alignment) << c.W;
        EXPECT_DOUBLE_EQ(dY, c.dY) << c.W;
        EXPECT_DOUBLE_EQ(dX, c.dX) << c.W;
    }
    // A point contour: bottom left at (2d/3 - u, 2d/3), u = h / 30; d is never doubled.
    auto points = MakeContour({{0, 0}}, 90, S("т"));
    double dY = 0, dX = 0, d = 0.75;
    quint8 alignment = 0;
    ChertegMPcad::LabelPlacement(*points, 1, 30, dY, dX, alignment, d);
    EXPECT_EQ(alignment, 12);
    EXPECT_DOUBLE_EQ(dY, 0.5 - 1);
    EXPECT_DOUBLE_EQ(dX, 0.5);
    EXPECT_EQ(d, 0.75);
    // The south-west corner of a square parcel drawn clockwise: its label goes outward, down-left.
    auto square = MakeContour(Rect(0, 0, 10, 10), 5, S("1"));
    ChertegMPcad::LabelPlacement(*square, 1, 30, dY, dX, alignment, d);
    EXPECT_EQ(alignment, 8);
    EXPECT_DOUBLE_EQ(dY, -0.5);
    EXPECT_DOUBLE_EQ(dX, -0.5);
    // With callout sheets the offsets are 0, the alignment stays.
    state().blnVynoska = true;
    ChertegMPcad::LabelPlacement(*square, 1, 30, dY, dX, alignment, d);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(dY, 0);
    EXPECT_EQ(dX, 0);
    EXPECT_THROW(ChertegMPcad::LabelPlacement(*square, 5, 30, dY, dX, alignment, d), std::exception);
}

TEST_F(DrawingRulesTest, BasisLabelsAndOmsNames) {
    Pr().objIshPunkty = std::make_shared<tavIshPunkty>();
    Pr().objIshPunkty->Import(S("15\tпп\t\t1\t2\t\t\t\r Кедр \tОМС 1\t\t3\t4\t\t\t"));
    const auto labels = ChertegMPcad::IshPunktLabels();
    EXPECT_EQ(labels.values(), (QList<QString>{S("пп15"), S("15пп"), S("пп.15"), S("пп 15"), S("омс1кедр"),
                                               S("кедромс1"), S("омс1.кедр"), S("омс1 кедр"), S("кедр")}));
    EXPECT_TRUE(ChertegMPcad::IsIshPunktLabel(labels, S("ПП15")));
    EXPECT_FALSE(ChertegMPcad::IsIshPunktLabel(labels, S("15")));
    Pr().objIshPunkty = std::make_shared<tavIshPunkty>();
    EXPECT_TRUE(ChertegMPcad::IshPunktLabels().isEmpty());

    for (const char* oms : {"ОМС1", "пп.о.м.с", "12омз", "О.М.З"}) EXPECT_TRUE(ChertegMPcad::IsOMSName(QString::fromUtf8(oms))) << oms;
    for (const char* plain : {"", "пп15", "ОМ С"}) EXPECT_FALSE(ChertegMPcad::IsOMSName(QString::fromUtf8(plain))) << plain;
}

TEST_F(DrawingRulesTest, PointLabelNamesTheOtherObjectsAtItsPosition) {
    auto a = MakeContour(Rect(0, 0, 10, 10), 40, S("A"));
    auto b = MakeContour({{0, 0}, {0, 10}, {-10, 10}, {-10, 0}}, 40, S("B"));
    a->objTochki->Item(1)->SetName(S("7"));
    b->objTochki->Item(1)->SetName(S("8"));
    state().collPolygonsCherteg->Add(a);
    state().collPolygonsCherteg->Add(b);
    state().lngPolygonsObjectCount = 2;
    a->TempNumberKontur = S("1");
    Pr().bytProjectType = 1;
    a->objTochki->Item(1)->IsNew = true;
    EXPECT_EQ(ChertegMPcad::PointLabel(*a, 1), S("7(8)"));
    // Only the objects' contours count.
    state().lngPolygonsObjectCount = 1;
    EXPECT_EQ(ChertegMPcad::PointLabel(*a, 1), S("7"));
    // Outside technical plans, or without a temporary number, the printed name alone.
    state().lngPolygonsObjectCount = 2;
    a->TempNumberKontur.clear();
    EXPECT_EQ(ChertegMPcad::PointLabel(*a, 1), S("7"));
    Pr().bytProjectType = 0;
    a->TempNumberKontur = S("1");
    EXPECT_EQ(ChertegMPcad::PointLabel(*a, 1), S("н7"));
}

}  // namespace
