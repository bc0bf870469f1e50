// What the drawing builders add through the session, as ezdxf reads it: images, dimensions,
// template blocks, the paper-size copies of callout sheets, and the coordinate tables.

#include <gtest/gtest.h>

#include <QImage>
#include <map>

#include "cad/cad_entities.h"
#include "cad/cad_session.h"
#include "cad/cad_table.h"
#include "cad/dxf/dxf_entities.h"
#include "cad_oracle.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "support/test_env.h"

using nlohmann::json;
using namespace cad_test;

namespace {

#define S QStringLiteral

class CadEntitiesTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    cad::CadApplication app;

    void SetUp() override { Servis::project() = Servis::Project(); }
    cad::CadDocument& Template(const QString& rel = S("Templates/Graphic/ChertegMP.dxf")) {
        return app.AddDocument(testing_support::SourceDir() + S("/data/") + rel);
    }
    json Written(cad::CadDocument& doc) {
        const QString path = home.file(S("out.dxf"));
        doc.dxf().Save(path);
        return CheckCleanDrawing(path);
    }
    static const json* First(const json& entities, const std::string& type) {
        for (const auto& e : entities) {
            if (e["type"] == type) return &e;
        }
        return nullptr;
    }
    static std::shared_ptr<tavPolygon> Contour(const QString& name, qint32 kind, std::vector<std::pair<double, double>> xy,
                                               int firstName = 1) {
        auto p = std::make_shared<tavPolygon>();
        p->Name = name;
        p->SetTipPod(kind);
        for (const auto& [x, y] : xy) p->AddTochka(QString::number(firstName++), x, y);
        p->KalkMaxMin(true);
        return p;
    }
};

TEST_F(CadEntitiesTest, ImagesAndDimensionsReadBackAsBuilt) {
    cad::CadDocument& doc = Template();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString png = home.file(S("Raster.png"));
    ASSERT_TRUE(picture.save(png));
    cad::AddRaster(doc, S("Rasters"), png, {100, 200}, 80);
    cad::DimSpec arrowed;
    arrowed.p1 = {0, 0};
    arrowed.p2 = {30, 0};
    arrowed.textPosition = {15, 5};
    cad::AddDimAligned(doc, S("Piket"), arrowed);
    cad::DimSpec bare = arrowed;
    bare.p2 = {-30, 0};  // drawn right to left: the text still reads upright
    bare.textPosition = {-15, 5};
    bare.arrowhead1 = bare.arrowhead2 = 19;
    bare.textOverride = S(" ");
    bare.suppressExt1 = true;
    cad::AddDimAligned(doc, S("Piket"), bare);

    const json j = Written(doc);
    const json* image = First(j["entities"], "IMAGE");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ((*image)["insert"], json::array({100.0, 200.0}));
    EXPECT_EQ((*image)["size"], json::array({40.0, 20.0}));
    EXPECT_DOUBLE_EQ((*image)["u"][0].get<double>() * 40, 80);  // 80 units wide
    EXPECT_EQ((*image)["file"], png.toStdString());
    EXPECT_EQ((*image)["layer"], "Rasters");
    std::vector<json> dims;
    for (const auto& e : j["entities"]) {
        if (e["type"] == "DIMENSION") dims.push_back(e);
    }
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_EQ(dims[0]["dimtype"].get<int>() & 7, 1);
    EXPECT_EQ(dims[0]["defpoint2"], json::array({0.0, 0.0}));
    EXPECT_EQ(dims[0]["defpoint3"], json::array({30.0, 0.0}));
    EXPECT_EQ(dims[0]["defpoint"], json::array({30.0, 5.0}));
    EXPECT_EQ(dims[0]["style"], "Вемора");
    const auto count = [](const json& d, const char* type) {
        return std::count(d["block_entities"].begin(), d["block_entities"].end(), type);
    };
    EXPECT_EQ(count(dims[0], "SOLID"), 2);
    EXPECT_EQ(count(dims[0], "LINE"), 3);
    EXPECT_EQ(count(dims[0], "TEXT"), 1);
    EXPECT_EQ(dims[0]["overrides"]["dimtxt"], 2.5);
    EXPECT_EQ(dims[1]["text"], " ");
    EXPECT_EQ(count(dims[1], "SOLID"), 0);
    EXPECT_EQ(count(dims[1], "LINE"), 2);  // one extension line suppressed
    EXPECT_EQ(count(dims[1], "TEXT"), 0);
    EXPECT_EQ(dims[1]["overrides"]["dimblk1"], "NONE");
    EXPECT_EQ(dims[1]["overrides"]["dimse1"], 1);
    EXPECT_NE(dims[0]["block"], dims[1]["block"]);
}

