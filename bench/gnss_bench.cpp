// Decoding throughput of the receiver stream: a synthetic stream of one-page messages (position,
// time and base records) each followed by a GGA sentence, fed in 4 KiB chunks. A receiver sends a
// few kilobytes a second; the figure shows the decoder keeps far ahead of it.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <bit>
#include <cmath>

#include "bench_support.h"
#include "gnss/gps.h"

namespace {

QByteArray be(quint64 v, int width) {
    QByteArray b;
    for (int i = width - 1; i >= 0; --i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray record(quint8 type, const QByteArray& data) {
    return QByteArray(1, static_cast<char>(type)) + QByteArray(1, static_cast<char>(data.size())) + data;
}

QByteArray message(int i) {
    const double lat = (55.0 + i * 1e-7) * M_PI / 180, lon = 37.5 * M_PI / 180;
    QByteArray data = QByteArray(1, 7) + QByteArray(1, 0) + QByteArray(1, 0);
    data += record(1, be(i, 4) + be(2300, 2) + QByteArray(1, 12) + QByteArray(1, 0) + QByteArray(1, 7) + QByteArray(1, 0));
    data += record(2, be(std::bit_cast<quint64>(lat), 8) + be(std::bit_cast<quint64>(lon), 8) + be(std::bit_cast<quint64>(150.0), 8));
    data += record(35, QByteArray(1, 0) + "BASE0001" + "12" + QByteArray(24, 1));
    quint32 sum = 0x28 + 0x40 + data.size();
    for (char c : data) sum += static_cast<quint8>(c);
    QByteArray page = "\r\n" + QByteArray(1, 2) + QByteArray(1, 0x28) + QByteArray(1, 0x40) +
                      QByteArray(1, static_cast<char>(data.size())) + data + QByteArray(1, static_cast<char>(sum & 0xFF)) +
                      QByteArray(1, 3);
    const QByteArray body = "GPGGA,123519.00,5545.5,N,03737.2,E,4,12,0.9,150.5,M,14.2,M,1.5,0031";
    quint8 x = 0;
    for (char c : body) x ^= static_cast<quint8>(c);
    return page + "$" + body + "*" + QByteArray::number(x, 16).rightJustified(2, '0').toUpper();
}

void BM_DecodeStream(benchmark::State& state) {
    QByteArray stream;
    for (int i = 0; stream.size() < state.range(0) * 1024 * 1024; ++i) stream += message(i);
    {
        // The last message's position comes out of the stream (latitude 55 degrees and a little).
        tavGPS g;
        for (qsizetype i = 0; i < stream.size(); i += 4096) g.LoadInput(QByteArrayView(stream).sliced(i, qMin<qsizetype>(4096, stream.size() - i)));
        if (!bench::Expect(state, std::abs(g.lat() - 55.0) < 0.1 || std::abs(g.lat() - 55.0 * M_PI / 180) < 0.01,
                           "no position decoded"))
            return;
    }
    for (auto _ : state) {
        tavGPS g;
        for (qsizetype i = 0; i < stream.size(); i += 4096) g.LoadInput(QByteArrayView(stream).sliced(i, qMin<qsizetype>(4096, stream.size() - i)));
        benchmark::DoNotOptimize(g.lat());
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_DecodeStream)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
