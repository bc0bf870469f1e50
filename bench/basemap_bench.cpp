// The web basemap beside the bare work under it, in the same run: a full-HD redraw of the tile
// layer from the cache (the view's tiles found, kept decoded from the drawing before, painted at
// their places, the layer turned onto the view) beside painting as many tiles decoded beforehand;
// the first drawing (every tile decoded) beside a loop that decodes as many of the cached PNG files
// with QImage and paints them with QPainter; 600 tiles queued on the downloader against a fake
// tile server on 127.0.0.1 beside curl --parallel --parallel-max 6 fetching the same URLs; the
// public map's 24 cached images of a full-HD view shown (kept decoded, and the first showing)
// beside painting the same images decoded beforehand, and decoding and painting the same files.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/services/tiles.h"
#include "online/download.h"
#include "online/pkk.h"
#include "online/tile_images.h"
#include "online/wms.h"
#include "render/raster.h"
#include "settings/global/wms_setting.h"
#include "support/fake_http_server.h"

namespace {

constexpr int kDownloads = 600;

std::string BenchTile(int seed) {
    QImage image(256, 256, QImage::Format_RGB32);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) image.setPixel(c, r, qRgb((seed * 37 + c) % 256, (r * 3) % 256, (c ^ r) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A full-HD view near the equator at 1:1000 (the zoom 19 tiles of the view: about 40), its tiles
// served by a fake and cached by one download pass.
struct BasemapBenchView {
    QTemporaryDir home;
    testing_support::FakeHttpServer server;
    tavWMSsetting source;
    int tiles = 0;
    BasemapBenchView() {
        qputenv("VEMORA_HOME", home.path().toLocal8Bit());
        tavCoordinatesConvert::SetParams(6378137, 298.257223563, 6378137, 298.257223563, 0, 0, 0, 0, 0, 0, 0, 0, 500000, 1,
                                         0, 30, 0, 0, 0, 0, 0, 0);
        auto& v = Servis::view();
        v.dblPixelsPerMMX = v.dblPixelsPerMMY = 96 / 25.4;
        v.ViewScale = 1;
        v.ViewWidth = 1920 / v.dblPixelsPerMMX;
        v.ViewHeight = 1080 / v.dblPixelsPerMMY;
        v.ViewWorldX0 = 100000;
        v.ViewWorldY0 = 560000;
        Servis::settings().strCacheDir = home.path() + QStringLiteral("/cache/");
        Servis::settings().bytDownloadPKKtype = 0;
        Servis::project().objTiles = std::make_shared<tavTiles>();
        source.Connection = server.Base() + QStringLiteral("/{Z}/{X}/{Y}.png");
        const std::string body = BenchTile(1);
        server.AnswerBy([body](const testing_support::SeenRequest&) { return testing_support::Answered(200, body, "image/png"); });
        tavDownload downloader;
        Draw(&downloader, true);
        QEventLoop loop;
        QObject::connect(&downloader, &tavDownload::FinishedAll, &loop, &QEventLoop::quit);
        if (downloader.CurrentCount() > 0) loop.exec();
        tiles = int(server.Requests().size());
    }
    static QImage Layer() {
        QImage layer(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        return layer;
    }
    // One pass as the map makes it: place the view, draw the cached tiles on the layer, lay the
    // layer turned onto the view.
    QImage Draw(tavDownload* downloader, bool download) {
        tavWMS wms;
        wms.SetDownLoad(downloader);
        Zadachi::XY c1, c2;
        wms.GetLimits(false, c1, c2);
        QImage layer = Layer();
        qint32 errors = 0;
        wms.GetPNGfromPoleOSM(layer, source, errors, download, true, false);
        QImage view(1920, 1080, QImage::Format_RGB32);
        view.fill(Qt::white);
        QPainter painter(&view);
        PolAPI::DrawRaster(painter, 0, 0, 0, 0, layer, 0, 0, 1920, 1080, Servis::view().dblTileAngle, false, false, 0);
        return view;
    }
    QStringList Files() const {
        QStringList files;
        QDirIterator it(home.path() + QStringLiteral("/cache"), {QStringLiteral("*.png")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        return files;
    }
    static BasemapBenchView& Get() {
        static BasemapBenchView view;
        return view;
    }
};

void BM_BasemapRedraw(benchmark::State& state) {
    auto& b = BasemapBenchView::Get();
    for (auto _ : state) benchmark::DoNotOptimize(b.Draw(nullptr, false));
    state.counters["tiles"] = b.tiles;
}
BENCHMARK(BM_BasemapRedraw)->Unit(benchmark::kMillisecond);

// The first drawing of the view: no tile decoded yet (they are decoded side by side).
void BM_BasemapFirstDraw(benchmark::State& state) {
    auto& b = BasemapBenchView::Get();
    for (auto _ : state) {
        online::ForgetLayerImages();
        benchmark::DoNotOptimize(b.Draw(nullptr, false));
    }
    state.counters["tiles"] = b.tiles;
}
BENCHMARK(BM_BasemapFirstDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// Images painted side by side on a full-HD picture, `columns` a row, each cell w × h.
QImage PaintSideBySide(const std::vector<QImage>& images, int columns, double w, double h) {
    QImage view(1920, 1080, QImage::Format_RGB32);
    view.fill(Qt::white);
    QPainter painter(&view);
    int i = 0;
    for (const QImage& image : images) {
        painter.drawImage(QPointF((i % columns) * w, (i / columns) * h), image);
        ++i;
    }
    painter.end();
    return view;
}

// The anchor of the redraw: as many tiles as the view draws, decoded once beforehand, painted
// side by side on a full-HD picture.
void BM_AnchorPaintDecodedTiles(benchmark::State& state) {
    auto& b = BasemapBenchView::Get();
    std::vector<QImage> decoded;
    for (const QString& file : b.Files().first(std::min<qsizetype>(b.tiles, b.Files().size()))) decoded.emplace_back(file);
    if (!bench::Expect(state, int(decoded.size()) == b.tiles, "fewer cached files than tiles")) return;
    for (auto _ : state) benchmark::DoNotOptimize(PaintSideBySide(decoded, 8, 240.0, 216.0));
    state.counters["tiles"] = double(decoded.size());
}
BENCHMARK(BM_AnchorPaintDecodedTiles)->Unit(benchmark::kMillisecond);

// The anchor of the first drawing: as many of the cached PNG files as the view draws decoded and
// painted side by side on a full-HD picture.
void BM_PeerDecodeAndPaint(benchmark::State& state) {
    auto& b = BasemapBenchView::Get();
    const QStringList files = b.Files().first(std::min<qsizetype>(b.tiles, b.Files().size()));
    for (auto _ : state) {
        QImage view(1920, 1080, QImage::Format_RGB32);
        view.fill(Qt::white);
        QPainter painter(&view);
        int i = 0;
        for (const QString& file : files) {
            const QImage tile(file);
            painter.drawImage(QPointF((i % 8) * 240.0, (i / 8) * 216.0), tile);
            ++i;
        }
        painter.end();
        benchmark::DoNotOptimize(view);
    }
    state.counters["tiles"] = double(files.size());
}
BENCHMARK(BM_PeerDecodeAndPaint)->Unit(benchmark::kMillisecond);

// The public map's layer of a full-HD view at 1:1400 (24 images of 1024 × 1024 pixels), its
// images written into the layer's cache.
struct PkkBenchView {
    tavPKK layer;
    QStringList files;
    PkkBenchView() {
        auto& b = BasemapBenchView::Get();
        (void)b;
        Servis::view().ViewScale = 1.4;
        Servis::view().ViewWidth = 1920 / Servis::view().dblPixelsPerMMX;
        Servis::view().ViewHeight = 1080 / Servis::view().dblPixelsPerMMY;
        tavWMS wms;
        Zadachi::XY c1, c2;
        wms.GetLimits(false, c1, c2);
        layer.Initialize(wms, false, 1.4, false, false);
        files = layer.Files();
        QImage image(1024, 1024, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setPen(QPen(QColor(200, 30, 30), 3));
            for (int i = 0; i < 1024; i += 64) {
                p.drawLine(i, 0, 1024 - i, 1024);
                p.drawText(i, i, QStringLiteral("50:01:0010203:%1").arg(i));
            }
        }
        for (const QString& file : files) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            image.save(file, "PNG");
        }
        Servis::view().ViewScale = 1;
    }
    void Show() {
        Servis::view().ViewScale = 1.4;
        QImage view(1920, 1080, QImage::Format_RGB32);
        view.fill(Qt::white);
        QPainter painter(&view);
        layer.ShowTiles(painter, true, nullptr, nullptr);
        painter.end();
        benchmark::DoNotOptimize(view);
        Servis::view().ViewScale = 1;
    }
    static PkkBenchView& Get() {
        static PkkBenchView view;
        return view;
    }
};

void BM_PkkShow(benchmark::State& state) {
    auto& p = PkkBenchView::Get();
    for (auto _ : state) p.Show();
    state.counters["images"] = double(p.files.size());
}
BENCHMARK(BM_PkkShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PkkFirstShow(benchmark::State& state) {
    auto& p = PkkBenchView::Get();
    for (auto _ : state) {
        online::ForgetLayerImages();
        p.Show();
    }
    state.counters["images"] = double(p.files.size());
}
BENCHMARK(BM_PkkFirstShow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor of the showing: the same images, decoded once beforehand, painted side by side.
void BM_AnchorPaintDecodedPkk(benchmark::State& state) {
    auto& p = PkkBenchView::Get();
    std::vector<QImage> decoded;
    for (const QString& file : p.files) decoded.emplace_back(file);
    for (auto _ : state) benchmark::DoNotOptimize(PaintSideBySide(decoded, 6, 320.0, 270.0));
    state.counters["images"] = double(decoded.size());
}
BENCHMARK(BM_AnchorPaintDecodedPkk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor of the first showing: the same PNG files decoded and painted side by side.
void BM_PeerDecodeAndPaintPkk(benchmark::State& state) {
    auto& p = PkkBenchView::Get();
    for (auto _ : state) {
        QImage view(1920, 1080, QImage::Format_RGB32);
        view.fill(Qt::white);
        QPainter painter(&view);
        int i = 0;
        for (const QString& file : p.files) {
            const QImage image(file);
            painter.drawImage(QPointF((i % 6) * 320.0, (i / 6) * 270.0), image);
            ++i;
        }
        painter.end();
        benchmark::DoNotOptimize(view);
    }
    state.counters["images"] = double(p.files.size());
}
BENCHMARK(BM_PeerDecodeAndPaintPkk)->Unit(benchmark::kMillisecond)->UseRealTime();

struct DownloadBenchServer {
    testing_support::FakeHttpServer server;
    QTemporaryDir dir;
    DownloadBenchServer() {
        const std::string body = BenchTile(2);
        server.AnswerBy([body](const testing_support::SeenRequest&) { return testing_support::Answered(200, body, "image/png"); });
    }
    QString Url(int i) const { return server.Url("/17/" + std::to_string(70000 + i % 30) + "/" + std::to_string(40000 + i / 30) + ".png"); }
    QString File(int round, int i) const { return dir.path() + QStringLiteral("/r%1_%2.png").arg(round).arg(i); }
    static DownloadBenchServer& Get() {
        static DownloadBenchServer s;
        return s;
    }
};

void BM_Downloads600(benchmark::State& state) {
    auto& s = DownloadBenchServer::Get();
    int round = 0;
    for (auto _ : state) {
        tavDownload downloader;
        QEventLoop loop;
        QObject::connect(&downloader, &tavDownload::FinishedAll, &loop, &QEventLoop::quit);
        ++round;
        for (int i = 0; i < kDownloads; ++i) downloader.DownLoad(s.Url(i), s.File(round, i));
        loop.exec();
    }
}
BENCHMARK(BM_Downloads600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: curl fetching the same URLs, six at a time.
void BM_PeerCurlParallel6(benchmark::State& state) {
    auto& s = DownloadBenchServer::Get();
    int round = 1000;
    for (auto _ : state) {
        ++round;
        const QString config = s.dir.path() + QStringLiteral("/curl_%1.txt").arg(round);
        QFile f(config);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < kDownloads; ++i)
            f.write(QStringLiteral("url = \"%1\"\noutput = \"%2\"\n").arg(s.Url(i), s.File(round, i)).toUtf8());
        f.close();
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--parallel"),
                                             QStringLiteral("--parallel-max"), QStringLiteral("6"), QStringLiteral("-K"), config});
        curl.waitForFinished(120000);
    }
}
BENCHMARK(BM_PeerCurlParallel6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
