// Drawing of contours: fill colours and alphas by kind (pixel probes), holes, the active and the
// selected contour, the screen generalisation, markers of large contours, segment labels and
// point-label placement, and bad input that must draw without a crash.

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <limits>

#include "common/numbers.h"
#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "render/contour_draw.h"
#include "render/labels.h"
#include "render/polygons_draw.h"
#include "render_util.h"
#include "../model/polygon_builders.h"

using namespace render_test;
using model_test::MakeContour;
using model_test::Rect;

namespace {

class Contours : public ::testing::Test {
protected:
    void SetUp() override {
        PolAPI::ResetState();
        UseDejaVu();
    }
    void TearDown() override { PolAPI::ResetState(); }

    std::shared_ptr<tavPolygon> Add(const QList<std::pair<double, double>>& xy, qint32 kind, const QString& name) {
        auto p = MakeContour(xy, kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    // A sheet recorded by rec on a 200 x 200 image at 1:1000 with (100, 0) at the top-left.
    static QImage Sheet(Recorder& rec) {
        QImage img = MakeImage(200, 200);
        SetView(img, 1, 100, 0);
        PolAPI::state().blnCherteg = true;
        PolAPI::state().printView = &rec;
        return img;
    }
    // The contour's points on the sheet, placed on the screen first.
    static void DrawSheetPoints(QPainter& painter, tavPolygon& c) {
        PolAPI::ScreenPoints& sp = PolAPI::Screen(c);
        PolAPI::GeneralizationToScreen(c, sp);
        PolAPI::SetPts(c, sp, Servis::view().ViewWorldX0, Servis::view().ViewWorldY0);
        PolAPI::DrawTochki(painter, c, true);
    }
    // The project drawn on a transparent 400 x 400 image at 1:1000 with (100, 0) at the top-left.
    QImage DrawProject() {
        QImage img = MakeImage(400, 400, Qt::transparent);
        SetView(img, 1, 100, 0);
        QPainter painter(&img);
        PolAPI::DrawPolygons(painter, false, true, 0);
        return img;
    }
};

void ExpectColour(const QImage& img, QPoint at, QColor rgb, int alpha, const char* what) {
    const QColor got = img.pixelColor(at);
    EXPECT_NEAR(got.alpha(), alpha, 1) << what;
    if (alpha == 0) return;
    EXPECT_NEAR(got.red(), rgb.red(), 2) << what;
    EXPECT_NEAR(got.green(), rgb.green(), 2) << what;
    EXPECT_NEAR(got.blue(), rgb.blue(), 2) << what;
}

}  // namespace

TEST_F(Contours, FillColoursAndAlphasOnTheMap) {
    Servis::settings().koefTransparent = 7;
    Servis::settings().blnDrawCircle = false;
    auto parcel = Add(Rect(20, 10, 60, 60), 5, QStringLiteral("ЗУ1"));   // X 20..80, Y 10..70
    Add(Rect(40, 30, 20, 20), 30, QStringLiteral("Н1"));                   // a hole in it
    Servis::PolygonsSort();
    const QImage img = DrawProject();
    ExpectColour(img, PixelOf(70, 20), QColor(102, 255, 102), 237, "formed parcel");
    ExpectColour(img, PixelOf(50, 40), QColor(), 0, "hole shows the background");
    ExpectColour(img, PixelOf(10, 80), QColor(), 0, "outside");

    // The active contour with the fill switched off, and a selected contour.
    Servis::settings().blnZalivka = false;
    auto active = MakeContour(Rect(85, 75, 10, 10), 40);
    Servis::project().PolAc = active;
    const QImage img2 = DrawProject();
    ExpectColour(img2, PixelOf(90, 80), QColor(255, 0, 0), 51, "active contour");
    EXPECT_EQ(active->TipPod, 40);
    ExpectColour(img2, PixelOf(70, 20), QColor(), 0, "no fill when switched off");

    QImage img3 = MakeImage(400, 400, Qt::transparent);
    SetView(img3, 1, 100, 0);
    QPainter painter(&img3);
    PolAPI::DrawOnePolygon(painter, *parcel, true, false);
    painter.end();
    ExpectColour(img3, PixelOf(70, 20), QColor(255, 255, 0), 237, "selected contour");
}

TEST_F(Contours, SetColorByKind) {
    struct Case {
        qint32 kind;
        QString name;
        quint8 koef;
        qint32 colour;
        int alpha;
        qint16 hatch;
    };
    const Case cases[] = {
        {5, QStringLiteral("ЗУ1"), 7, 0x66FF66, 237, 0},
        {3, QStringLiteral("ЕЗ1"), 7, 0x33CC33, 237, 4},
        {20, QStringLiteral("50.12.1.5"), 30, 0xA55881, 102, 0},   // territorial zone
        {20, QStringLiteral("50.12.1.5"), 80, 0xA55881, 51, 0},
        {20, QStringLiteral("50:12:0101010"), 7, 0xCCCCCC, 237, 4},  // a cadastral block: hatched
        {68, QStringLiteral("П1"), 0, 0, 255, 4},
        {5, QStringLiteral("ЗУ1"), 150, 0x66FF66, 0, 0},              // held at 100
    };
    for (const Case& c : cases) {
        auto p = MakeContour(Rect(0, 0, 10, 10), c.kind, c.name);
        Servis::settings().koefTransparent = c.koef;
        qint16 hatch = 0;
        quint8 alpha = 255;
        EXPECT_EQ(PolAPI::SetColor(*p, false, hatch, alpha, false), c.colour) << c.kind << " " << c.name.toStdString();
        EXPECT_EQ(alpha, c.alpha) << c.kind << " " << c.name.toStdString() << " koef " << int(c.koef);
        EXPECT_EQ(hatch, c.hatch) << c.kind;
    }
    // On a sheet every contour is white.
    PolAPI::state().blnCherteg = true;
    auto p = MakeContour(Rect(0, 0, 10, 10), 5);
    qint16 hatch = 0;
    quint8 alpha = 255;
    EXPECT_EQ(PolAPI::SetColor(*p, true, hatch, alpha, false), 0xFFFFFF);
}

TEST_F(Contours, InnerContourOfAPartTakesItsGrandparentsColour) {
    Add(Rect(0, 0, 100, 100), 5, QStringLiteral("ЗУ1"));
    Add(Rect(20, 20, 40, 40), 50, QStringLiteral("ЧЗУ1"));
    auto inner = Add(Rect(30, 30, 10, 10), 65, QStringLiteral("Н1"));
    auto lone = Add(Rect(500, 500, 10, 10), 65, QStringLiteral("Н2"));
    Servis::PolygonsSort();
    ASSERT_TRUE(inner->Parent());
    qint16 hatch = 0;
    quint8 alpha = 255;
    EXPECT_EQ(PolAPI::SetColor(*inner, false, hatch, alpha, false), 0x66FF66);
    EXPECT_EQ(PolAPI::SetColor(*lone, false, hatch, alpha, false), Servis::settings().poleBackColor);
}

TEST_F(Contours, GeneralizationDropsOnlyTheInnerPointsOfOutsideRuns) {
    QImage img = MakeImage(200, 200);
    SetView(img, 1, 100, 0);  // the view shows X 47..100, Y 0..53 (world metres)
    struct Case {
        const char* what;
        QList<std::pair<double, double>> xy;
        QList<int> kept;  // 1-based
    };
    const QList<Case> cases = {
        {"wholly left of the view", {{90, -30}, {90, -10}, {60, -10}, {60, -30}}, {4}},
        {"straddling the left edge",
         {{90, 10}, {90, 20}, {80, -5}, {75, -10}, {70, -10}, {65, -5}, {60, 20}, {60, 10}},
         {1, 2, 3, 6, 7, 8}},
        {"wholly inside", {{90, 10}, {90, 20}, {80, 20}, {80, 10}}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto p = MakeContour(c.xy, 5);
        PolAPI::ScreenPoints sp;
        PolAPI::GeneralizationToScreen(*p, sp);
        PolAPI::SetPts(*p, sp, Servis::view().ViewWorldX0, Servis::view().ViewWorldY0);
        QList<int> kept;
        for (int i = 1; i <= c.xy.size(); ++i)
            if (!sp.blnSkipScreen[i]) kept.append(i);
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(sp.lngNewBound, c.kept.size()) << c.what;
        EXPECT_EQ(sp.ptsAll.size(), c.xy.size()) << c.what;
        if (c.kept.size() == c.xy.size()) {
            EXPECT_EQ(sp.ptsAll, sp.ptsNew) << c.what;
        }
    }
}

TEST_F(Contours, MarkersAndNamesOnlyUpTo2000KeptPoints) {
    auto& st = Servis::settings();
    st.lngColorCircle = 0xFF0000;  // blue markers
    st.blnZalivka = false;
    for (const auto& [n, markers] : {std::pair{2000, true}, std::pair{2001, false}}) {
        QList<std::pair<double, double>> ring;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            ring.append({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
        }
        auto p = MakeContour(ring, 5);
        QImage img = MakeImage(400, 400);
        SetView(img, 1, 100, 0);
        QPainter painter(&img);
        PolAPI::DrawOnePolygon(painter, *p, false, false);
        painter.end();
        int blue = 0, dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 80 && c.green() < 80) ++blue;
                if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
            }
        EXPECT_EQ(blue > 0, markers) << n;
        EXPECT_GT(dark, 0) << n << ": the outline is drawn either way";
    }
}

// On the screen a point's name starts beside its marker, not under it, in the map's font at its
// size in points.
TEST_F(Contours, PointNamesStandBesideTheirMarkersAtFullSize) {
    auto& st = Servis::settings();
    st.lngColorCircle = 0xFF0000;  // blue markers
    st.lngColorLine = 0xFFFFFF;    // an outline the white image does not show
    st.poleForeColor = 0;          // black names
    st.blnZalivka = false;
    st.blnDrawCircle = true;
    auto p = MakeContour({{90, 10}, {90, 60}, {40, 60}}, 5);
    p->objTochki->Item(1)->SetName(QStringLiteral("т2"));
    QImage img = MakeImage(400, 400);
    SetView(img, 1, 100, 0);
    PolAPI::state().lngTochkaRadius = 5;
    QPainter painter(&img);
    PolAPI::DrawOnePolygon(painter, *p, false, false);
    painter.end();
    const QPoint at = PixelOf(90, 10);
    const int r = PolAPI::state().lngTochkaRadius;
    // Dark pixels: the name's (the marker is blue, though its outline may be dark: below the
    // marker only the name can be dark).
    int left = img.width(), top = img.height(), bottom = -1;
    for (int y = at.y() - 2; y < at.y() + 40; ++y)
        for (int x = at.x() - r; x < at.x() + 60; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 90 || c.green() > 90 || c.blue() > 90) continue;
            if (y > at.y() + r) left = std::min(left, x);
            if (x > at.x() + r) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(bottom, 0) << "no name drawn";
    EXPECT_GT(left, at.x() + r) << "the name's first letter lies under the marker";
    // "т" is an x-height letter and "2" a digit: the digit is some 0,7 of the em high.
    EXPECT_GE(bottom - top + 1, PolAPI::FontCellPixels(0) * 6 / 10) << "the name is smaller than its font size";
}

// The settings dialog's text colour is the colour of the map's texts.
TEST_F(Contours, PointNamesTakeTheMapTextColour) {
    auto& st = Servis::settings();
    st.lngColorLine = 0xFFFFFF;
    st.blnZalivka = false;
    st.blnDrawCircle = false;
    for (const QColor want : {QColor(255, 0, 0), QColor(0, 128, 0)}) {
        SCOPED_TRACE(want.name().toStdString());
        st.poleForeColor = want.red() + want.green() * 256 + want.blue() * 65536;
        auto p = MakeContour({{90, 10}, {90, 60}, {40, 60}}, 5);
        p->objTochki->Item(1)->SetName(QStringLiteral("т2"));
        QImage img = MakeImage(200, 200);
        SetView(img, 1, 100, 0);
        QPainter painter(&img);
        PolAPI::DrawOnePolygon(painter, *p, false, false);
        painter.end();
        // Pixels tinted as the colour (its own channel well above the other two): the glyphs' edges
        // are blended with the white ground, black names have none.
        const bool red = want.red() > 0;
        int inColour = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                const int own = red ? c.red() : c.green(), other = std::max(red ? c.green() : c.red(), c.blue());
                inColour += own - other > 40;
            }
        EXPECT_GT(inColour, 10) << "the name is not drawn in the text colour";
    }
}

TEST_F(Contours, SegmentLabelsReadUprightAbove04Millimetre) {
    QImage img = MakeImage(400, 400);
    SetView(img, 0.1, 40, 0);  // 1:100, X 0..40 down the image
    Recorder rec;
    auto& s = PolAPI::state();
    s.blnCherteg = true;
    s.printView = &rec;
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 3);
    const double ppm = Servis::view().dblPixelsPerMMY;
    struct Case {
        double dir;
        double angle;
    };
    for (const Case& c : {Case{90, 0}, Case{270, 0}, Case{45, 45}, Case{225, 45}}) {
        tavTochka p1, p2;
        p1.X = 20;
        p1.Y = 20;
        p2.X = 20 + 10 * std::cos(c.dir * M_PI / 180);
        p2.Y = 20 + 10 * std::sin(c.dir * M_PI / 180);
        const QString text = QStringLiteral("10,00 ") + QString::number(c.dir);
        rec.items.clear();
        EXPECT_NEAR(PolAPI::DrawLineLabel(painter, &p1, &p2, 0, 0, 0, 0, text), c.angle, 1e-9) << c.dir;
        ASSERT_EQ(rec.items.size(), 1);
        const Registered& r = rec.items[0];
        EXPECT_NEAR(r.angle, c.angle, 1e-9) << c.dir;
        const QPoint mid = PixelOf(20 + 5 * std::cos(c.dir * M_PI / 180), 20 + 5 * std::sin(c.dir * M_PI / 180));
        QSize ext;
        {
            PolAPI::FontScope f(PolAPI::CreateRotatedFont(false, false, false, s.printSetting->StyleMain->FontHeightTochki), 0);
            ext = PolAPI::TextExtent(text);
        }
        if (c.angle == 0) {
            // Centred on the middle, the lower edge 0.4 mm above the segment.
            EXPECT_NEAR(r.x, mid.x() - ext.width() / 2.0, 1.5) << c.dir;
            EXPECT_NEAR(r.y + ext.height(), mid.y() - 0.4 * ppm, 1.5) << c.dir;
        } else {
            // The north-west side: the text's top-left corner lies up and left of the middle,
            // its lower edge 0.4 mm from the segment.
            const double u = M_SQRT1_2;
            const double along = -ext.width() / 2.0, across = 0.4 * ppm + ext.height();
            EXPECT_NEAR(r.x, mid.x() + along * u - across * u, 1.5) << c.dir;
            EXPECT_NEAR(r.y, mid.y() - along * u - across * u, 1.5) << c.dir;
        }
    }
    rec.items.clear();
    tavTochka a, b;
    b.X = 10;
    EXPECT_EQ(PolAPI::DrawLineLabel(painter, &a, &b, 0, 0, 0, 0, QString()), 0);
    EXPECT_TRUE(rec.items.isEmpty()) << "an empty label registers nothing";
    PolAPI::FreeGdip();
}

