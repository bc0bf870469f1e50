// The web basemap against a fake tile server on 127.0.0.1: the zoom of a scale, the tiles of a
// view (the standard XYZ numbering), the cache and what is drawn where, a failed tile, the manual
// shift and a turned grid; the downloader's limits, retries, age check and events.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/services/tiles.h"
#include "online/download.h"
#include "online/tile_images.h"
#include "online/wms.h"
#include "render/raster.h"
#include "settings/global/wms_setting.h"
#include "support/allocated_bytes.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::Answered;
using testing_support::FakeAnswer;
using testing_support::FakeHttpServer;
using testing_support::SeenRequest;
using testing_support::TempHome;

namespace {

using Tile = std::tuple<int, long long, long long>;  // z, x, y

// A tile whose red names it and whose green and blue are its pixel's column and row.
int TileRed(long long x, long long y) { return int((x * 7 + y * 13) % 150) + 60; }

std::string TilePng(long long x, long long y) {
    QImage image(256, 256, QImage::Format_RGB32);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) image.setPixel(c, r, qRgb(TileRed(x, y), c, r));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::optional<Tile> TileOfPath(const std::string& path) {
    int z = 0;
    long long x = 0, y = 0;
    if (std::sscanf(path.c_str(), "/%d/%lld/%lld.png", &z, &x, &y) != 3) return std::nullopt;
    return Tile{z, x, y};
}

// The standard XYZ numbering of a WGS-84 point at a zoom, with the fraction within the tile.
struct TilePlace {
    long long x, y;
    double fx, fy;
};
TilePlace Xyz(double lat, double lon, int z) {
    const double n = std::pow(2.0, z);
    const double phi = lat * M_PI / 180;
    const double tx = (lon + 180) / 360 * n;
    const double ty = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * n;
    return {(long long)std::floor(tx), (long long)std::floor(ty), tx - std::floor(tx), ty - std::floor(ty)};
}

// A plane point's WGS-84 latitude and longitude.
std::pair<double, double> Wgs(double X, double Y) {
    tavCoordinatesConvert::LocalToWGS(X, Y);
    return {X, Y};
}

// The view: 1:1000 (k 1 m per mm), 100 x 80 mm at 96 dpi, its upper-left corner at the plane
// point (top, left) of a transverse Mercator of WGS-84 with the central meridian lon0.
struct Basemap {
    TempHome home;
    FakeHttpServer server;
    tavWMSsetting source;
    tavDownload downloader;
    explicit Basemap(double lon0, double top = 6183000, double left = 500000) {
        tavCoordinatesConvert::ResetState();
        tavCoordinatesConvert::SetParams(6378137, 298.257223563, 6378137, 298.257223563, 0, 0, 0, 0, 0, 0, 0, 0, 500000,
                                         1, 0, lon0, 0, 0, 0, 0, 0, 0);
        auto& v = Servis::view();
        v.ViewScale = 1;
        v.ViewScreenX0 = 0;
        v.ViewScreenY0 = 0;
        v.ViewWorldX0 = top;
        v.ViewWorldY0 = left;
        v.ViewWidth = 100;
        v.ViewHeight = 80;
        v.dblPixelsPerMMX = v.dblPixelsPerMMY = 96 / 25.4;
        v.dblTileAngle = 0;
        Servis::settings().strCacheDir = home.path() + QStringLiteral("/cache/");
        Servis::settings().bytDownloadPKKtype = 0;
        Servis::startup().lngDownloadPending = 0;
        Servis::project().objTiles = std::make_shared<tavTiles>();
        source.Name = QStringLiteral("Фейк");
        source.Connection = server.Base() + QStringLiteral("/{Z}/{X}/{Y}.png");
        server.AnswerBy([](const SeenRequest& r) {
            const auto t = TileOfPath(r.path);
            return t ? Answered(200, TilePng(std::get<1>(*t), std::get<2>(*t)), "image/png") : Answered(404, "");
        });
    }
    int Width() const { return int(std::lround(100 * 96 / 25.4)); }
    int Height() const { return int(std::lround(80 * 96 / 25.4)); }
    QImage Layer() const {
        QImage image(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    // One pass of the drawer; with download, waits until the downloader is done.
    QImage Draw(bool download) {
        tavWMS wms;
        wms.SetDownLoad(&downloader);
        Zadachi::XY c1, c2;
        EXPECT_TRUE(wms.GetLimits(false, c1, c2));
        QImage layer = Layer();
        qint32 errors = 0;
        EXPECT_TRUE(wms.GetPNGfromPoleOSM(layer, source, errors, download, true, false));
        if (download && downloader.CurrentCount() > 0) {
            QEventLoop loop;
            QObject::connect(&downloader, &tavDownload::FinishedAll, &loop, &QEventLoop::quit);
            // Waited for however long it takes: the test's own time-out ends a wait that never does.
            loop.exec();
        }
        return layer;
    }
    std::multiset<Tile> Asked() {
        std::multiset<Tile> tiles;
        for (const auto& r : server.Requests())
            if (const auto t = TileOfPath(r.path)) tiles.insert(*t);
        return tiles;
    }
    QString CacheFolder() const {
        return Servis::settings().strCacheDir + QStringLiteral("Tiles/") + tavWMS::CacheKey(source.Connection) + u'/';
    }
    // The tiles the view's corners moved back by a shift span by the standard formula, widened
    // by margin.
    std::multiset<Tile> Expected(int z, int margin = 0, double moveX = 0, double moveY = 0) {
        const auto& v = Servis::view();
        const auto [lat1, lon1] = Wgs(v.ViewWorldX0 - moveX, v.ViewWorldY0 - moveY);
        const auto [lat2, lon2] = Wgs(v.ViewWorldX0 - 80 - moveX, v.ViewWorldY0 + 100 - moveY);
        const TilePlace a = Xyz(lat1, lon1, z), b = Xyz(lat2, lon2, z);
        std::multiset<Tile> tiles;
        for (long long y = a.y - margin; y <= b.y + margin; ++y)
            for (long long x = a.x - margin; x <= b.x + margin; ++x) tiles.insert({z, x, y});
        return tiles;
    }
};

// Whether the layer's pixel shows the tile's picture of the plane point (X, Y): its tile's red,
// and green and blue within a few tile pixels of the point's place in that tile.
::testing::AssertionResult ShowsPlace(const QImage& image, QPoint pixel, double X, double Y, int z) {
    const auto [lat, lon] = Wgs(X, Y);
    const TilePlace t = Xyz(lat, lon, z);
    const QRgb c = image.pixel(pixel);
    const int red = TileRed(t.x, t.y), green = int(t.fx * 256), blue = int(t.fy * 256);
    if (qAlpha(c) == 255 && std::abs(qRed(c) - red) <= 1 && std::abs(qGreen(c) - green) <= 4 &&
        std::abs(qBlue(c) - blue) <= 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << pixel.x() << ", " << pixel.y() << ") is " << qAlpha(c) << "/"
                                         << qRed(c) << "," << qGreen(c) << "," << qBlue(c) << ", expected " << red << ","
                                         << green << "," << blue;
}

// The plane point of a layer pixel's centre.
std::pair<double, double> PlaneOf(QPointF px) {
    const auto& v = Servis::view();
    return {v.ViewWorldX0 - px.y() / v.dblPixelsPerMMY * v.ViewScale, v.ViewWorldY0 + px.x() / v.dblPixelsPerMMX * v.ViewScale};
}

}  // namespace

TEST(Basemap, ZoomOfAScale) {
    tavWMSsetting capped;
    capped.ZoomMax = QStringLiteral("17");
    const struct {
        double k;
        const tavWMSsetting* source;
        int zoom;
    } cases[] = {{1, nullptr, 19}, {0.5, nullptr, 19}, {100001, nullptr, 2}, {500, nullptr, 10},
                 {2000, nullptr, 8}, {1, &capped, 17}, {2000, &capped, 8}};
    for (const auto& c : cases) EXPECT_EQ(tavWMS::GetZoom(c.k, c.source), c.zoom) << c.k;
}

TEST(Basemap, TheViewsTilesAreAskedOnceCachedAndDrawnInPlace) {
    Basemap b(37.0);
    const QImage first = b.Draw(true);
    EXPECT_EQ(Servis::startup().lngDownloadPending, 1);
    // Each tile of the standard numbering asked once, cached under z/x/y.
    const std::multiset<Tile> expected = b.Expected(19);
    EXPECT_EQ(b.Asked(), expected);
    for (const auto& [z, x, y] : expected)
        EXPECT_TRUE(QFile::exists(b.CacheFolder() + QStringLiteral("%1/%2/%3.png").arg(z).arg(x).arg(y)));
    // The next pass draws from the cache, asking nothing.
    const QImage layer = b.Draw(false);
    EXPECT_EQ(b.Asked().size(), expected.size());
    for (const QPoint p : {QPoint(b.Width() / 2, b.Height() / 2), QPoint(20, 20), QPoint(b.Width() - 20, b.Height() - 30)}) {
        const auto [X, Y] = PlaneOf(QPointF(p) + QPointF(0.5, 0.5));
        EXPECT_TRUE(ShowsPlace(layer, p, X, Y, 19));
    }
}

TEST(Basemap, OnlyAComplete200TileIsCachedAndDrawn) {
    FakeAnswer cut = Answered(200, TilePng(0, 0), "image/png");
    cut.cutAt = 100;
    const struct {
        const char* what;
        FakeAnswer answer;
    } cases[] = {{"404", Answered(404, "<html>нет</html>", "text/html")},
                 {"error page", Answered(500, "oops", "text/html")},
                 {"cut body", cut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Basemap b(37.0);
        const auto& v = Servis::view();
        const auto [lat, lon] = Wgs(v.ViewWorldX0 - 40, v.ViewWorldY0 + 50);
        const TilePlace centre = Xyz(lat, lon, 19);
        const std::string bad = "/19/" + std::to_string(centre.x) + "/" + std::to_string(centre.y) + ".png";
        const FakeAnswer answer = c.answer;
        b.server.AnswerBy([bad, answer](const SeenRequest& r) {
            if (r.path == bad) return answer;
            const auto t = TileOfPath(r.path);
            return Answered(200, TilePng(std::get<1>(*t), std::get<2>(*t)), "image/png");
        });
        QSignalSpy failed(&b.downloader, &tavDownload::Failed);
        b.Draw(true);
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0][1].toInt(), 2);
        EXPECT_FALSE(QFile::exists(b.CacheFolder() + QString::fromStdString(bad.substr(1))));
        const QImage layer = b.Draw(false);
        EXPECT_EQ(qAlpha(layer.pixel(b.Width() / 2, b.Height() / 2)), 0);
    }
}

TEST(Basemap, ACachedFileThatIsNoImageIsDeletedAndFetchedAgain) {
    Basemap b(37.0);
    b.Draw(true);
    const auto& v = Servis::view();
    const auto [lat, lon] = Wgs(v.ViewWorldX0 - 40, v.ViewWorldY0 + 50);
    const TilePlace centre = Xyz(lat, lon, 19);
    const QString file = b.CacheFolder() + QStringLiteral("19/%1/%2.png").arg(centre.x).arg(centre.y);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html>not a tile</html>");
    f.close();
    const QImage layer = b.Draw(false);
    EXPECT_EQ(qAlpha(layer.pixel(b.Width() / 2, b.Height() / 2)), 0);
    EXPECT_FALSE(QFile::exists(file));
    const size_t before = b.Asked().size();
    b.Draw(true);
    EXPECT_EQ(b.Asked().size(), before + 1);
    EXPECT_TRUE(QFile::exists(file));
}

// Decoded tiles are kept between drawings, but never past a change of their file.
TEST(Basemap, AKeptTileIsDrawnAgainUntilItsFileChanges) {
    Basemap b(37.0);
    b.Draw(true);
    const QPoint centre(b.Width() / 2, b.Height() / 2);
    const auto [X, Y] = PlaneOf(QPointF(centre) + QPointF(0.5, 0.5));
    const auto [lat, lon] = Wgs(X, Y);
    const TilePlace t = Xyz(lat, lon, 19);
    b.Draw(false);
    EXPECT_TRUE(ShowsPlace(b.Draw(false), centre, X, Y, 19));
    // The tile rewritten in place (same file) with another tile's picture: that picture is drawn.
    const QString file = b.CacheFolder() + QStringLiteral("19/%1/%2.png").arg(t.x).arg(t.y);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(TilePng(t.x + 1, t.y)));
    f.close();
    EXPECT_EQ(qRed(b.Draw(false).pixel(centre)), TileRed(t.x + 1, t.y));
    // Gone from the disk: gone from the map.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(qAlpha(b.Draw(false).pixel(centre)), 0);
}

// A tile far larger than a tile is decoded at the largest side it may have, not at its own size;
// the images of one drawing stay within the budget, the files past it left on the disk.
TEST(Basemap, AnOversizedTileIsDecodedSmallAndADrawingKeepsWithinItsBudget) {
    online::ForgetLayerImages();
    TempHome home;
    const auto png = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    const QString big = home.file(QStringLiteral("big.png"));
    testing_support::WriteBytes(big, png(QSize(3000, 2000)));
    const QImage tile = online::LayerImage(big, 512);
    EXPECT_EQ(tile.size(), QSize(512, 341));
    EXPECT_EQ(qBlue(tile.pixel(100, 100)), 200);

    const QByteArray image = png(QSize(1024, 1024));
    QStringList files;
    for (int i = 0; i < 48; ++i) {
        files << home.file(QStringLiteral("t%1.png").arg(i));
        testing_support::WriteBytes(files.last(), image);
    }
    online::ForgetLayerImages();
    const QList<QImage> decoded = online::LayerImages(files, 1024);
    qint64 bytes = 0;
    int drawn = 0;
    for (const QImage& d : decoded) {
        bytes += d.sizeInBytes();
        drawn += d.isNull() ? 0 : 1;
    }
    EXPECT_LE(bytes, online::kLayerImagesBytes);
    EXPECT_GE(drawn, 30);
    for (const QString& f : files) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();

    // The next drawing counts the images it finds held in memory: with more files it still keeps
    // within the budget.
    for (int i = 48; i < 64; ++i) {
        files << home.file(QStringLiteral("t%1.png").arg(i));
        testing_support::WriteBytes(files.last(), image);
    }
    bytes = 0;
    for (const QImage& d : online::LayerImages(files, 1024)) bytes += d.sizeInBytes();
    EXPECT_LE(bytes, online::kLayerImagesBytes);
    online::ForgetLayerImages();
}

// A GIF of one colour, as an encoder writes it: the LZW codes of ever longer runs of index 0, the
// table cleared before the codes outgrow 9 bits.
QByteArray UniformGif(int width, int height) {
    const auto le16 = [](int v) {
        QByteArray b;
        b += char(v & 0xFF);
        b += char(v >> 8 & 0xFF);
        return b;
    };
    QByteArray gif = "GIF89a" + le16(width) + le16(height) + char(0xF7) + char(0) + char(0);
    QByteArray palette(768, '\0');
    palette[0] = char(10), palette[1] = char(120), palette[2] = char(200);
    gif += palette;
    gif += char(0x2C) + le16(0) + le16(0) + le16(width) + le16(height) + char(0) + char(8);
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8) data += char(bits & 0xFF);
    };
    qint64 left = qint64(width) * height;
    while (left > 0) {
        put(256);  // clear
        for (int run = 1; run <= 200 && left > 0; ++run) {
            const int take = int(std::min<qint64>(run, left));
            put(take == 1 ? 0 : 256 + take);
            left -= take;
        }
    }
    put(257);
    if (count > 0) data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size()) + block;
    }
    return gif + char(0) + char(0x3B);
}

