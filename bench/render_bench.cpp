// Map drawing: a full redraw of 1,000 parcels of 100 points (fill on) into a 1920 x 1080 image,
// beside the peer that fills and outlines the same device polygons straight with QPainter; one
// 100,000-point contour zoomed in so that a few per cent of it is in view; and the contour sort
// of 2,000 contours with holes and parts.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "render/polapi.h"
#include "render/polygons_draw.h"

namespace {

// The view over the image: scale in metres per millimetre, the world point at the centre.
void View(const QImage& img, double scale, double X, double Y) {
    PolAPI::InitPixelsPerMM(img);
    auto& v = Servis::view();
    v.ViewScale = scale;
    v.ViewWidth = img.width() / v.dblPixelsPerMMX;
    v.ViewHeight = img.height() / v.dblPixelsPerMMY;
    v.ViewScreenX0 = v.ViewWidth / 2;
    v.ViewScreenY0 = v.ViewHeight / 2;
    v.ViewWorldX0 = X;
    v.ViewWorldY0 = Y;
}

// 1,000 parcels of 100 points on a 40 x 25 grid, 30 m across, 40 m apart.
void ThousandParcels() {
    Servis::ResetState();
    PolAPI::ResetState();
    auto& pr = Servis::project();
    for (int i = 0; i < 1000; ++i) {
        const QString name = QStringLiteral("ЗУ") + QString::number(i + 1);
        pr.collPolygons.Add(bench::Ring(100, 15, 1000 + (i / 40) * 40, 2000 + (i % 40) * 40, 5, name), name);
    }
    Servis::PolygonsSort();
}

// The picture drawn anew.
void Redraw(QImage& img) {
    img.fill(Qt::white);
    QPainter painter(&img);
    PolAPI::DrawPolygons(painter, false, true, 0);
}

// Filled parcels of 30 m, 40 m apart, cover 44 % of the picture they fill; the contour zoomed in
// on its edge covers half of it.
bool FilledShare(benchmark::State& state, const QImage& img, double least) {
    return bench::Expect(state, bench::InkedShare(img) > least, "the contours were not drawn filled");
}

void BM_Redraw1000Parcels(benchmark::State& state) {
    ThousandParcels();
    QImage img = bench::Target(QImage::Format_ARGB32_Premultiplied);
    View(img, 1.0, 1000 + 12 * 40, 2000 + 20 * 40);  // 1:1000 shows the whole grid
    Redraw(img);
    if (!FilledShare(state, img, 0.4)) return;
    for (auto _ : state) Redraw(img);
    state.counters["points"] = 100000;
}
BENCHMARK(BM_Redraw1000Parcels)->Unit(benchmark::kMillisecond);

// The peer: the same device polygons filled and outlined straight with QPainter.
void BM_Redraw1000ParcelsQPainterPeer(benchmark::State& state) {
    ThousandParcels();
    QImage img = bench::Target(QImage::Format_ARGB32_Premultiplied);
    View(img, 1.0, 1000 + 12 * 40, 2000 + 20 * 40);
    const auto& v = Servis::view();
    QList<QPolygon> polys;
    for (const auto& p : Servis::project().collPolygons) {
        QPolygon poly;
        for (const auto& t : *p->objTochki)
            poly << QPoint(std::lrint(((t->Y - v.ViewWorldY0) / v.ViewScale + v.ViewScreenX0) * v.dblPixelsPerMMX),
                           std::lrint(((v.ViewWorldX0 - t->X) / v.ViewScale + v.ViewScreenY0) * v.dblPixelsPerMMY));
        polys.append(poly);
    }
    const auto redraw = [&img, &polys] {
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(102, 255, 102, 237));
        for (const auto& poly : polys) painter.drawPolygon(poly);
    };
    redraw();
    if (!FilledShare(state, img, 0.4)) return;
    for (auto _ : state) redraw();
}
BENCHMARK(BM_Redraw1000ParcelsQPainterPeer)->Unit(benchmark::kMillisecond);

void BM_Redraw100kPointContourZoomedIn(benchmark::State& state) {
    Servis::ResetState();
    PolAPI::ResetState();
    auto& pr = Servis::project();
    pr.collPolygons.Add(bench::Ring(100000, 5000, 400000, 2200000, 5, QStringLiteral("ЗУ1")), QStringLiteral("ЗУ1"));
    Servis::PolygonsSort();
    QImage img = bench::Target(QImage::Format_ARGB32_Premultiplied);
    // 1:2000 on the eastern edge: about 500 m of the 31 km boundary, under 2 per cent.
    View(img, 2.0, 400000, 2205000);
    Redraw(img);
    if (!FilledShare(state, img, 0.45)) return;
    for (auto _ : state) Redraw(img);
}
BENCHMARK(BM_Redraw100kPointContourZoomedIn)->Unit(benchmark::kMillisecond);

void BM_PolygonsSort2000(benchmark::State& state) {
    Servis::ResetState();
    auto& pr = Servis::project();
    // 2,000 contours: 1,000 parcels, each with a hole or a part.
    for (int i = 0; i < 1000; ++i) {
        const double x = 1000 + (i / 40) * 40, y = 2000 + (i % 40) * 40;
        const QString n = QString::number(i + 1);
        pr.collPolygons.Add(bench::Ring(20, 15, x, y, 5, QStringLiteral("ЗУ") + n));
        if (i % 2 == 0) pr.collPolygons.Add(bench::Ring(8, 3, x + 5, y, 30, QStringLiteral("Н") + n));
        else pr.collPolygons.Add(bench::Ring(8, 3, x - 5, y, 50, QStringLiteral("ЧЗУ") + n));
    }
    // Every parcel counted as one, every hole or part under its parcel, every contour drawn once.
    Servis::PolygonsSort();
    bool linked = pr.collPolygonsUch.Count() == 1000 && pr.arrDrawOrder.size() == 2000;
    for (qsizetype i = 2; linked && i <= pr.collPolygons.Count(); i += 2)
        linked = pr.collPolygons.Item(i)->Parent() == pr.collPolygons.Item(i - 1);
    if (!bench::Expect(state, linked, "not every contour sorted into its place")) return;
    for (auto _ : state) Servis::PolygonsSort();
}
BENCHMARK(BM_PolygonsSort2000)->Unit(benchmark::kMillisecond);

}  // namespace