TEST_F(Contours, PointLabelsGoRightAt45AndLeftAt315) {
    QImage img = MakeImage(200, 200);
    SetView(img, 0.5, 100, 0);
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 0);
    // A square clockwise from the north-west corner: the bisectors of its corners.
    auto p = MakeContour({{60, 10}, {60, 30}, {40, 30}, {40, 10}}, 5);
    const qint32 r = PolAPI::state().lngTochkaRadius;
    const QSize ext = PolAPI::TextExtent(QStringLiteral("1"));
    for (qsizetype i = 1; i <= 4; ++i) {
        const double a = p->dirrVynos2(i, true);
        qint32 x = 100, y = 100;
        PolAPI::PlaceTochkaLabel(*p, i, QStringLiteral("1"), x, y);
        if (a == 45) {
            EXPECT_EQ(x, 100 + r) << "right at 45";
        } else if (a == 315) {
            EXPECT_EQ(x, 100 - ext.width() - r) << "left at 315";
        } else if (a == 135) {
            EXPECT_EQ(y, std::lrint(100 + r / 1.5)) << "below at 135";
        } else if (a == 225) {
            EXPECT_EQ(x, 100 - ext.width() - r) << "left at 225";
        } else {
            ADD_FAILURE() << "a corner bisector of " << a;
        }
    }
    PolAPI::FreeGdip();
}

