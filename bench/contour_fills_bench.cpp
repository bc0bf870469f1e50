// The contour editor's number fill over a boundary plan of 1,250 to 5,000 registered parcels laid
// out as a square grid (every tenth a neighbour, kind 20), the formed parcel being edited over
// four of them: the walk over the project with the box test before the overlap test. Peer: the
// overlap test of every parcel without the box test.

#include <benchmark/benchmark.h>

#include <cmath>

#include "common/project_state.h"
#include "common/state.h"
#include "model/spatial/buffer_zone.h"
#include "model/rules/number_fills.h"
#include "model/polygon/polygon.h"

namespace {

std::shared_ptr<tavPolygon> SquareOfFillsBench(const QString& name, qint32 kind, double x, double y, double side) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    c->AddTochka(name + QStringLiteral("-1"), x, y);
    c->AddTochka(name + QStringLiteral("-2"), x + side, y);
    c->AddTochka(name + QStringLiteral("-3"), x + side, y + side);
    c->AddTochka(name + QStringLiteral("-4"), x, y + side);
    c->KalkMaxMin(true);
    return c;
}

// n parcels of 20 m in rows; the edited formed parcel straddles four of them in the middle.
std::shared_ptr<tavPolygon> ProjectOfFillsBench(int n) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 0;
    const int perRow = static_cast<int>(std::ceil(std::sqrt(n)));
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("50:20:%1:%2").arg(10000 + i / 1000, 7, 10, QLatin1Char('0')).arg(i + 1);
        p.collPolygons.Add(SquareOfFillsBench(name, i % 10 == 9 ? 20 : 0, (i % perRow) * 20.0, (i / perRow) * 20.0, 20));
    }
    const double middle = (perRow / 2) * 20.0 - 10;
    auto edited = SquareOfFillsBench(QStringLiteral(":ЗУ1"), 5, middle, middle, 20);
    p.collPolygons.Add(edited);
    return edited;
}

void BM_NumberFill(benchmark::State& state) {
    const auto edited = ProjectOfFillsBench(static_cast<int>(state.range(0)));
    QString text;
    for (auto _ : state) {
        text.clear();
        KonturFills::AutoFillNumbers(*edited, text, 3, false);
        benchmark::DoNotOptimize(text);
    }
    if (text.count(QLatin1Char('\r')) != 3) state.SkipWithError("the fill did not find the four parcels");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NumberFill)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_OverlapOfEveryParcel(benchmark::State& state) {
    const auto edited = ProjectOfFillsBench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int found = 0;
        for (const auto& c : Servis::project().collPolygons)
            if (c != edited && Zadachi::IsPolygonOverlap(*edited, *c)) ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OverlapOfEveryParcel)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
