// Reading and writing a technical-plan project whose buildings carry premises: 500 to 2,000
// buildings of 20 premises each (two levels with plans and figures, a part, two previous numbers
// of the premises and one of the building, both addresses filled). Reading passes every record
// text through its records; the contour-record benchmarks read the same buildings with and
// without that pass, and the pass alone is timed over the premises texts.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <map>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/record_lines.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_pass.h"
#include "model/buildings/sub.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "platform/heap.h"

namespace {

constexpr int kPremises = 20;

std::shared_ptr<tavAddress> FullAddress(int house) {
    auto a = std::make_shared<tavAddress>();
    a->Code_OKATO = QStringLiteral("46228000000");
    a->Postal_Code = QStringLiteral("142100");
    a->Region = QStringLiteral("50");
    a->CityType = QStringLiteral("г.");
    a->CityName = QStringLiteral("Подольск");
    a->StreetType = QStringLiteral("ул.");
    a->StreetName = QStringLiteral("Лесная");
    a->Level1Name = QString::number(house);
    a->ApartmentName = QString::number(house % 97);
    a->Note = QStringLiteral("Московская область, г. Подольск, ул. Лесная, д. %1").arg(house);
    return a;
}

QString PremisesLine(int building, int k) {
    tavLevel first, second;
    first.Import(QStringLiteral("01\t1\tплан1.jpg¶1:100|план2.jpg¶1:200\t%1\tописание\t10¶5,5¶0|4¶3¶1").arg(k));
    second.Import(QStringLiteral("01\t2\tплан3.jpg¶1:100\t%1\t\t6¶4¶0").arg(k));
    tavSub part;
    part.Area = 3.5;
    part.Encumbrance = QStringLiteral("сервитут");
    part.Levels = first.Save();
    tavOldNumber number, kn;
    number.TypeN = QStringLiteral("01");
    number.Number = QStringLiteral("%1-%2").arg(building).arg(k);
    number.DateN = QDate(2020, 5, 12);
    number.Organ = QStringLiteral("БТИ");
    kn.TypeKN = 0;
    kn.KN = QStringLiteral("50:01:0101:%1").arg(building);
    tavFlat flat;
    flat.dblAreaFlat = 40 + k * 0.1;
    flat.strKNflat = QStringLiteral("50:01:0101:%1:%2").arg(building).arg(k);
    flat.strLevelsFlat = first.Save() + QChar(u'\r') + second.Save();
    flat.strSubsFlat = part.Save();
    flat.strOldNumbersFlat = number.Save() + QChar(u'\r') + kn.Save();
    flat.strOldNumbersFlatOKS = kn.Save();
    flat.AddressObj = FullAddress(building);
    flat.AddressOKSObj = FullAddress(building);
    flat.strName = QStringLiteral("Квартира %1").arg(k);
    return flat.Save();
}

void FillProject(int buildings) {
    Servis::ResetState();
    auto& p = Servis::project();
    p.bytProjectType = 1;
    for (int b = 0; b < buildings; ++b) {
        auto pol = std::make_shared<tavPolygon>();
        pol->Name = QStringLiteral("Здание %1").arg(b + 1);
        pol->TipPod = 35;
        for (int k = 0; k < 4; ++k)
            pol->AddTochka(QString::number(b * 4 + k + 1), 455000.0 + b * 30 + (k & 1) * 20, 2201000.0 + (k / 2) * 20);
        pol->KalkMaxMin(true);
        QString flats;
        for (int k = 1; k <= kPremises; ++k) flats += (k > 1 ? QString(QChar(29)) : QString()) + PremisesLine(b, k);
        pol->Flats = flats;
        p.collPolygons.Add(pol, pol->Name);
    }
}

const QByteArray& FileOf(int buildings) {
    static std::map<int, QByteArray> files;
    auto it = files.find(buildings);
    if (it == files.end()) {
        FillProject(buildings);
        it = files.emplace(buildings, ProjectFile::ProjectFileBytes()).first;
        Servis::ResetState();
    }
    return it->second;
}

// The buildings' contour records as the clone reads them (UTF-8 lines).
const std::vector<QByteArray>& RecordsOf(int buildings) {
    static std::map<int, std::vector<QByteArray>> records;
    auto it = records.find(buildings);
    if (it == records.end()) {
        FillProject(buildings);
        std::vector<QByteArray> list;
        for (const auto& pol : Servis::project().collPolygons) {
            Servis::LineWriter out(Servis::LineCodec::Utf8);
            pol->WriteRecord(out);
            list.push_back(out.Take());
        }
        Servis::ResetState();
        it = records.emplace(buildings, std::move(list)).first;
    }
    return it->second;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int n : {500, 1000, 2000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void Report(benchmark::State& state, qsizetype bytes) {
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["premises/s"] = benchmark::Counter(static_cast<double>(state.range(0) * kPremises),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OpenWithPremises(benchmark::State& state) {
    const int buildings = static_cast<int>(state.range(0));
    const QByteArray& bytes = FileOf(buildings);
    {
        const bool read = ProjectFile::ParseProject(bytes);
        const auto& polygons = Servis::project().collPolygons;
        const bool whole = read && polygons.Count() == buildings &&
                           polygons.Item(buildings)->Flats.count(QChar(29)) + 1 == kPremises;
        Servis::ResetState();
        if (!bench::Expect(state, whole, "not every building read with its premises")) return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProjectFile::ParseProject(bytes));
        state.PauseTiming();
        Servis::ResetState();
        state.ResumeTiming();
    }
    Report(state, bytes.size());
}
BENCHMARK(BM_OpenWithPremises)->Apply(Sizes);

void BM_SaveWithPremises(benchmark::State& state) {
    const QByteArray& bytes = FileOf(static_cast<int>(state.range(0)));
    if (!ProjectFile::ParseProject(bytes)) state.SkipWithError("not read");
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray written = ProjectFile::ProjectFileBytes();
        size = written.size();
        benchmark::DoNotOptimize(written.constData());
    }
    Report(state, size);
    Servis::ResetState();
}
BENCHMARK(BM_SaveWithPremises)->Apply(Sizes);

// The premises of a building's text, joined by the character 29.
qsizetype PremisesIn(const QString& flats) { return flats.isEmpty() ? 0 : flats.count(QChar(29)) + 1; }

void ReadRecord(const QByteArray& record, tavPolygon& pol, bool pass) {
    Servis::LineCursor lines(record, Servis::LineCodec::Utf8);
    qsizetype iEnd = 0;
    pol.Import(lines, iEnd, 1, pass);
}

// The building records read with (1) and without (0) the record pass.
void BM_ReadBuildingRecords(benchmark::State& state) {
    const auto& records = RecordsOf(static_cast<int>(state.range(0)));
    const bool pass = state.range(1) != 0;
    qsizetype bytes = 0;
    for (const auto& r : records) bytes += r.size();
    {
        tavPolygon last;
        ReadRecord(records.back(), last, pass);
        if (!bench::Expect(state,
                           last.Name == QStringLiteral("Здание %1").arg(records.size()) && last.objTochki->Count() == 4 &&
                               PremisesIn(last.Flats) == kPremises,
                           "not the building with its points and premises"))
            return;
    }
    for (auto _ : state) {
        for (const auto& r : records) {
            tavPolygon pol;
            ReadRecord(r, pol, pass);
            benchmark::DoNotOptimize(pol.Flats.constData());
        }
    }
    Report(state, bytes);
}
BENCHMARK(BM_ReadBuildingRecords)
    ->ArgsProduct({{500, 1000, 2000}, {0, 1}})
    ->ArgNames({"buildings", "pass"})
    ->Unit(benchmark::kMillisecond);

// The pass alone over every building's premises text.
void BM_PassPremisesAlone(benchmark::State& state) {
    FillProject(static_cast<int>(state.range(0)));
    QStringList texts;
    for (const auto& pol : Servis::project().collPolygons) texts << pol->Flats;
    Servis::ResetState();
    qsizetype passed = 0;
    for (const QString& t : texts) passed += PremisesIn(Servis::PassFlats(t));
    if (!bench::Expect(state, passed == texts.size() * kPremises, "premises lost in the pass")) return;
    for (auto _ : state)
        for (const QString& t : texts) benchmark::DoNotOptimize(Servis::PassFlats(t).constData());
    Report(state, 0);
}
BENCHMARK(BM_PassPremisesAlone)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    if (platform::ApplyHeapSettings()) platform::UseOneHeapArena();  // as the program runs
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