TEST_F(Contours, BadInputDrawsWithoutACrash) {
    auto& pr = Servis::project();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Add({}, 5, QStringLiteral("пустой"));
    Add({{50, 50}}, 5, QStringLiteral("одна"));
    Add({{50, 50}, {60, 60}}, 5, QStringLiteral("две"));
    // The model refuses such coordinates; drawing must survive them all the same.
    auto withNan = Add({{50, 50}, {55, 60}, {60, 55}}, 5, QStringLiteral("NaN"));
    withNan->objTochki->Item(2)->X = nan;
    withNan->objTochki->Item(3)->Y = nan;
    auto circle = Add({{40, 40}}, 90, QStringLiteral("круг"));
    circle->r = 2;
    pr.bytProjectType = 1;
    pr.bytTipTP = 1;
    Servis::settings().lngColorLine = -2147483643;
    Servis::settings().koefTransparent = 150;
    Servis::settings().blnOboznOnScreen = true;
    Servis::PolygonsSort();
    pr.PolAc = MakeContour({{55, 55}}, 40);
    for (double scale : {0.001, 100000.0}) {
        QImage img = MakeImage(200, 200);
        SetView(img, scale, 100, 0);
        QPainter painter(&img);
        PolAPI::DrawPolygons(painter, false, true, 0);
        painter.end();
        EXPECT_FALSE(PolAPI::SessionOpen());
    }
    // An areal contour of two points is drawn as a line.
    QImage img = MakeImage(200, 200);
    SetView(img, 1, 100, 0);
    Servis::settings().lngColorLine = 0;
    QPainter painter(&img);
    auto two = MakeContour({{90, 10}, {50, 10}}, 5);
    PolAPI::DrawOnePolygon(painter, *two, false, false);
    painter.end();
    const QPoint mid = PixelOf(70, 10);
    EXPECT_LT(qGray(img.pixel(mid)), 100);
}