// A format Qt decodes whole before scaling it (GIF here, BMP alike) is decoded within the budget:
// tiles of 3,000 px a side (36 MB each decoded) are decoded a few at a time, never more at once
// than what the results leave of the budget holds (the memory sampled while they decode), and
// every one is drawn at its size; small results leave room for several decodings at once, large
// ones for one, and the tile whose result would leave none is left undecoded. A tile whose whole
// picture passes the budget is left undecoded, its file kept. No decoding ever waits for room while
// none is under way to give it back (the decodings say so themselves: a stall is counted, not waited).
TEST(Basemap, GifTilesAreDecodedWithinTheBudgetAndOnePastItIsLeftUndecoded) {
    online::ForgetLayerImages();
    TempHome home;
    const QByteArray gif = UniformGif(3000, 3000);
    const struct {
        int files;
        int side;     // the largest side asked
        int decoded;  // the first so many are decoded, the rest left
    } cases[] = {
        {16, 256, 16},
        // 31 results of 4 MB leave room for one decoding; a 32nd result would leave none.
        {32, 1024, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        online::ForgetLayerImages();
        QStringList files;
        for (int i = 0; i < c.files; ++i) {
            files << home.file(QStringLiteral("g%1.gif").arg(i));
            testing_support::WriteBytes(files.last(), gif);
        }
        std::optional<QList<QImage>> tiles;
        const int stalls = online::LayerImageStalls();
        const std::size_t peak = testing_support::PeakAllocatedDuring([&] { tiles = online::LayerImages(files, c.side); });
        ASSERT_EQ(online::LayerImageStalls(), stalls) << "a decoding waited for room while none was under way";
        ASSERT_EQ(tiles->size(), files.size());
        for (int i = 0; i < c.files; ++i) {
            const QImage& tile = (*tiles)[i];
            if (i >= c.decoded) {
                EXPECT_TRUE(tile.isNull()) << i;
                EXPECT_TRUE(QFile::exists(files[i])) << i;
                continue;
            }
            ASSERT_EQ(tile.size(), QSize(c.side, c.side)) << i;
            EXPECT_EQ(tile.pixel(100, 100), qRgb(10, 120, 200));
        }
        EXPECT_LE(qint64(peak), online::kLayerImagesBytes + (8 << 20)) << "peak " << (peak >> 20) << " MB";
        tiles.reset();
    }

    // 6,600 px a side: 174 MB decoded whole.
    online::ForgetLayerImages();
    const QString big = home.file(QStringLiteral("big.gif"));
    testing_support::WriteBytes(big, UniformGif(6600, 6600));
    const int stalls = online::LayerImageStalls();
    const QImage image = online::LayerImage(big, 256);
    EXPECT_EQ(online::LayerImageStalls(), stalls) << "its decoding waited for room while none was under way";
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(QFile::exists(big));
    online::ForgetLayerImages();
}

// A cache that takes no file (here a full disk, in the test's own process): each tile is asked once, the
// user is told once, and the map is drawn from memory.
TEST(Basemap, AFullCacheAsksEachTileOnceSaysSoOnceAndDrawsFromMemory) {
    if (testing_support::RanInAProcessOfItsOwn()) return;
    online::ForgetLayerImages();
    Basemap b(37.0);
    const QByteArray answer = testing_support::InChildWithWriteLimit(64, [&] {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("не сохраняются в папку кэша"));
        b.Draw(true);
        QStringList files;
        for (const auto& [z, x, y] : b.Expected(19))
            files << b.CacheFolder() + QStringLiteral("%1/%2/%3.png").arg(z).arg(x).arg(y);
        int held = 0;
        for (const QImage& image : online::LayerImages(files, 512)) held += image.isNull() ? 0 : 1;
        QByteArray out = "pending " + QByteArray::number(ui->pending()) + "\n";
        out += held == files.size() ? "held\n" : "held " + QByteArray::number(held) + " of " + QByteArray::number(files.size()) + "\n";
        out += QDirIterator(b.CacheFolder(), QDir::Files, QDirIterator::Subdirectories).hasNext() ? "files\n" : "no files\n";
        return out;
    });
    EXPECT_EQ(answer, QByteArray("pending 0\nheld\nno files\n"));
    EXPECT_EQ(b.Asked(), b.Expected(19));
}

