// The boundary plan's input data, neighbours and survey for N source parcels of 50 points, each
// with 5 registered parts (1,000 parts at 200 parcels) and a neighbour table of one row per side.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"

namespace {

constexpr int kMpPartsPerParcel = 5;
constexpr int kMpPoints = 50;

// N source parcels in the project (and in the document's parcels) with their parts, and one
// neighbour per side of each parcel in the project's neighbour list.
std::vector<std::shared_ptr<tavPolygon>> MpProject(int parcels) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 0;
    Servis::settings().bytVersionSchema = 6;
    // A marked instrument, so that the section is written.
    Servis::settings().strKIpribors = QStringLiteral("Тахеометр\t1\tСвидетельство\tю\t2025\t");
    p.bytPribor = 0;
    std::vector<std::shared_ptr<tavPolygon>> out;
    for (int i = 0; i < parcels; ++i) {
        const QString number = QStringLiteral("50:12:0101010:%1").arg(i + 1);
        auto parcel = bench::Ring(kMpPoints, 20, 100.0 * (i % 100), 100.0 * (i / 100), 0, number);
        parcel->Chasti = std::make_shared<PolygonList>();
        for (int k = 0; k < kMpPartsPerParcel; ++k) {
            auto part = bench::Square(45, QString::number(k + 1), 100.0 * (i % 100), 100.0 * (i / 100), 5);
            part->SetParentObject(parcel);
            parcel->Chasti->Add(part, part->Name);
        }
        QStringList rows;
        for (int k = 1; k <= kMpPoints; ++k) {
            auto neighbour = std::make_shared<tavSmegnik>();
            neighbour->Name = QStringLiteral("Владелец %1-%2").arg(i).arg(k);
            neighbour->KN = QStringLiteral("50:12:0101011:%1").arg(i * kMpPoints + k);
            neighbour->VidPrava = QStringLiteral("Собственность");
            neighbour->Propiska = QStringLiteral("г. Москва");
            p.collSmegniki.Add(neighbour);
            rows << QString::number(k) + u'\t' + QString::number(k % kMpPoints + 1) + u'\t' + neighbour->NameToList();
        }
        parcel->SmegnikiClip = rows.join(u'\r');
        p.collPolygons.Add(parcel, number);
        p.collPolygonsDoc->Add(parcel, number);
        out.push_back(parcel);
    }
    return out;
}

platform::XmlNode MpRoot(platform::XmlDocument& doc) {
    return doc.setDocumentElement(doc.createElement(QStringLiteral("MP")));
}

void BM_InputDataOfSourceParcels(benchmark::State& state) {
    const int parcels = int(state.range(0));
    MpProject(parcels);
    {
        ExportContext context;
        platform::XmlDocument doc;
        const auto root = MpRoot(doc);
        context.Input_Data(root, false, false, QString(), false);
        if (!bench::Expect(state,
                           root.selectNodes(QStringLiteral("InputData/SubParcels/SubParcel")).size() ==
                               qsizetype(parcels) * kMpPartsPerParcel,
                           "parts missing"))
            return;
    }
    for (auto _ : state) {
        ExportContext context;
        platform::XmlDocument doc;
        const auto root = MpRoot(doc);
        context.Input_Data(root, false, false, QString(), false);
        benchmark::DoNotOptimize(root.hasChildNodes());
    }
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_InputDataOfSourceParcels)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

void BM_NeighboursOfParcels(benchmark::State& state) {
    const int parcels = int(state.range(0));
    const auto contours = MpProject(parcels);
    const auto writeAll = [&](const platform::XmlNode& root) {
        ExportContext context;
        for (const auto& contour : contours)
            context.AddParcelNeighboursAll(contour, platform::XmlNode(root).appendElement(QStringLiteral("Parcel")));
    };
    {
        platform::XmlDocument doc;
        const auto root = MpRoot(doc);
        writeAll(root);
        if (!bench::Expect(state,
                           root.selectNodes(QStringLiteral("Parcel/RelatedParcels/ParcelNeighbours")).size() ==
                               qsizetype(parcels) * kMpPoints,
                           "neighbours missing"))
            return;
    }
    for (auto _ : state) {
        platform::XmlDocument doc;
        const auto root = MpRoot(doc);
        writeAll(root);
        benchmark::DoNotOptimize(root.hasChildNodes());
    }
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_NeighboursOfParcels)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SurveyOfParcels(benchmark::State& state) {
    const int parcels = int(state.range(0));
    MpProject(parcels);
    {
        ExportContext context;
        platform::XmlDocument doc;
        const auto root = MpRoot(doc);
        context.AddSurveyMP(root);
        if (!bench::Expect(state,
                           root.selectNodes(QStringLiteral("Survey/TochnAreaParcels/TochnAreaParcel")).size() == parcels,
                           "parcels missing"))
            return;
    }
    for (auto _ : state) {
        ExportContext context;
        platform::XmlDocument doc;
        const auto root = MpRoot(doc);
        context.AddSurveyMP(root);
        benchmark::DoNotOptimize(root.hasChildNodes());
    }
    state.SetComplexityN(parcels);
}
BENCHMARK(BM_SurveyOfParcels)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