TEST_F(CadEntitiesTest, AMissingPointBlockIsSkippedWithARemark) {
    cad::CadDocument& doc = Template();
    EXPECT_FALSE(cad::AddBlockRef(app, doc, S("Vershina"), S("point"), {1, 1}, 0.5).isEmpty());
    EXPECT_TRUE(cad::AddBlockRef(app, doc, S("Vershina"), S("pointMMM"), {1, 1}, 0.5).isEmpty());
    EXPECT_TRUE(cad::AddBlockRef(app, doc, S("Vershina"), S("pointMMM"), {2, 2}, 0.5).isEmpty());
    EXPECT_EQ(app.Remarks(), QStringList{S("В шаблоне ChertegMP.dxf нет блока «pointMMM»")});
    const json j = Written(doc);
    ASSERT_EQ(j["entities"].size(), 1u);
    EXPECT_EQ(j["entities"][0]["scale"], json::array({0.5, 0.5}));
}

TEST_F(CadEntitiesTest, CalloutLabelsLieOnEverySheetThatShowsThem) {
    for (const bool callouts : {true, false}) {
        SCOPED_TRACE(callouts ? "callout sheets" : "none");
        Servis::project().blnVynoska = callouts;
        cad::CadDocument& doc = Template(S("Templates/Annotation/ChertegMP.dxf"));
        doc.CopyLayout(S("Чертеж"), S("План"));
        // The main sheet shows 2000..2400 x 1000..1400 at 1:2000; the callout 2090..2110 at 1:100; a
        // third sheet elsewhere.
        const auto frame = [&](const QString& layout, cad::Point centre, double factor) {
            const QByteArray vp = doc.DrawingViewport(layout);
            doc.ZoomCenter(vp, centre, factor * doc.ViewportOf(vp).height);
        };
        frame(S("Чертеж"), {2100, 1100}, 2);
        frame(S("Выноска"), {2100, 1100}, 0.1);
        frame(S("План"), {9000, 9000}, 1);
        dxf::TextSpec label;
        label.text = S("н1");
        label.x = 2101;
        label.y = 1102;
        label.height = 2.0;
        const qsizetype at = dxf::AddText(doc.dxf(), S("Text"), label);
        const auto copies = cad::AddAnnotative(doc, dxf::Document::Handle(doc.dxf().records()[size_t(at)]), {2101, 1102});
        dxf::AddLine(doc.dxf(), S("NewLine"), {2100, 1100, 0}, {2102, 1104, 0});
        const json j = Written(doc);
        const auto texts = [](const json& entities) {
            std::vector<json> out;
            for (const auto& e : entities) {
                if (e["type"] == "TEXT") out.push_back(e);
            }
            return out;
        };
        if (!callouts) {
            EXPECT_TRUE(copies.empty());
            ASSERT_EQ(texts(j["entities"]).size(), 1u);
            EXPECT_TRUE(texts(j["paper"]["Чертеж"]).empty());
            continue;
        }
        EXPECT_EQ(copies.size(), 2u);
        EXPECT_TRUE(texts(j["entities"]).empty());  // not in model space
        EXPECT_EQ(j["entities"].size(), 1u);        // the line stays
        EXPECT_TRUE(texts(j["paper"]["План"]).empty());
        for (const auto& [layout, factor] : {std::pair{"Чертеж", 2.0}, std::pair{"Выноска", 0.1}}) {
            SCOPED_TRACE(layout);
            const auto t = texts(j["paper"][layout]);
            ASSERT_EQ(t.size(), 1u);
            const cad::Viewport v = doc.ViewportOf(doc.DrawingViewport(QString::fromUtf8(layout)));
            EXPECT_EQ(t[0]["text"], "н1");
            EXPECT_EQ(t[0]["layer"], "Text");
            // Height 2.0 on the sheet, at the anchor's place seen through the sheet's viewport.
            const double k = 1 / factor;
            EXPECT_NEAR(t[0]["insert"][0].get<double>(), v.centre.x + 1 * k, 1e-9);
            EXPECT_NEAR(t[0]["insert"][1].get<double>(), v.centre.y + 2 * k, 1e-9);
        }
        for (const auto& [layout, entities] : j["paper"].items()) {
            for (const auto& e : texts(entities)) EXPECT_EQ(e.value("height", 2.0), 2.0) << layout;
        }
    }
}