TEST(Basemap, AManualShiftTakesAMarginAndMovesThePicture) {
    Basemap b(37.0);
    auto& tiles = *Servis::project().objTiles;
    tiles.SetTile(11);
    tiles.SetMoveX(-7);   // 7 m south
    tiles.SetMoveY(20);   // 20 m east
    b.Draw(true);
    EXPECT_EQ(b.Asked(), b.Expected(19, 1, -7, 20));
    const QImage layer = b.Draw(false);
    // What lies at a plane point is drawn at that point moved by the shift.
    for (const QPoint p : {QPoint(b.Width() / 2, b.Height() / 2), QPoint(120, 200), QPoint(300, 60)}) {
        const auto [X, Y] = PlaneOf(QPointF(p) + QPointF(0.5, 0.5));
        EXPECT_TRUE(ShowsPlace(layer, p, X + 7, Y - 20, 19));
    }
}

TEST(Basemap, ATurnedGridTurnsTheLayer) {
    // Seven degrees east of the central meridian at 55.8° N: the grid is turned by some 5.8°.
    Basemap b(30.0, 6200000, 940000);
    b.Draw(true);
    const QImage layer = b.Draw(false);
    const double angle = Servis::view().dblTileAngle;
    EXPECT_GT(std::min(angle, 360 - angle), 4);
    // The layer laid on the view as the map lays it: every point shows its own place.
    QImage view = b.Layer();
    {
        QPainter painter(&view);
        PolAPI::DrawRaster(painter, 0, 0, view.width(), view.height(), layer, 0, 0, layer.width(), layer.height(), angle,
                           false, false, 0);
    }
    int checked = 0;
    for (const QPoint p : {QPoint(60, 60), QPoint(320, 60), QPoint(60, 250), QPoint(320, 250), QPoint(190, 150)}) {
        const auto [X, Y] = PlaneOf(QPointF(p) + QPointF(0.5, 0.5));
        const auto [lat, lon] = Wgs(X, Y);
        const TilePlace t = Xyz(lat, lon, 19);
        if (t.fx < 0.05 || t.fx > 0.95 || t.fy < 0.05 || t.fy > 0.95) continue;  // too near a tile's edge
        EXPECT_TRUE(ShowsPlace(view, p, X, Y, 19));
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

TEST(Basemap, ATemplateWithoutItsPlaceholdersDrawsNothingAndSaysSo) {
    Basemap b(37.0);
    QString status;
    Servis::startup().StatusTextSink = [&](const QString& t) { status = t; };
    b.source.Connection = b.server.Base() + QStringLiteral("/tiles/{Z}/{X}.png");
    tavWMS wms;
    wms.SetDownLoad(&b.downloader);
    Zadachi::XY c1, c2;
    ASSERT_TRUE(wms.GetLimits(false, c1, c2));
    QImage layer = b.Layer();
    qint32 errors = 0;
    EXPECT_FALSE(wms.GetPNGfromPoleOSM(layer, b.source, errors, true, true, false));
    Servis::startup().StatusTextSink = nullptr;
    EXPECT_TRUE(status.contains(QStringLiteral("{X}, {Y} или {Z}")));
    EXPECT_EQ(b.downloader.CurrentCount(), 0);
}

// ---- The downloader

TEST(Downloader, RefusesThe601stAndCancelsAllWhenDestroyed) {
    TempHome home;
    FakeHttpServer server;
    FakeAnswer silent;
    silent.silent = true;
    server.AnswerAll(silent);
    {
        tavDownload d;
        QSignalSpy all(&d, &tavDownload::FinishedAll);
        for (int i = 1; i <= 600; ++i)
            ASSERT_TRUE(d.DownLoad(server.Url("/t" + std::to_string(i)), home.file(QStringLiteral("t%1").arg(i))));
        EXPECT_FALSE(d.DownLoad(server.Url("/t601"), home.file(QStringLiteral("t601"))));
        // A file already queued is not queued twice.
        EXPECT_TRUE(d.DownLoad(server.Url("/t1"), home.file(QStringLiteral("t1"))));
        EXPECT_EQ(d.CurrentCount(), 600);
        // Six reach the server (however loaded the machine, however long that takes), and no
        // seventh follows while the loop runs on a while.
        testing_support::ProcessEventsUntil([&] { return server.Requests().size() >= size_t(tavDownload::kAtOnce); });
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(d.CurrentCount(), 600);
        EXPECT_EQ(server.Requests().size(), size_t(tavDownload::kAtOnce));
        EXPECT_EQ(all.size(), 0);
    }
}

TEST(Downloader, RetriesTwiceCancelsTheOldAndEndsOnce) {
    TempHome home;
    FakeHttpServer server;
    FakeAnswer silent;
    silent.silent = true;
    server.AnswerAt("/fail", Answered(500, "no"));
    server.AnswerAt("/silent", silent);
    server.AnswerAll(Answered(200, "data"));
    tavDownload d;
    qint64 now = 0;
    d.Clock = [&now] { return now; };
    QSignalSpy finished(&d, &tavDownload::Finished), failed(&d, &tavDownload::Failed), all(&d, &tavDownload::FinishedAll),
        progress(&d, &tavDownload::ProgressAll);
    for (int i = 1; i <= 8; ++i) d.DownLoad(server.Url("/ok" + std::to_string(i)), home.file(QStringLiteral("ok%1").arg(i)));
    d.DownLoad(server.Url("/fail"), home.file(QStringLiteral("fail")));
    d.DownLoad(server.Url("/silent"), home.file(QStringLiteral("silent")));
    EXPECT_EQ(d.CurrentCount(), 10);
    testing_support::ProcessEventsUntil([&] { return d.CurrentCount() == 1; });
    ASSERT_EQ(d.CurrentDownloads(), QStringList{home.file(QStringLiteral("silent"))});
    EXPECT_EQ(finished.size(), 8);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), home.file(QStringLiteral("fail")));
    EXPECT_EQ(failed[0][1].toInt(), 2);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("fail"))));
    int failAsked = 0;
    for (const auto& r : server.Requests()) failAsked += r.path == "/fail" ? 1 : 0;
    EXPECT_EQ(failAsked, 3);
    EXPECT_EQ(all.size(), 0);
    // Not yet 60 s under way: kept; past it: cancelled, and then all have ended, once.
    now = 59000;
    d.CancelOld();
    EXPECT_EQ(d.CurrentCount(), 1);
    now = 61000;
    d.CancelOld();
    EXPECT_EQ(d.CurrentCount(), 0);
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[1][0].toString(), home.file(QStringLiteral("silent")));
    testing_support::ProcessEventsUntil([&] { return !all.isEmpty(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(all.size(), 1);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last()[0].toFloat(), 100.0f);
}
