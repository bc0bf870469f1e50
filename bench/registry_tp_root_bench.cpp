// The contours of one building under registration of changes: N outer contours, a third each
// formed, existing and removed, listed mixed, so that every new and existing contour is placed
// before a later sibling of the contour list.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"

namespace {

std::shared_ptr<tavOKS> TpBuildingOfContours(int contours) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    p.bytVidRabot = 1;
    Servis::settings().bytVersionSchemaTP = 2;
    auto block = std::make_shared<tavOKS>();
    const qint32 kinds[] = {63, 35, 40};  // removed, existing, formed
    for (int i = 0; i < contours; ++i) {
        auto c = bench::Square(kinds[i % 3], QString::number(i + 1), 20.0 * (i % 100), 20.0 * (i / 100), 10);
        c->TempNumberKontur = c->Name;
        c->TempNumberKonturOnly = c->Name;
        if (!block->FirstPolygon) block->FirstPolygon = c;
        block->collPolygonsON.Add(c);
    }
    return block;
}

void BM_ContoursOfABuildingUnderChanges(benchmark::State& state) {
    const int contours = int(state.range(0));
    const auto block = TpBuildingOfContours(contours);
    const auto write = [&](platform::XmlDocument& doc) {
        ExportContext context;
        context.bytVidRabot = 1;
        const auto root = doc.setDocumentElement(doc.createElement(QStringLiteral("ExistBuilding")));
        context.AddOKSContours(root, *block);
        return root;
    };
    {
        platform::XmlDocument doc;
        const auto root = write(doc);
        const auto list = root.firstChildElement(QStringLiteral("Contours")).childElements();
        if (!bench::Expect(state, list.size() == contours && list.first().name() == QStringLiteral("NewContour") &&
                                      list.last().name() == QStringLiteral("DeleteAllBorder"),
                           "contours missing or out of order"))
            return;
    }
    for (auto _ : state) {
        platform::XmlDocument doc;
        benchmark::DoNotOptimize(write(doc).hasChildNodes());
    }
    state.SetComplexityN(contours);
}
BENCHMARK(BM_ContoursOfABuildingUnderChanges)
    ->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
