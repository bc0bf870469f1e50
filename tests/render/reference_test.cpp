// Reference images of a small technical-plan project (a parcel with a hole, a building with a
// part, a line structure, a circle structure and a point, a neighbour whose designation is a
// cadastral block, the active contour) on the map at 1:1 with the centimetre grid, at 1:500
// and at 1:10 000, and one sheet composed in passes 1 to 3 with every label registered.

#include <gtest/gtest.h>

#include <QPainter>

#include "common/project_state.h"
#include "model/polygon.h"
#include "model/polygons_sort.h"
#include "render/polygons_draw.h"
#include "render_util.h"
#include "../model/polygon_builders.h"

using namespace render_test;
using model_test::MakeContour;
using model_test::Rect;

namespace {

class Reference : public ::testing::Test {
protected:
    void SetUp() override {
        PolAPI::ResetState();
        UseDejaVu();
        auto& pr = Servis::project();
        pr.bytProjectType = 1;
        pr.bytTipTP = 1;
        auto& st = Servis::settings();
        st.blnOboznOnScreen = true;
        st.poleFontSize = 8;
        Add(Rect(1000, 2000, 60, 80), 5, QStringLiteral("ЗУ1"));                 // X 1000..1060, Y 2000..2080
        Add(Rect(1040, 2010, 10, 15), 30, QStringLiteral("ЗУ1/Н1"));             // a hole
        Add(Rect(1010, 2040, 25, 30), 40, QStringLiteral("Здание1"));            // a building
        Add(Rect(1015, 2045, 8, 10), 58, QStringLiteral("Часть1"));              // its part
        Add({{1005, 2005}, {1030, 2025}, {1055, 2030}}, 82, QStringLiteral("Линия1"));
        auto circle = Add({{1020, 2020}}, 92, QStringLiteral("Круг1"));
        circle->r = 3;
        Add({{1050, 2070}}, 90, QStringLiteral("Точка1"));
        Add(Rect(1000, 2080, 60, 30), 20, QStringLiteral("50:12:0101010"));   // the neighbouring block
        Servis::PolygonsSort(true);
        pr.PolAc = MakeContour({{1062, 2082}, {1068, 2090}, {1062, 2095}}, 40);
    }
    void TearDown() override { PolAPI::ResetState(); }

    std::shared_ptr<tavPolygon> Add(const QList<std::pair<double, double>>& xy, qint32 kind, const QString& name) {
        auto p = MakeContour(xy, kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    // The map at the scale with the world point (X, Y) at the centre of a 320 x 240 image.
    QImage DrawMap(double scale, double X, double Y) {
        QImage img = MakeImage(320, 240);
        SetView(img, scale, X, Y);
        auto& v = Servis::view();
        v.ViewScreenX0 = v.ViewWidth / 2;
        v.ViewScreenY0 = v.ViewHeight / 2;
        PolAPI::state().lngTochkaRadius = std::lrint(0.4 * v.dblPixelsPerMMY);
        QPainter painter(&img);
        PolAPI::FillBackground(painter, img.width(), img.height(), Servis::settings().poleBackColor);
        PolAPI::DrawPolygons(painter, false, true, 0);
        return img;
    }
};

}  // namespace

TEST_F(Reference, MapAtThreeScales) {
    EXPECT_TRUE(MatchesReference(DrawMap(0.001, 1020.003, 2020.004), QStringLiteral("map_1_1")));
    EXPECT_TRUE(MatchesReference(DrawMap(0.5, 1030, 2050), QStringLiteral("map_1_500")));
    EXPECT_TRUE(MatchesReference(DrawMap(10, 1030, 2050), QStringLiteral("map_1_10000")));
    // The centimetre grid appears at 1:1 only, and not at 1:1.0000001.
    const QImage grid = DrawMap(0.001, 1020.003, 2020.004);
    const QImage none = DrawMap(0.0010000001, 1020.003, 2020.004);
    auto gridPixels = [](const QImage& img) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, 1) == qRgb(220, 220, 220)) ++n;
        return n;
    };
    EXPECT_GT(gridPixels(grid), 0);
    EXPECT_EQ(gridPixels(none), 0);
}

TEST_F(Reference, SheetInThreePassesRegistersItsLabels) {
    Recorder rec;
    auto& s = PolAPI::state();
    s.blnCherteg = true;
    s.printView = &rec;
    s.printSetting.IsTochkiAuto = true;
    s.printSetting.StyleMain.IsKontursFill = true;
    s.printSetting.StyleMain.ColorFill = 0xE0FFE0;
    s.printSetting.StyleMain.TransparencyFill = 255;
    for (const auto& p : Servis::project().collPolygons) s.sheetContours.Add(p);
    // The building's designation is dragged out of its contour.
    const QString building = Servis::project().collPolygons.Item(QStringLiteral("Здание1"))->OboznToCherteg();
    ASSERT_FALSE(building.isEmpty());
    rec.offsets.insert(building, QPoint(170, 0));

    QImage img = MakeImage(320, 240);
    SetView(img, 0.5, 1030, 2050);
    auto& v = Servis::view();
    v.ViewScreenX0 = v.ViewWidth / 2;
    v.ViewScreenY0 = v.ViewHeight / 2;
    s.lngTochkaRadius = std::lrint(0.4 * v.dblPixelsPerMMY);
    QPainter painter(&img);
    for (qint32 pass = 1; pass <= 3; ++pass) PolAPI::DrawPolygons(painter, true, false, pass);
    painter.end();
    EXPECT_TRUE(MatchesReference(img, QStringLiteral("sheet_passes")));

    const Registered* obozn = rec.Find(QStringLiteral("obozn"), building);
    ASSERT_NE(obozn, nullptr);
    EXPECT_GT(obozn->x, PixelOf(1030, 2070).x()) << "moved by its stored offset";
    int tochki = 0;
    for (const auto& r : rec.items)
        if (r.kind == QStringLiteral("tochka")) ++tochki;
    EXPECT_GT(tochki, 0);
    // The leader line runs from the moved text towards the building's label point.
    const QPoint label = PixelOf(1022.5, 2055);
    const QPoint textAt(obozn->x, obozn->y);
    const QPoint mid = (label + textAt) / 2;
    int dark = 0;
    for (int dy = -6; dy <= 6; ++dy)
        if (qGray(img.pixel(mid.x(), mid.y() + dy)) < 100) ++dark;
    EXPECT_GT(dark, 0);
    for (const auto& r : rec.items)
        std::printf("%s %s %d %d %.1f\n", r.kind.toUtf8().constData(), r.text.toUtf8().constData(), r.x, r.y, r.angle);
}
