// Contour and image builders the benchmarks share.

#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "model/polygon/polygon.h"
#include "model/print/print_object.h"

namespace bench {

// The peers' line reader: the file read a megabyte at a time, line(begin, end) called for each
// line without its CR LF. False when the file cannot be opened.
template <class F>
bool ForEachFileLine(const char* path, F&& line) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<char> buffer(1 << 20);
    size_t have = 0;
    for (;;) {
        const size_t n = std::fread(buffer.data() + have, 1, buffer.size() - have, f);
        have += n;
        const char* b = buffer.data();
        const char* end = b + have;
        const char* last = nullptr;
        while (b < end) {
            const char* nl = static_cast<const char*>(std::memchr(b, '\n', size_t(end - b)));
            if (!nl && n > 0) break;  // the rest of the line comes with the next read
            const char* le = nl ? nl : end;
            if (le > b && le[-1] == '\r') --le;
            line(b, le);
            b = nl ? nl + 1 : end;
            last = b;
        }
        if (n == 0) break;
        have = last ? size_t(end - last) : have;
        if (last) std::memmove(buffer.data(), last, have);
        if (have == buffer.size()) buffer.resize(buffer.size() * 2);
    }
    std::fclose(f);
    return true;
}

// A closed ring of n points on a circle of radius R about (cx, cy), coordinates to the centimetre,
// points named 1..n.
std::shared_ptr<tavPolygon> Ring(int n, double R, double cx, double cy, qint32 kind = 5, const QString& name = {});

// A square of side `size` with its first corner at (x0, y0), points 1..4.
std::shared_ptr<tavPolygon> Square(qint32 kind, const QString& name, double x0, double y0, double size);

// A boundary plan dividing one source parcel (kind of works 1, the newest schema) into `parcels`
// formed parcels "ЗУ1".. of block 50:12:0101010: rings of `points` points, 20 m in radius, 100 m
// apart, a hundred to a row; each with the source number and, when given, the providing parcel.
void DivisionProject(int parcels, int points, const QString& providing = {});

// The check of a benchmark's result, made once outside the timed loop: a broken path must not
// look fast. Ends the benchmark with the reason when the result is wrong; true when it holds.
inline bool Expect(benchmark::State& state, bool holds, const char* what) {
    if (!holds) state.SkipWithError(what);
    return holds;
}

// The same for a figure that must come within tolerance of the expected one.
inline bool ExpectNear(benchmark::State& state, double value, double expected, double tolerance, const char* what) {
    return Expect(state, std::abs(value - expected) <= tolerance, what);
}

// The labels of a sheet for the hover pick: n boxes of 60 x 14 pixels on a grid of 200 columns
// (70 x 20 pixels a cell), a tenth of them turned 30 degrees; boxes gets their unturned boxes
// (edges included) for the peer.
QList<std::shared_ptr<tavPrintObject>> SheetLabels(int n, QList<QRect>& boxes);
// The hover pick's peer: for each point the first box holding it (QRect::contains); the number
// of points that found one.
int FirstBoxHits(const QList<QRect>& boxes, const QList<QPoint>& points);

// A 1920 x 1080 picture at 96 dpi to draw the map into.
QImage Target(QImage::Format format);

// The share of the picture's pixels that are not white: what a drawing put on it.
double InkedShare(const QImage& img);

// The process's peak resident memory so far (it only rises), in kilobytes and in megabytes.
long PeakResidentKb();
inline double PeakResidentMb() { return double(PeakResidentKb()) / 1024.0; }

// How far the process's resident memory rose above where it stood while `work` ran, in megabytes:
// the heap's free memory is handed back and the kernel's peak mark reset first, so the figure is
// the work's own peak (what it built, what it held on the way) whatever ran before in the process.
double PeakGrowthMb(const std::function<void()>& work);

// Runs openssl with args (the GOST engine's key and certificate making); its exit code, -1 when it
// did not end normally.
int RunOpenssl(const QStringList& args);

}  // namespace bench