// A scheme's basis point on a sheet: the marker is asked to register the name without being
// given the point. It draws the symbol and registers and writes nothing for the name.
TEST_F(Contours, BasisPointOfASchemeWithoutAPointRegistersNothing) {
    Recorder rec;
    QImage img = Sheet(rec);
    auto& s = PolAPI::state();
    s.basisPointKind = [](const QString& name) { return name == QStringLiteral("1") ? 1 : 0; };
    auto scheme = MakeContour({{90, 10}, {90, 40}, {60, 40}}, 70, QStringLiteral("Схема"));
    for (auto& p : *scheme->objTochki) p->IsNew = false;
    Servis::project().bytProjectType = 2;
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 3);
    PolAPI::DrawTochka(painter, nullptr, PolAPI::kSymbolTriangle, 100, 100, true);
    DrawSheetPoints(painter, *scheme);
    PolAPI::FreeGdip();
    painter.end();
    for (const auto& r : rec.items) EXPECT_NE(r.kind, QStringLiteral("ishpunkt")) << r.text.toStdString();
    EXPECT_NE(rec.Find(QStringLiteral("tochka"), QStringLiteral("2")), nullptr) << "other scheme points register";
    // The triangle's red outline is drawn.
    const QPoint corner = PixelOf(90, 10);
    int red = 0;
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
            const QColor c = img.pixelColor(corner + QPoint(dx, dy));
            if (c.red() > 200 && c.green() < 80) ++red;
        }
    EXPECT_GT(red, 0);
}

