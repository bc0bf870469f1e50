// The parcel checks of a project beside the lookups they make, in the same run: 200 formed
// parcels checked on the scripted in-process client (no pace, no network), beside a loop making
// the same lookups and area queries directly on that client in the same order. The ratio is the
// checks' own cost over what they ask.

#include <benchmark/benchmark.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "online/rosreestr.h"
#include "support/scripted_rosreestr.h"

namespace {

constexpr int kParcels = 200;

QString Number(int i) { return QStringLiteral("50:01:0010203:%1").arg(i + 1); }

// A division of 100 source parcels into 200 formed ones, every one in its quarter, under its
// source on the map and without buildings; the sources known to the registry.
struct ChecksBenchProject {
    std::shared_ptr<testing_support::RosreestrScript> script = std::make_shared<testing_support::RosreestrScript>();
    QStringList asked, queried;  // what one run of the checks asks, in order

    ChecksBenchProject() {
        testing_support::UseWGS(true);
        auto& p = Servis::project();
        p.bytProjectType = 0;
        p.bytVidRabot = 1;
        p.objLandUse = std::make_shared<tavLandUse>();
        p.objLandUse->strIspolz = QStringLiteral("Для ИЖС");
        for (int i = 0; i < kParcels; ++i) {
            auto c = std::make_shared<tavPolygon>();
            c->TipPod = 5;
            c->Name = QStringLiteral("ЗУ%1").arg(i + 1);
            const double x = 460000 + 30.0 * i;
            c->AddTochka(QStringLiteral("1"), x, 2190000);
            c->AddTochka(QStringLiteral("2"), x + 20, 2190000);
            c->AddTochka(QStringLiteral("3"), x + 20, 2190020);
            c->AddTochka(QStringLiteral("4"), x, 2190020);
            c->KalkMaxMin(true);
            c->Kvartal = QStringLiteral("50:01:0010203");
            c->prev = Number(i / 2);
            p.collPolygons.Add(c, c->Name);
            script->Area(c->Name, 2, {QStringLiteral("50:01:0010203")});
            script->Area(c->Name, 1, {Number(i / 2)});
        }
        for (int i = 0; i < kParcels / 2; ++i) script->Add(Number(i), QStringLiteral("002001001000"), QStringLiteral("01"), 800);
        Servis::PolygonsSort();
        Run();
        asked = script->asked;
        queried = script->queried;
    }
    QString Run() {
        testing_support::ScriptedRosreestr client(script);
        client.blnWGSok = true;
        QString status;
        client.CheckParcels(status, nullptr);
        return status;
    }
    static ChecksBenchProject& Get() {
        static ChecksBenchProject project;
        return project;
    }
};

void BM_OnlineParcelChecks(benchmark::State& state) {
    auto& project = ChecksBenchProject::Get();
    for (auto _ : state) {
        project.script->asked.clear();
        project.script->queried.clear();
        benchmark::DoNotOptimize(project.Run());
    }
    state.SetItemsProcessed(state.iterations() * kParcels);
}
BENCHMARK(BM_OnlineParcelChecks)->Unit(benchmark::kMillisecond);

// The peer: the same lookups and area queries, made directly in the order the checks made them.
void BM_OnlineParcelChecksPeerLookups(benchmark::State& state) {
    auto& project = ChecksBenchProject::Get();
    const auto& contours = Servis::project().collPolygons;
    for (auto _ : state) {
        project.script->asked.clear();
        project.script->queried.clear();
        testing_support::ScriptedRosreestr client(project.script);
        qint32 found = 0;
        for (const QString& q : project.queried) {
            const QString name = q.section(u'/', 0, 0);
            const qint32 kind = q.section(u'/', 1).toInt();
            const auto* contour = contours.Find(name);
            OrderedCollection<QString> numbers;
            QString polygon, text;
            qint32 errors = 0;
            client.GetKNfromCoordinates(0, 0, kind, errors, numbers, 0, 0, contour ? *contour : nullptr, 0, true, polygon,
                                        text, true);
            found += qint32(numbers.Count());
        }
        for (const QString& number : project.asked) {
            std::shared_ptr<tavPolygon> record;
            QString status;
            qint32 kind = 0;
            if (client.GetInfoKN(number, record, false, status, false, false, kind)) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kParcels);
}
BENCHMARK(BM_OnlineParcelChecksPeerLookups)->Unit(benchmark::kMillisecond);

}  // namespace