// A table's texts stay within their cells, as a spreadsheet's wrapped and shrunk cells do: a
// heading wider than its cell wraps into the rows it spans, a title wider than the table is made
// smaller, a text that fits is left alone.
TEST_F(CadEntitiesTest, TableTextsStayInTheirCells) {
    cad::CadDocument& doc = Template();
    cad::GridTable t;
    t.columns = 2;
    t.cells = {{S("Схема расположения земельного участка на кадастровом плане территории"), S("")},
               {S("Обозначение характерных точек границ"), S("X")},
               {S(""), S("Y")},
               {S("н1"), S("6000,00")}};
    t.merges = {{1, 1, 1, 2}, {2, 1, 3, 1}};
    t.thin = t.outlines = {{1, 1, 4, 2}};
    t.widths = {50, 40};
    t.heights = {4, 4, 4, 4};
    t.textHeights = {2.5, 2.5, 2.5, 2.5};
    cad::InsertGridTable(doc, S("Чертеж"), S("0"), QString(), {20, 280}, false, t);
    const json j = Written(doc);
    const json* table = nullptr;
    for (const auto& e : j["paper"]["Чертеж"])
        if (e["type"] == "INSERT" && e["block"].get<std::string>().starts_with("*U")) table = &e;
    ASSERT_NE(table, nullptr);
    std::map<std::string, std::vector<json>> boxes;
    for (const auto& b : (*table)["text_boxes"]) boxes[b[4]].push_back(b);
    const auto within = [](const json& b, double x0, double x1, double y0, double y1) {
        return b[0].get<double>() >= x0 - 1e-6 && b[2].get<double>() <= x1 + 1e-6 && b[1].get<double>() >= y0 - 1e-6 &&
               b[3].get<double>() <= y1 + 1e-6;
    };
    // The heading: two lines in column 1 over rows 2 and 3, at its height.
    ASSERT_EQ(boxes["Обозначение характерных"].size(), 1u);
    ASSERT_EQ(boxes["точек границ"].size(), 1u);
    for (const char* line : {"Обозначение характерных", "точек границ"}) {
        const json& b = boxes[line][0];
        EXPECT_TRUE(within(b, 20, 70, 268, 276)) << b.dump();
        EXPECT_NEAR(b[3].get<double>() - b[1].get<double>(), 2.5, 1e-9) << line;
    }
    // The title: one line across the table, smaller.
    const json& title = boxes["Схема расположения земельного участка на кадастровом плане территории"].at(0);
    EXPECT_TRUE(within(title, 20, 110, 276, 280)) << title.dump();
    EXPECT_LT(title[3].get<double>() - title[1].get<double>(), 2.5);
    EXPECT_NEAR(boxes["6000,00"].at(0)[3].get<double>() - boxes["6000,00"].at(0)[1].get<double>(), 2.5, 1e-9);
}