// On a sheet a point already drawn by an earlier contour (the same rounded coordinates) is neither
// drawn nor named again, and every point of each contour drawn is registered once.
TEST_F(Contours, SheetPointSharedByTwoContoursIsNamedOnce) {
    Recorder rec;
    QImage img = Sheet(rec);
    auto& s = PolAPI::state();
    s.printSetting->IsTochkiName = true;
    s.printSetting->IsTochkiAuto = true;
    auto a = MakeContour({{90, 10}, {90, 40}, {60, 40}, {60, 10}}, 5, QStringLiteral("A"));
    auto b = MakeContour({{60, 40}, {60, 70}, {30, 70}, {30, 40}}, 5, QStringLiteral("B"));
    const char* names[2][4] = {{"1", "2", "3", "4"}, {"3", "5", "6", "7"}};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i) (k ? b : a)->objTochki->Item(i + 1)->SetName(QString::fromLatin1(names[k][i]));
    QPainter painter(&img);
    PolAPI::InitGdip(painter, 3);
    for (const auto& c : {a, b}) DrawSheetPoints(painter, *c);
    PolAPI::FreeGdip();
    painter.end();
    QStringList named;
    for (const auto& r : rec.items)
        if (r.kind == QStringLiteral("tochka")) named << r.text;
    named.sort();
    QStringList want;
    for (int i = 1; i <= 7; ++i) want << QString::fromUtf8("н") + QString::number(i);  // new points
    EXPECT_EQ(named, want);
    EXPECT_EQ(s.collTochkiDrawn.Count(), 7);
    for (const auto& c : {a, b})
        for (qsizetype i = 1; i <= 4; ++i)
            EXPECT_TRUE(s.collTochkiDrawn.Exists(c->tochkiXR[i], c->tochkiYR[i]));
}

