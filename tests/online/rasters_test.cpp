// Georeferenced rasters: a MapInfo raster table places its image by the affine fit of its control
// points, the image is drawn under the view's transform (white made transparent when asked), and
// a table that cannot be placed is skipped with a status text while the others are kept.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "common/state.h"
#include "online/rasters.h"
#include "platform/codec.h"
#include "support/test_env.h"

using testing_support::TempHome;

namespace {

// The fixture's placement: a 1,000 x 800 image on a 100 x 80 m area turned by 30°, its pixel
// (0, 0) at X 2080, Y 1000 (x east, y north of the table).
Zadachi::XY Placed(double px, double py) {
    const double a = 30 * M_PI / 180;
    const double e = px * 0.1, s = py * 0.1;  // metres right and down the image
    return {2080 - e * std::sin(a) - s * std::cos(a), 1000 + e * std::cos(a) - s * std::sin(a)};
}

void WriteTab(const QString& path, const QString& image, const QList<QPointF>& pixels, const QString& coordSys,
              const std::function<Zadachi::XY(double, double)>& place = Placed) {
    QString text = QStringLiteral("!table\r\n!version 300\r\n!charset WindowsCyrillic\r\n\r\nDefinition Table\r\n");
    text += QStringLiteral("  File \"%1\"\r\n  Type \"RASTER\"\r\n").arg(image);
    int n = 0;
    for (const QPointF& p : pixels) {
        const Zadachi::XY w = place(p.x(), p.y());
        text += QStringLiteral("  (%1,%2) (%3,%4) Label \"Точка %5\",\r\n")
                    .arg(w.Y, 0, 'f', 3)
                    .arg(w.X, 0, 'f', 3)
                    .arg(p.x())
                    .arg(p.y())
                    .arg(++n);
    }
    text += QStringLiteral("  ") + coordSys + QStringLiteral("\r\n  Units \"m\"\r\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::toCp1251(text));
}

// White, with a red block over the pixels 100..299 x 100..299.
void WriteImage(const QString& path) {
    QImage image(1000, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(100, 100, 200, 200, Qt::red);
    ASSERT_TRUE(image.save(path));
}

const QList<QPointF> kCorners = {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}};
const QString kPlane = QStringLiteral("CoordSys NonEarth Units \"m\" Bounds (0, 0) (10000, 10000)");

// The view: 1:500 (k 0.5), the plane point (2100, 930) at the upper-left corner, 300 x 250 mm.
QImage DrawView(tavRasters& rasters) {
    auto& v = Servis::view();
    v.ViewScale = 0.5;
    v.ViewScreenX0 = v.ViewScreenY0 = 0;
    v.ViewWorldX0 = 2100;
    v.ViewWorldY0 = 930;
    v.dblPixelsPerMMX = v.dblPixelsPerMMY = 4;
    QImage view(1200, 1000, QImage::Format_RGB32);
    view.fill(Qt::blue);
    QPainter painter(&view);
    rasters.DrawRasters(painter, false, {}, {});
    return view;
}

QPoint ScreenOf(const Zadachi::XY& p) {
    const auto& v = Servis::view();
    return QPoint(int(std::floor((p.Y - v.ViewWorldY0) / v.ViewScale * v.dblPixelsPerMMX)),
                  int(std::floor((v.ViewWorldX0 - p.X) / v.ViewScale * v.dblPixelsPerMMY)));
}

}  // namespace

TEST(Rasters, ATablePlacesItsImageAndTheViewShowsIt) {
    TempHome home;
    const QString folder = home.file(QStringLiteral("rasters"));
    QDir().mkpath(folder);
    WriteImage(folder + QStringLiteral("/план.png"));
    WriteTab(folder + QStringLiteral("/план.TAB"), QStringLiteral("план.png"), kCorners, kPlane);
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        tavRasters rasters;
        rasters.LoadDir(folder, false, transparent, true);
        ASSERT_EQ(rasters.Items().size(), 1);
        const auto& r = rasters.Items().first();
        EXPECT_EQ(r.width, 1000);
        EXPECT_EQ(r.height, 800);
        const Zadachi::XY centre = tavRasters::PixelToPlane(r, 500, 400), expected = Placed(500, 400);
        EXPECT_LT(std::hypot(centre.X - expected.X, centre.Y - expected.Y), 0.001);

        const QImage view = DrawView(rasters);
        // Inside the red block, on white, and off the image.
        EXPECT_EQ(view.pixel(ScreenOf(Placed(200, 200))), qRgb(255, 0, 0));
        EXPECT_EQ(view.pixel(ScreenOf(Placed(700, 600))), transparent ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
        EXPECT_EQ(view.pixel(ScreenOf(Placed(-50, 400))), qRgb(0, 0, 255));
        EXPECT_EQ(view.pixel(ScreenOf(Placed(500, 850))), qRgb(0, 0, 255));
    }
}

TEST(Rasters, TablesThatCannotBePlacedAreSkippedWithAStatus) {
    TempHome home;
    const QString folder = home.file(QStringLiteral("rasters"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    WriteImage(folder + QStringLiteral("/a.png"));
    WriteTab(folder + QStringLiteral("/good.tab"), QStringLiteral("a.png"), kCorners, kPlane);
    WriteTab(folder + QStringLiteral("/two.tab"), QStringLiteral("a.png"), {{0, 0}, {1000, 800}}, kPlane);
    WriteTab(folder + QStringLiteral("/line.tab"), QStringLiteral("a.png"), {{0, 0}, {500, 400}, {1000, 800}}, kPlane);
    WriteTab(folder + QStringLiteral("/missing.tab"), QStringLiteral("нет.png"), kCorners, kPlane);
    WriteTab(folder + QStringLiteral("/gk.tab"), QStringLiteral("a.png"), kCorners,
             QStringLiteral("CoordSys Earth Projection 8, 1001, \"m\", 39, 0, 1, 7500000, 0"));
    WriteTab(folder + QStringLiteral("/sub/deep.tab"), QStringLiteral("../a.png"), kCorners, kPlane);
    // A table is read up to 1 MB: one of exactly that size is placed, one byte more is not read.
    for (const qint64 size : {qint64(1) << 20, (qint64(1) << 20) + 1}) {
        const QString tab = folder + QStringLiteral("/size%1.tab").arg(size);
        WriteTab(tab, QStringLiteral("a.png"), kCorners, kPlane);
        ASSERT_TRUE(QFile::resize(tab, size));  // sparse
    }
    QStringList status;
    Servis::startup().StatusTextSink = [&](const QString& t) { status << t; };
    tavRasters rasters;
    rasters.LoadDir(folder, false, false, false);
    Servis::startup().StatusTextSink = nullptr;
    QStringList placed;
    for (const auto& r : rasters.Items()) placed << QFileInfo(r.tabFile).fileName();
    placed.sort();
    EXPECT_EQ(placed, (QStringList{QStringLiteral("good.tab"), QStringLiteral("size1048576.tab")}));
    EXPECT_EQ(status.size(), 5) << status.join(u'\n').toStdString();
    for (const char* name : {"two.tab", "line.tab", "missing.tab", "gk.tab", "size1048577.tab"})
        EXPECT_EQ(status.filter(QStringLiteral("Растр пропущен: ") + QString::fromLatin1(name)).size(), 1) << name;
    EXPECT_EQ(status.filter(QStringLiteral("больше 1 МБ")).size(), 1);
    // With the subfolders the deeper table comes too; a new load replaces what was held.
    rasters.LoadDir(folder, true, false, false);
    EXPECT_EQ(rasters.Items().size(), 3);
}