TEST_F(CadEntitiesTest, CoordinateTablesByLayout) {
    cad::CadDocument& doc = Template();
    // A template's tag text on a sheet: 2.5 mm high, its top-left corner at 25, 70.
    const QByteArray tag = dxf::Document::Handle(
        doc.dxf().records()[size_t(dxf::AddMText(doc.dxf(), S("0"), {S("COORDINATES"), 25, 70, 2.5, 180, 1, {}}))]);
    doc.MoveToPaperSpace(tag, S("Чертеж"));
    ASSERT_EQ(doc.MTextString(tag), S("COORDINATES"));
    const double h = doc.EntityHeight(tag);

    // Layout 0: a triangle: header, designation, four point rows (the first point again).
    auto triangle = Contour(S("ЗУ1"), 5, {{1000.5, 2000}, {1010, 2000}, {1010, 2010.25}});
    tavCADtable t0;
    t0.SetVariable(doc, tag, 0);
    t0.AddPol(*triangle);
    ASSERT_EQ(t0.RowCount(), 6);
    EXPECT_EQ(t0.Cell(1, 2), S("Координата X"));
    EXPECT_TRUE(t0.IsMerged(2, 3));
    EXPECT_EQ(t0.Cell(3, 1), S("н1"));
    EXPECT_EQ(t0.Cell(3, 2), S("1000,50"));
    EXPECT_EQ(t0.Cell(5, 3), S("2010,25"));
    EXPECT_EQ(t0.Cell(6, 1), S("н1"));
    EXPECT_EQ(t0.ColumnWidths(), (std::vector<double>{6 * h, 12 * h, 12 * h}));

    // Layout 1: a square with an inner contour: nine rows under the header, then a merged empty
    // separator and the inner contour's rows.
    auto square = Contour(S("ЗУ2"), 5, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    auto hole = Contour(S("ЗУ2(в1)"), 30, {{2, 2}, {2, 4}, {4, 4}}, 11);
    hole->ToDoc = true;
    square->VnutrKonturs = std::make_shared<PolygonList>();
    square->VnutrKonturs->Add(hole, hole->Name);
    tavCADtable t1;
    t1.SetVariable(doc, tag, 1);
    t1.AddPol(*square);
    ASSERT_EQ(t1.RowCount(), 1 + 9 + 1 + 7);
    EXPECT_EQ(t1.Cell(2, 1), S("н1"));
    EXPECT_EQ(t1.Cell(3, 3), S("10,00"));  // the decimals of the rounding setting, as the text parts
    EXPECT_TRUE(t1.Cell(3, 2).contains(u'°'));
    EXPECT_EQ(t1.Cell(10, 1), S("н1"));
    EXPECT_TRUE(t1.IsMerged(11, 1) && t1.IsMerged(11, 3));
    EXPECT_EQ(t1.Cell(11, 1), QString());
    EXPECT_EQ(t1.Cell(12, 1), S("н11"));
    t1.TableFinish();

    // Layout 3: one formed parcel: its number is "-".
    Servis::project().collPolygonsObr->Add(triangle);
    tavCADtable t3;
    t3.SetVariable(doc, tag, 3);
    t3.AddPol(*triangle);
    ASSERT_EQ(t3.RowCount(), 5 + 4);
    EXPECT_EQ(t3.Cell(1, 1), S("Условный номер земельного участка: -"));
    EXPECT_EQ(t3.Cell(3, 2), S("Координаты, м"));
    EXPECT_EQ(t3.Cell(5, 3), S("3"));
    EXPECT_EQ(t3.ColumnWidths(), (std::vector<double>{60, 60, 60}));

    const QByteArray insert = t0.TableFinish();
    ASSERT_FALSE(insert.isEmpty());
    const json j = Written(doc);
    const json* ref = nullptr;
    for (const auto& e : j["paper"]["Чертеж"]) {
        if (e["handle"] == insert.toStdString()) ref = &e;
    }
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ((*ref)["layer"], "0");
    EXPECT_EQ((*ref)["insert"][0], doc.EntityInsertion(tag).x);
    EXPECT_EQ((*ref)["block"].get<std::string>().rfind("*U", 0), 0u);
}

}  // namespace
