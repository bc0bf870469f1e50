// The client of the public map beside the bare work under it, in the same run: 1,000 lookups by
// number, each not in the run's cache, against a fake map on 127.0.0.1 with the pace off, beside
// 1,000 bare HTTP requests fetching the same bodies; the area query's text (GeoJSON and the escaped
// path) of a 10,000-point ring beside nlohmann's dump and Qt's percent-encoding of the same ring.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <nlohmann/json.hpp>

#include "common/cadastral_numbers.h"
#include "model/polygon/polygon.h"
#include "online/pkk_protocol.h"
#include "online/rosreestr.h"
#include "platform/http.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"

namespace {

constexpr int kLookups = 1000;

QString Number(int i) { return QStringLiteral("50:01:0010203:%1").arg(i + 1); }

// The fake map: every parcel it is asked for, with its centre.
struct OnlineBenchMap {
    QTemporaryDir home;
    testing_support::FakeHttpServer server;
    OnlineBenchMap() {
        qputenv("VEMORA_HOME", home.path().toLocal8Bit());
        tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKurl"), server.Base());
        server.AnswerBy([](const testing_support::SeenRequest& r) {
            const std::string id = r.path.substr(r.path.rfind('/') + 1);
            nlohmann::json f = {{"type", 1},
                                {"attrs", {{"cn", id}, {"id", id}, {"statecd", "06"}, {"area_value", 1000.5}}},
                                {"center", {{"x", 4187500.5}, {"y", 7509000.25}}}};
            return testing_support::Answered(200, nlohmann::json{{"feature", f}}.dump(), "application/json");
        });
    }
    static OnlineBenchMap& Get() {
        static OnlineBenchMap map;
        return map;
    }
};

void BM_OnlineLookups(benchmark::State& state) {
    OnlineBenchMap::Get();
    qint32 found = 0;
    for (auto _ : state) {
        online::ClearLookupCache();
        tavRosreestr client;
        client.dblPacingSec = 0;
        found = 0;
        for (int i = 0; i < kLookups; ++i) {
            std::shared_ptr<tavPolygon> c;
            QString status;
            qint32 kind = 1;
            if (client.GetInfoKN(Number(i), c, false, status, false, true, kind) && c) ++found;
        }
    }
    online::ClearLookupCache();
    if (found != kLookups) state.SkipWithError("not every object found");
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_OnlineLookups)->Unit(benchmark::kMillisecond);

// The peer: the same addresses through the HTTP layer, the bodies only.
void BM_OnlineLookupsPeerHttpSend(benchmark::State& state) {
    OnlineBenchMap& map = OnlineBenchMap::Get();
    const online::PkkProtocol protocol;
    QList<QUrl> urls;
    for (int i = 0; i < kLookups; ++i)
        urls << QUrl(map.server.Base() + "/" + protocol.FeaturePath(1, Servis::KNToPKKId(Number(i))), QUrl::TolerantMode);
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QUrl& url : urls) {
            platform::HttpRequest request;
            request.url = url;
            bytes += platform::HttpSend(request).body.size();
        }
    }
    if (bytes == 0) state.SkipWithError("no bodies");
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_OnlineLookupsPeerHttpSend)->Unit(benchmark::kMillisecond);

// A ring of 10,000 points near Moscow, closed, in longitude/latitude degrees.
QList<std::pair<double, double>> OnlineBenchRing() {
    QList<std::pair<double, double>> ring;
    for (int i = 0; i < 10000; ++i) {
        const double a = 2 * M_PI * i / 10000;
        ring.append({37.6173 + 0.01 * std::cos(a) * (1 + 0.1 * std::sin(7 * a)), 55.7558 + 0.006 * std::sin(a)});
    }
    ring.append(ring.first());
    return ring;
}

void BM_OnlineAreaQueryText(benchmark::State& state) {
    const auto ring = OnlineBenchRing();
    const online::PkkProtocol protocol;
    qsizetype size = 0;
    for (auto _ : state) {
        const QString path = protocol.AreaQueryPath(1, online::AreaGeoJson(ring), 0);
        size = path.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_OnlineAreaQueryText)->Unit(benchmark::kMillisecond);

// The peer: the same geometry built and dumped by nlohmann, then percent-encoded by Qt.
void BM_OnlineAreaQueryTextPeerDump(benchmark::State& state) {
    const auto ring = OnlineBenchRing();
    qsizetype size = 0;
    for (auto _ : state) {
        nlohmann::json coordinates = nlohmann::json::array();
        for (const auto& [lon, lat] : ring) coordinates.push_back({lon, lat});
        const nlohmann::json geometry = {{"type", "Polygon"}, {"coordinates", nlohmann::json::array({coordinates})}};
        const nlohmann::json collection = {{"type", "GeometryCollection"}, {"geometries", nlohmann::json::array({geometry})}};
        const QByteArray encoded = QUrl::toPercentEncoding(QByteArray::fromStdString(collection.dump()));
        size = encoded.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_OnlineAreaQueryTextPeerDump)->Unit(benchmark::kMillisecond);

}  // namespace
