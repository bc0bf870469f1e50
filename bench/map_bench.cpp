// The map's hit test and pan. The nearest-point search over 200,000 points: one contour of
// 200,000 points (the whole walk) and 2,000 contours of 100 (boxes passed over), each beside the
// peer, a plain loop over the same coordinates. One pan step with 100,000 points in 1,000
// parcels: the offsets move and the picture is drawn again into a 1920 x 1080 image, beside the
// peer that draws the same device polygons straight with QPainter.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "bench_support.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "render/map_hits.h"
#include "render/map_view.h"
#include "render/polapi.h"
#include "render/polygons_draw.h"

namespace {

// `contours` rings of `points` points on a square grid 40 m apart; the view at 1:1000 with
// the grid's centre at the centre of a 1920 x 1080 view.
void Project(int contours, int points) {
    Servis::ResetState();
    PolAPI::ResetState();
    auto& pr = Servis::project();
    const int side = static_cast<int>(std::ceil(std::sqrt(double(contours))));
    for (int i = 0; i < contours; ++i)
        pr.collPolygons.Add(bench::Ring(points, contours == 1 ? 2000 : 15, 5000 + 40 * (i / side), 7000 + 40 * (i % side)));
    pr.PolAc = std::make_shared<tavPolygon>();
    Servis::PolygonsSortLite();
    auto& v = Servis::view();
    v.dblPixelsPerMMX = v.dblPixelsPerMMY = 96 / 25.4;
    v.ViewWidth = 1920 / v.dblPixelsPerMMX;
    v.ViewHeight = 1080 / v.dblPixelsPerMMY;
    v.ViewScale = 1;
    v.ViewWorldX0 = 5000 + 20 * side;
    v.ViewWorldY0 = 7000 + 20 * side;
    v.ViewScreenX0 = v.ViewWidth / 2;
    v.ViewScreenY0 = v.ViewHeight / 2;
    v.dblPickTolerance = 3.84;
}

// The view centred on a point of the middle contour, so that the cursor of the searches, 0.7 m
// north and 1.3 m east of the centre, lies within the pick tolerance of that contour's points and
// inside no other contour's box.
void AimAtMiddleContour(int contours, int points) {
    const auto& c = *Servis::project().collPolygons.Item((contours + 1) / 2);
    const auto& t = *c.objTochki->Item(points / 8 + 1);
    auto& v = Servis::view();
    v.ViewWorldX0 = t.X;
    v.ViewWorldY0 = t.Y;
}

// The peer: every point of every contour, distance over scale, strictly nearer wins.
const tavTochka* PeerNearest() {
    const auto& v = Servis::view();
    const double X = v.ViewWorldX0 + 0.7, Y = v.ViewWorldY0 + 1.3;
    double best = 100;
    const tavTochka* found = nullptr;
    for (const auto& c : Servis::project().collPolygons)
        for (qsizetype j = 1; j < c->tochkiXPI.size(); ++j) {
            const double dx = c->tochkiXPI[j] - X, dy = c->tochkiYPI[j] - Y;
            const double d = std::sqrt(dx * dx + dy * dy) / v.ViewScale;
            if (d < best && d < v.dblPickTolerance) {
                best = d;
                found = c->objTochki->Item(j).get();
            }
        }
    return found;
}

// The search and the peer find the same point, and a point at all.
bool NearestHolds(benchmark::State& state) {
    const auto& v = Servis::view();
    qint32 pol = 0, pt = 0;
    const auto found = MapView::FindTochkaNear(v.ViewScreenX0 + 1.3, v.ViewScreenY0 - 0.7, true, pol, pt);
    return bench::Expect(state, found && found.get() == PeerNearest(), "not the nearest point");
}

void Search(benchmark::State& state, int contours, int points) {
    Project(contours, points);
    AimAtMiddleContour(contours, points);
    if (!NearestHolds(state)) return;
    const auto& v = Servis::view();
    qint32 hits = 0;
    for (auto _ : state) {
        qint32 pol = 0, pt = 0;
        benchmark::DoNotOptimize(MapView::FindTochkaNear(v.ViewScreenX0 + 1.3, v.ViewScreenY0 - 0.7, true, pol, pt));
        hits += pol;
    }
    state.counters["points"] = contours * points;
    benchmark::DoNotOptimize(hits);
}

void SearchPeer(benchmark::State& state, int contours, int points) {
    Project(contours, points);
    AimAtMiddleContour(contours, points);
    if (!NearestHolds(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(PeerNearest());
}

void BM_NearestPoint_OneContour200k(benchmark::State& s) { Search(s, 1, 200000); }
void BM_NearestPoint_OneContour200k_Peer(benchmark::State& s) { SearchPeer(s, 1, 200000); }
void BM_NearestPoint_2000x100(benchmark::State& s) { Search(s, 2000, 100); }
void BM_NearestPoint_2000x100_Peer(benchmark::State& s) { SearchPeer(s, 2000, 100); }

// The parcels cover much of the picture.
bool DrawnOn(benchmark::State& state, const QImage& img) {
    return bench::Expect(state, bench::InkedShare(img) > 0.2, "the parcels were not drawn");
}

// One pan step: the offsets move 5 mm and the picture is drawn anew.
void PanStep(QImage& img, double dx) {
    Servis::view().ViewScreenX0 += dx;
    img.fill(Qt::white);
    QPainter p(&img);
    PolAPI::DrawPolygons(p, false, true, 0);
}

void BM_PanStep_100k(benchmark::State& state) {
    Project(1000, 100);
    QImage img = bench::Target(QImage::Format_RGB32);
    PanStep(img, 0);
    if (!DrawnOn(state, img)) return;
    double dx = 5;
    for (auto _ : state) {
        PanStep(img, dx);
        dx = -dx;
    }
    state.counters["points"] = 100000;
}

void PanStepPeer(QImage& img, double dx) {
    auto& v = Servis::view();
    v.ViewScreenX0 += dx;
    img.fill(Qt::white);
    QPainter p(&img);
    p.setBrush(QColor(255, 255, 200));
    for (const auto& c : Servis::project().collPolygons) {
        QPolygonF ring;
        for (const auto& t : *c->objTochki)
            ring << QPointF(Servis::ScreenWorldY(t->Y, false) * v.dblPixelsPerMMX,
                            Servis::ScreenWorldX(t->X, false) * v.dblPixelsPerMMY);
        p.drawPolygon(ring);
    }
}

void BM_PanStep_100k_Peer(benchmark::State& state) {
    Project(1000, 100);
    QImage img = bench::Target(QImage::Format_RGB32);
    PanStepPeer(img, 0);
    if (!DrawnOn(state, img)) return;
    double dx = 5;
    for (auto _ : state) {
        PanStepPeer(img, dx);
        dx = -dx;
    }
}

}  // namespace

BENCHMARK(BM_NearestPoint_OneContour200k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestPoint_OneContour200k_Peer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestPoint_2000x100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestPoint_2000x100_Peer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanStep_100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep_100k_Peer)->Unit(benchmark::kMillisecond);
