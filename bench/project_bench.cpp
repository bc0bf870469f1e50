// Opening and saving a project of 50,000 to 400,000 points (100 points a contour) beside its
// peers: a minimal C++ line reader of the same bytes (every line split off; number lines read
// with from_chars, the rest kept as std::string), and writing the same bytes to a file (synced
// and renamed over it, beside the save command).
//
// With --peak, after the benchmarks the program opens each size's file in a child process of its
// own and prints the peak memory of the open beside the file's size, and the time of that first
// open beside the line reader's in a child of its own: the rounds above reuse the memory of the
// model the round before left, a program opening a project builds it in memory it never touched.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/project_state.h"
#include "common/record_lines.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "platform/codec.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "platform/heap.h"

namespace {

// A full address line as the address record writes it: every field filled, with a basis document.
QString FullAddressLine() {
    const QChar rs(30);
    const QStringList doc = {QStringLiteral("558502029900"), QStringLiteral("Постановление"), QString(),
                             QStringLiteral("1234"), QStringLiteral("12.05.2020"), QStringLiteral("Администрация"),
                             QString(), QStringLiteral("0:00:00"), QString(), QString(), QString(),
                             QStringLiteral("0:00:00"), QStringLiteral("0:00:00"), QStringLiteral("C:\\scan.pdf"),
                             QString(), QString(), QString(), QStringLiteral("0:00:00"), QStringLiteral("0:00:00"),
                             QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
    const QStringList f = {
        QStringLiteral("46228000000"), QStringLiteral("5000002400000"), QStringLiteral("142100"), QStringLiteral("50"),
        QStringLiteral("р-н"), QStringLiteral("Подольский"), QStringLiteral("г."), QStringLiteral("Подольск"),
        QStringLiteral("101"), QString(), QStringLiteral("102"), QString(), QStringLiteral("д."),
        QStringLiteral("Борисовка"), QStringLiteral("ул."), QStringLiteral("Лесная"), QStringLiteral("104"),
        QStringLiteral("5"), QStringLiteral("105"), QStringLiteral("2"), QStringLiteral("106"), QStringLiteral("1"),
        QStringLiteral("107"), QStringLiteral("12"), QStringLiteral("около пруда"),
        QStringLiteral("Московская область, г. Подольск, д. Борисовка, ул. Лесная, д. 5"), QString(), doc.join(rs),
        QStringLiteral("46760000"), QStringLiteral("1"), QStringLiteral("01.02.2021"),
        QStringLiteral("0c5b2444-70a0-4932-980c-b4dc0d3f02b5"), QStringLiteral("1"), QStringLiteral("мкр."),
        QStringLiteral("Южный")};
    return f.join(QChar(9));
}

void FillProject(qint64 points, bool withAddresses = false) {
    Servis::ResetState();
    const QString address = FullAddressLine();
    auto& p = Servis::project();
    p.bytProjectType = 0;
    const qint64 contours = points / 100;
    for (qint64 c = 0; c < contours; ++c) {
        auto pol = std::make_shared<tavPolygon>();
        pol->Name = QStringLiteral("ЗУ%1").arg(c + 1);
        pol->TipPod = 5;
        for (int k = 0; k < 100; ++k)
            pol->AddTochka(QStringLiteral("н%1").arg(c * 100 + k + 1), 455000.0 + c * 10 + k * 0.125,
                           2201000.0 + c * 10 - k * 0.25);
        pol->KalkMaxMin(true);
        if (withAddresses) pol->AddressObj.Edit().Import(address);
        p.collPolygons.Add(pol, pol->Name);
    }
}

const QByteArray& FileOf(qint64 points) {
    static std::map<qint64, QByteArray> files;
    auto it = files.find(points);
    if (it == files.end()) {
        FillProject(points);
        it = files.emplace(points, ProjectFile::ProjectFileBytes()).first;
        Servis::ResetState();
    }
    return it->second;
}

// The peer reader: the lines of the bytes, each number line as a double and every other line
// as a string of its own.
struct PeerModel {
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

void PeerRead(const QByteArray& bytes, PeerModel& m) {
    m.numbers.clear();
    m.texts.clear();
    const char* b = bytes.constData();
    const char* end = b + bytes.size();
    // Its arrays are sized from the count of lines first, as a reader of a whole file in memory
    // does: grown by doubling, a few arrays of hundreds of megabytes cost more in fresh pages
    // than the reading itself.
    const auto lines = static_cast<size_t>(std::count(b, end, '\n')) + 1;
    m.numbers.reserve(lines);
    m.texts.reserve(lines);
    std::string number;
    while (b < end) {
        const char* nl = static_cast<const char*>(std::memchr(b, '\n', static_cast<size_t>(end - b)));
        const char* e = nl ? nl : end;
        const char* le = e > b && e[-1] == '\r' ? e - 1 : e;
        number.assign(b, le);
        for (char& c : number)
            if (c == ',') c = '.';
        double v = 0;
        const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
        if (r.ec == std::errc() && r.ptr == number.data() + number.size() && !number.empty()) m.numbers.push_back(v);
        else m.texts.emplace_back(b, le);
        b = nl ? nl + 1 : end;
    }
}

constexpr int kSizes[] = {50000, 100000, 200000, 400000};

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

void Report(benchmark::State& state, const QByteArray& bytes) {
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// The open project holds the contours of 100 points each that the file was written from, and
// its neighbours.
bool OpenedWhole(qint64 contours, qint64 neighbours = 0) {
    const auto& polygons = Servis::project().collPolygons;
    qint64 points = 0;
    for (const auto& pol : polygons) points += pol->objTochki->Count();
    return polygons.Count() == contours && points == 100 * contours && Servis::project().collSmegniki.Count() == neighbours;
}

// Opens the file once a round; the model's release is not the reader's time. The first open,
// untimed, checks what was read (and, as for the peer, leaves the memory of a model in the heap).
void OpenEach(benchmark::State& state, const QByteArray& bytes, qint64 contours, qint64 neighbours = 0) {
    const bool read = ProjectFile::ParseProject(bytes) && OpenedWhole(contours, neighbours);
    Servis::ResetState();
    if (!bench::Expect(state, read, "the file does not open to its contours")) return;
    const long faults = MinorFaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProjectFile::ParseProject(bytes));
        state.PauseTiming();
        Servis::ResetState();
        state.ResumeTiming();
    }
    // Fresh pages of a round (the release included): a page first touched costs far more than
    // the reading of its bytes on a virtual machine.
    state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
}

void BM_Open(benchmark::State& state) {
    const QByteArray& bytes = FileOf(state.range(0));
    OpenEach(state, bytes, state.range(0) / 100);
    Report(state, bytes);
}
BENCHMARK(BM_Open)->Apply(Sizes);

void BM_OpenPeerLineReader(benchmark::State& state) {
    const QByteArray& bytes = FileOf(state.range(0));
    PeerModel m;
    // Once untimed, as ours: an X and a Y line for every point at least.
    PeerRead(bytes, m);
    const bool read = static_cast<qint64>(m.numbers.size()) >= 2 * state.range(0);
    if (!bench::Expect(state, read, "not the numbers of the points")) return;
    const long faults = MinorFaults();
    // Its arrays are kept from round to round, as ours reuses the heap its freed model leaves: a
    // round that freed them could hand their pages back to the system (the heap top is trimmed
    // past 512 MB) and pay for every page again, which is not the reading.
    for (auto _ : state) {
        PeerRead(bytes, m);
        benchmark::DoNotOptimize(m.numbers.data());
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
    Report(state, bytes);
}
BENCHMARK(BM_OpenPeerLineReader)->Apply(Sizes);

QString SavePath() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.tv3"));
}

void WriteFile(const QByteArray& bytes) {
    QFile f(SavePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
}

// Ours: the project written to the file as the atomic save writes it, a chunk at a time,
// without its flush to disk (which the peer has not either).
void Save(benchmark::State& state) {
    qsizetype size = 0;
    {
        // Once untimed: the file written is the project's whole text.
        QFile f(SavePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        Servis::LineWriter out(Servis::LineCodec::Cp1251, [&](const char* data, qsizetype n) {
            size += n;
            return f.write(data, n) == n;
        });
        ProjectFile::WriteProject(out);
        if (!bench::Expect(state, out.Finish() && size == ProjectFile::ProjectFileBytes().size(), "not the whole project written"))
            return;
    }
    for (auto _ : state) {
        QFile f(SavePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        size = 0;
        Servis::LineWriter out(Servis::LineCodec::Cp1251, [&](const char* data, qsizetype n) {
            size += n;
            return f.write(data, n) == n;
        });
        ProjectFile::WriteProject(out);
        if (!out.Finish()) std::abort();
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void BM_SaveFresh(benchmark::State& state) {
    FillProject(state.range(0));
    Save(state);
    Servis::ResetState();
}
BENCHMARK(BM_SaveFresh)->Apply(Sizes);

void BM_SaveAfterOpen(benchmark::State& state) {
    if (!bench::Expect(state, ProjectFile::ParseProject(FileOf(state.range(0))) && OpenedWhole(state.range(0) / 100),
                       "the file does not open to its contours"))
        return;
    Save(state);
    Servis::ResetState();
}
BENCHMARK(BM_SaveAfterOpen)->Apply(Sizes);

void BM_SavePeerRawWrite(benchmark::State& state) {
    const QByteArray& bytes = FileOf(state.range(0));
    WriteFile(bytes);
    if (!bench::Expect(state, QFileInfo(SavePath()).size() == bytes.size(), "not the whole file written")) return;
    for (auto _ : state) WriteFile(bytes);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_SavePeerRawWrite)->Apply(Sizes);

// The save command after an open, as the program saves (the lines written to a temporary file as
// they are made, synced, renamed over the file), beside the same bytes written to a temporary
// file, synced and renamed; wall times, the sync being a wait.
void BM_SaveProjectAfterOpen(benchmark::State& state) {
    const QByteArray& bytes = FileOf(state.range(0));
    if (!bench::Expect(state, ProjectFile::ParseProject(bytes) && OpenedWhole(state.range(0) / 100),
                       "the file does not open to its contours"))
        return;
    const QString path = SavePath();
    QFile::remove(path);
    const bool saved = ProjectFile::SaveProject(path);
    QFile f(path);
    if (!bench::Expect(state, saved && f.open(QIODevice::ReadOnly) && f.readAll() == ProjectFile::ProjectFileBytes(),
                       "not the project's bytes saved"))
        return;
    for (auto _ : state)
        if (!ProjectFile::SaveProject(path)) std::abort();
    Servis::ResetState();
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_SaveProjectAfterOpen)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavePeerSyncedWrite(benchmark::State& state) {
    const QByteArray& bytes = FileOf(state.range(0));
    const QByteArray path = QFile::encodeName(SavePath()), temp = path + ".tmp";
    const auto save = [&] {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
        return ::close(fd) == 0 && written && ::rename(temp.constData(), path.constData()) == 0;
    };
    if (!bench::Expect(state, save() && QFileInfo(SavePath()).size() == bytes.size(), "not the whole file written")) return;
    for (auto _ : state)
        if (!save()) std::abort();
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_SavePeerSyncedWrite)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200,000 points with a full address in every contour.
void BM_SaveAddresses(benchmark::State& state) {
    FillProject(200000, true);
    Save(state);
    Servis::ResetState();
}
BENCHMARK(BM_SaveAddresses)->Unit(benchmark::kMillisecond);

void BM_OpenAddresses(benchmark::State& state) {
    FillProject(200000, true);
    const QByteArray bytes = ProjectFile::ProjectFileBytes();
    Servis::ResetState();  // the built project's release is not the reader's time
    OpenEach(state, bytes, 2000);
}
BENCHMARK(BM_OpenAddresses)->Unit(benchmark::kMillisecond);

// An open while a project of the same size is open: the new project is built beside the old one,
// in memory the process has not touched yet (a page fault per page), and the old one is
// released after.
void BM_OpenOverOpen(benchmark::State& state) {
    FillProject(200000, true);
    const QByteArray bytes = ProjectFile::ProjectFileBytes();
    Servis::ResetState();
    if (!bench::Expect(state, ProjectFile::ParseProject(bytes) && OpenedWhole(2000), "the file does not open to its contours"))
        return;
    for (auto _ : state) benchmark::DoNotOptimize(ProjectFile::ParseProject(bytes));
    Servis::ResetState();
}
BENCHMARK(BM_OpenOverOpen)->Unit(benchmark::kMillisecond);

// 2,000 contours of 100 points, each with a land use of its own: permitted uses under the
// town-planning regulation, size limits and an establishing document (the record line the
// land-use record writes).
QString FullLandUseLine() {
    const QChar fs(28), rs(30);
    const QStringList doc = {QStringLiteral("558203000000"), QStringLiteral("Правила землепользования и застройки"),
                             QString(), QStringLiteral("15/4"), QStringLiteral("12.05.2020"),
                             QStringLiteral("Администрация"), QString(), QStringLiteral("0:00:00"), QString(), QString(),
                             QString(), QStringLiteral("0:00:00"), QStringLiteral("0:00:00"), QString(), QString(),
                             QString(), QString(), QStringLiteral("0:00:00"), QStringLiteral("0:00:00"),
                             QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
    const QString uses = QStringLiteral("214001002001\tДля индивидуального жилищного строительства") + QChar(0xA6) +
                         QStringLiteral("214001004000\tВедение личного подсобного хозяйства");
    return QStringList{QStringLiteral("2"), QStringLiteral("Для индивидуального жилищного строительства"),
                       QStringLiteral("3"), QStringLiteral("214001002001"), QStringLiteral("600"),
                       QStringLiteral("1500"), doc.join(rs), uses}
        .join(fs);
}

void FillLandUses() {
    FillProject(200000);
    const QString line = FullLandUseLine();
    for (const auto& pol : Servis::project().collPolygons) {
        pol->IsUtilization = true;
        pol->LandUse.Edit().Import(line);
    }
}

void BM_SaveLandUses(benchmark::State& state) {
    FillLandUses();
    Save(state);
    Servis::ResetState();
}
BENCHMARK(BM_SaveLandUses)->Unit(benchmark::kMillisecond);

void BM_OpenLandUses(benchmark::State& state) {
    FillLandUses();
    const QByteArray bytes = ProjectFile::ProjectFileBytes();
    Servis::ResetState();
    OpenEach(state, bytes, 2000);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_OpenLandUses)->Unit(benchmark::kMillisecond);

// n neighbour blocks as the neighbour record writes them (33 lines: every field filled, two
// documents of the right), added at the end of a written file that has no print blocks.
void AddNeighbourBlocks(QByteArray& bytes, int n) {
    const QStringList doc = {QStringLiteral("558401000000"), QStringLiteral("Выписка из ЕГРН"), QString(),
                             QStringLiteral("50-01/123"), QStringLiteral("15.02.2024"),
                             QStringLiteral("Управление Росреестра"), QString(), QStringLiteral("0:00:00"), QString(),
                             QString(), QString(), QStringLiteral("0:00:00"), QStringLiteral("0:00:00"), QString(),
                             QString(), QString(), QString(), QStringLiteral("0:00:00"), QStringLiteral("0:00:00"),
                             QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
    const QString docs = doc.join(QChar(9)) + QChar(0xB6) + doc.join(QChar(9));
    QString text;
    for (int k = 1; k <= n; ++k) {
        const QStringList block = {
            QStringLiteral("90"), QStringLiteral("33"), QStringLiteral("91"), QStringLiteral("Иванов Иван Иванович %1").arg(k),
            QStringLiteral("92"), QStringLiteral("50:01:0101010:%1").arg(k), QStringLiteral("93"), QStringLiteral("собственность"),
            QStringLiteral("94"), QStringLiteral("Московская обл., г. Подольск, ул. Ленина, д. %1").arg(k),
            QStringLiteral("95"), QStringLiteral("г. Подольск, ул. Мира, д. 5"), QStringLiteral("96"), QString(),
            QStringLiteral("103"), QStringLiteral("паспорт 46 01 123456"), QStringLiteral("104"), QStringLiteral("Иванова М. С."),
            QStringLiteral("97"), QStringLiteral("доверенность 50 АБ 1234567"), QStringLiteral("98"), QStringLiteral("лично"),
            QStringLiteral("99"), QStringLiteral("10.03.2024"), QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("102"), QStringLiteral("0"), QStringLiteral("903"),
            QStringLiteral("ivanov@example.ru"), QStringLiteral("902"), docs};
        text += block.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    // The file holds no print blocks: the neighbours go last, before the writer's final line.
    if (!bytes.endsWith("\r\n\r\n")) std::abort();
    bytes.insert(bytes.size() - 2, platform::toCp1251(text));
}

// 2,000 contours of 100 points and 200 neighbours.
const QByteArray& NeighboursFile() {
    static const QByteArray bytes = [] {
        FillProject(200000);
        QByteArray b = ProjectFile::ProjectFileBytes();
        Servis::ResetState();
        AddNeighbourBlocks(b, 200);
        return b;
    }();
    return bytes;
}

void BM_OpenNeighbours(benchmark::State& state) {
    const QByteArray& bytes = NeighboursFile();
    OpenEach(state, bytes, 2000, 200);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_OpenNeighbours)->Unit(benchmark::kMillisecond);

// Saves the project the file opens to.
void SaveOpened(benchmark::State& state, const QByteArray& bytes) {
    if (!bench::Expect(state, ProjectFile::ParseProject(bytes) && OpenedWhole(2000, 200), "the file does not open to its contours"))
        return;
    Save(state);
    Servis::ResetState();
}

void BM_SaveNeighbours(benchmark::State& state) { SaveOpened(state, NeighboursFile()); }
BENCHMARK(BM_SaveNeighbours)->Unit(benchmark::kMillisecond);

// The land uses of the 2,000 contours and the 200 neighbours together.
const QByteArray& LandUsesNeighboursFile() {
    static const QByteArray bytes = [] {
        FillLandUses();
        QByteArray b = ProjectFile::ProjectFileBytes();
        Servis::ResetState();
        AddNeighbourBlocks(b, 200);
        return b;
    }();
    return bytes;
}

void BM_OpenLandUsesNeighbours(benchmark::State& state) {
    const QByteArray& bytes = LandUsesNeighboursFile();
    OpenEach(state, bytes, 2000, 200);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_OpenLandUsesNeighbours)->Unit(benchmark::kMillisecond);

void BM_SaveLandUsesNeighbours(benchmark::State& state) { SaveOpened(state, LandUsesNeighboursFile()); }
BENCHMARK(BM_SaveLandUsesNeighbours)->Unit(benchmark::kMillisecond);

qint64 PeakKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The child: opens the file (or, with peer, reads its bytes and their lines as the line reader
// does) and prints the peak memory before and after, the wall and the CPU time of it.
int OpenPeak(const QString& path, bool peer) {
    Servis::ResetState();
    const qint64 before = PeakKiB();
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = CpuMs();
    if (peer) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return 1;
        PeerModel m;
        PeerRead(f.readAll(), m);
        benchmark::DoNotOptimize(m.numbers.data());
    } else {
        QString error;
        if (!ProjectFile::ReadProjectFile(path, &error)) {
            std::printf("not read: %s\n", qPrintable(error));
            return 1;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    std::printf("%lld %lld %.1f %.1f\n", static_cast<long long>(before), static_cast<long long>(PeakKiB()), ms,
                CpuMs() - cpu);
    return 0;
}

// Runs the child on the file: its four figures, empty when it failed.
QList<QByteArray> RunChild(const char* self, const char* mode) {
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode), SavePath()});
    child.waitForFinished(-1);
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    return f.size() == 4 ? f : QList<QByteArray>();
}

void ReportPeaks(const char* self) {
    std::printf("\nFirst open in a fresh process beside the line reader in one (child processes; peak: VmHWM after\n"
                "minus before; times wall / CPU in ms)\n");
    std::printf("%8s %9s %9s %9s %15s %15s %10s\n", "points", "file MiB", "peak+ MiB", "peak/file", "open ms",
                "reader ms", "open/reader");
    for (const int n : kSizes) {
        const QByteArray& bytes = FileOf(n);
        {
            QFile f(SavePath());
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
            f.write(bytes);
        }
        const QList<QByteArray> open = RunChild(self, "--open-peak");
        const QList<QByteArray> peer = RunChild(self, "--peer-peak");
        if (open.isEmpty() || peer.isEmpty()) {
            std::printf("%8d: a child failed\n", n);
            continue;
        }
        const double file = static_cast<double>(bytes.size()) / (1 << 20);
        const double peak = static_cast<double>(open[1].toLongLong() - open[0].toLongLong()) / 1024;
        std::printf("%8d %9.1f %9.1f %9.2f %7.1f /%6.1f %7.1f /%6.1f %10.2f\n", n, file, peak, peak / file,
                    open[2].toDouble(), open[3].toDouble(), peer[2].toDouble(), peer[3].toDouble(),
                    open[3].toDouble() / peer[3].toDouble());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::ApplyHeapSettings()) platform::UseOneHeapArena();  // as the program runs
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--open-peak") == 0) return OpenPeak(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 3 && std::strcmp(argv[1], "--peer-peak") == 0) return OpenPeak(QString::fromLocal8Bit(argv[2]), true);
    bool peaks = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peak") == 0) peaks = true;
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (peaks) ReportPeaks(argv[0]);
    return 0;
}
