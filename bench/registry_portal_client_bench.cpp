// The registry portal's getEvents answer read into the events of the requests: 2,000, 20,000 and
// 80,000 events over a tenth as many requests (each request: one OUTDOC and STATUS events at
// rising minutes), as the portal's SOAP text with its envelope. Counter: events a second.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "registry/portal/exchange.h"

namespace {

QByteArray EventsAnswer(int events) {
    const int requests = std::max(1, events / 10);
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                      "<soap:Body><ns2:getEventsResponse xmlns:ns2=\"urn://x-artefacts-test/portal/1.0\">";
    for (int i = 0; i < events; ++i) {
        const int request = i % requests, serial = i / requests;
        const QByteArray number = "77-0-1-" + QByteArray::number(100000 + request);
        body += "<events><requestNumber>" + number + "</requestNumber><eventID>" + number + "/" + QByteArray::number(serial) +
                "</eventID><eventType>" + (serial == 0 ? "OUTDOC" : "STATUS") + "</eventType><eventDate>2024-03-01T" +
                QByteArray::number(10 + serial / 60) + ":" + QByteArray::number(10 + serial % 50) + ":00</eventDate></events>";
    }
    return body + "</ns2:getEventsResponse></soap:Body></soap:Envelope>";
}

void BM_GetEventsIntoRequests(benchmark::State& state) {
    const int events = int(state.range(0));
    const QByteArray body = EventsAnswer(events);
    qsizetype requests = 0;
    for (auto _ : state) {
        tavExchange::RequestCollection collRequests;
        const auto answer = tavExchange::ReadAnswer(body, QStringLiteral("getEvents"));
        tavExchange::ReadEvents(answer.response, collRequests);
        requests = collRequests.Count();
        benchmark::DoNotOptimize(requests);
    }
    if (requests != std::max(1, events / 10)) {
        static std::string why;
        why = "wrong number of requests: " + std::to_string(requests);
        state.SkipWithError(why.c_str());
    }
    state.counters["events/s"] = benchmark::Counter(double(events) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = double(body.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GetEventsIntoRequests)->Arg(2000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