// The signs the code lists show: the marker of each point kind and a side of each boundary kind,
// in the pens the sheets draw them with; other codes have none.
// The register holds a point as its coordinates' texts would: two coordinates are one exactly
// when the program writes them alike (15 significant digits, either zero "0", every NaN "NaN").
TEST_F(Contours, SheetPointRegisterTellsCoordinatesApartAsTheirTextsDo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double a, b;
    } pairs[] = {{1234.56, 1234.56},
                 {1234.56, 1234.5600000000002},     // beyond the 15th digit
                 {1234.56, 1234.56000000001},       // within it
                 {0.1 + 0.2, 0.3},
                 {0.0, -0.0},
                 {1e-5, 1.00000000000001e-5},
                 {1e-5, 1.0000000000000002e-5},
                 {-7.5, 7.5},
                 {nan, -nan},
                 {nan, 0.0},
                 {std::numeric_limits<double>::infinity(), 1e308},
                 {499999.995, 499999.99500000005}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(Servis::NumText(p.a).toStdString() + " / " + Servis::NumText(p.b).toStdString());
        const bool alike = Servis::NumText(p.a) == Servis::NumText(p.b);
        PolAPI::DrawnPoints drawn;
        ASSERT_TRUE(drawn.Add(p.a, 10));
        EXPECT_EQ(drawn.Exists(p.b, 10), alike);
        EXPECT_EQ(drawn.Exists(10, p.b), false);  // the other coordinate
        EXPECT_EQ(drawn.Add(p.b, 10), !alike);
        EXPECT_EQ(drawn.Count(), alike ? 1 : 2);
        PolAPI::DrawnPoints turned;
        turned.Add(10, p.a);
        EXPECT_EQ(turned.Exists(10, p.b), alike);
        drawn.Clear();  // the next pass's register: empty
        EXPECT_EQ(drawn.Count(), 0);
        EXPECT_FALSE(drawn.Exists(p.a, 10));
        EXPECT_TRUE(drawn.Add(p.a, 10));
    }
}

// A sheet of many points: the register holds them all as it grows, tells each apart, and a
// pass's emptying leaves none of them, round after round.
TEST_F(Contours, SheetPointRegisterHoldsManyPointsAndEmptiesWhole) {
    PolAPI::DrawnPoints drawn;
    const int n = 5000;
    const auto X = [](int i) { return 1000 + i * 0.01; };
    const auto Y = [](int i) { return 2000 - i * 0.03; };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int added = 0, again = 0, found = 0, stray = 0;
        for (int i = 0; i < n; ++i) added += drawn.Add(X(i), Y(i));
        for (int i = 0; i < n; ++i) {
            again += drawn.Add(X(i), Y(i));
            found += drawn.Exists(X(i), Y(i));
            stray += drawn.Exists(Y(i), X(i)) + drawn.Exists(X(i), Y(i + 1));
        }
        EXPECT_EQ(added, n);
        EXPECT_EQ(again, 0);
        EXPECT_EQ(found, n);
        EXPECT_EQ(stray, 0);  // the coordinates turned, or of two points
        EXPECT_EQ(drawn.Count(), n);
        drawn.Clear();
        EXPECT_EQ(drawn.Count(), 0);
        int left = 0;
        for (int i = 0; i < n; ++i) left += drawn.Exists(X(i), Y(i));
        EXPECT_EQ(left, 0);
    }
}

TEST_F(Contours, ConventionalSignsOfPointAndBoundaryKinds) {
    struct Case {
        qint32 code;
        QColor centre;
        bool dashed;
    };
    const QSize size(32, 16);
    for (const Case& c : {Case{1, Qt::black, false}, Case{2, Qt::white, false}, Case{3, Qt::red, false},
                          Case{4, Qt::black, false}, Case{5, Qt::red, true}, Case{6, Qt::black, true}}) {
        SCOPED_TRACE(c.code);
        const QImage sign = PolAPI::ConventionalSign(c.code, size);
        ASSERT_EQ(sign.size(), size);
        // The marker's middle; the side's first dash.
        ExpectColour(sign, c.code <= 2 ? QPoint(16, 8) : QPoint(4, 8), c.centre, 255, "the sign");
        if (c.code <= 2) continue;
        int gaps = 0;
        for (int x = 0; x < size.width(); ++x) gaps += sign.pixelColor(x, 8).alpha() == 0;
        EXPECT_EQ(gaps > 0, c.dashed);
    }
    EXPECT_TRUE(PolAPI::ConventionalSign(0, size).isNull());
    EXPECT_TRUE(PolAPI::ConventionalSign(7, size).isNull());
}
