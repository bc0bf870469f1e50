// The address classifier: copying a region out of a synthetic DOMA.DBF (100,000 and 1,000,000
// rows, half of them the region's), and, over 10,000 and 100,000 streets of one locality, the
// street list, a name search and the house list of one street. Files and databases are built
// once per size in a temporary folder; each result is checked once outside the timed loop.

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <shapefil.h>

#include "kladr/database.h"
#include "kladr/folder.h"
#include "platform/codec.h"
#include "platform/error.h"

namespace {

QTemporaryDir& BenchDir() {
    static QTemporaryDir dir;
    return dir;
}

void BenchDbf(const QString& path, const std::vector<std::pair<const char*, int>>& fields, int rows,
              const std::function<QStringList(int)>& row) {
    DBFHandle h = DBFCreateEx(path.toLocal8Bit().constData(), "LDID/38");
    for (const auto& [name, width] : fields) DBFAddField(h, name, FTString, width, 0);
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = row(r);
        for (int c = 0; c < cells.size(); ++c) DBFWriteStringAttribute(h, r, c, platform::toCp866(cells[c]).constData());
    }
    DBFClose(h);
}

// A folder whose DOMA.DBF holds n houses, alternately of regions 77 and 50.
QString BenchFolder(int n) {
    const QString folder = BenchDir().filePath(QStringLiteral("dbf%1").arg(n));
    if (QFileInfo::exists(folder)) return folder;
    QDir().mkpath(folder);
    const std::vector<std::pair<const char*, int>> k = {{"NAME", 40}, {"SOCR", 10}, {"CODE", 13}, {"INDEX", 6}, {"OCATD", 11}};
    BenchDbf(folder + QStringLiteral("/KLADR.DBF"), k, 2, [](int r) {
        return r == 0 ? QStringList{QStringLiteral("Москва"), QStringLiteral("г"), QStringLiteral("7700000000000"), {}, QStringLiteral("45000000000")}
                      : QStringList{QStringLiteral("Московская"), QStringLiteral("обл"), QStringLiteral("5000000000000"), {}, QStringLiteral("46000000000")};
    });
    const std::vector<std::pair<const char*, int>> s = {{"NAME", 40}, {"SOCR", 10}, {"CODE", 17}, {"INDEX", 6}, {"OCATD", 11}};
    BenchDbf(folder + QStringLiteral("/STREET.DBF"), s, 0, [](int) { return QStringList(); });
    const std::vector<std::pair<const char*, int>> d = {{"NAME", 40}, {"KORP", 10}, {"SOCR", 10}, {"CODE", 19}, {"INDEX", 6}, {"OCATD", 11}};
    BenchDbf(folder + QStringLiteral("/DOMA.DBF"), d, n, [](int r) {
        const QString region = r % 2 ? QStringLiteral("50") : QStringLiteral("77");
        const int street = r / 2 / 50, house = r / 2 % 50 + 1;
        return QStringList{QStringLiteral("%1-%2").arg(house).arg(house * 2), QString(), QStringLiteral("ДОМ"),
                           region + QStringLiteral("000000001%1%2").arg(street, 4, 10, QChar(u'0')).arg(house, 4, 10, QChar(u'0')),
                           QStringLiteral("125009"), QStringLiteral("45286585000")};
    });
    return folder;
}

void BM_CopyRegionFromDoma(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString folder = BenchFolder(n);
    const Kladr::FolderIndex index = Kladr::FolderIndex::Read(folder);
    const QString path = BenchDir().filePath(QStringLiteral("copy%1.sqlite").arg(n));
    qint64 copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        Kladr::Database db;
        db.Open(path);
        state.ResumeTiming();
        copied = Kladr::CopyPrefix(db, index, QStringLiteral("77"));
    }
    if (copied != n / 2 + 1) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * copied);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_CopyRegionFromDoma)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A database of n streets in locality 77 000 000 001, ten houses on each of the first thousand.
Kladr::Database& BenchStreets(int n) {
    static std::map<int, std::unique_ptr<Kladr::Database>> dbs;
    auto& db = dbs[n];
    if (db) return *db;
    db = std::make_unique<Kladr::Database>();
    db->Open(BenchDir().filePath(QStringLiteral("streets%1.sqlite").arg(n)));
    const char* names[] = {"Ленина", "Садовая", "Лесная", "Школьная", "Советская", "Молодёжная", "Центральная", "Новая"};
    db->Exec("BEGIN");
    for (int i = 0; i < n; ++i) {
        const QString street = QStringLiteral("77000000001%1").arg(i, 4, 36, QChar(u'0')).toUpper();
        db->Insert("STREET", Kladr::Row{street + QStringLiteral("00"), QString::fromUtf8(names[i % 8]) + QString::number(i),
                                         QStringLiteral("ул"), QStringLiteral("45286585000"), QStringLiteral("125009")});
        if (i < 1000)
            for (int h = 1; h <= 10; ++h)
                db->Insert("DOMA", Kladr::Row{street + QStringLiteral("%1").arg(h, 4, 10, QChar(u'0')), QString::number(h),
                                               QStringLiteral("ДОМ"), std::nullopt, std::nullopt});
    }
    db->Exec("COMMIT");
    return *db;
}

Kladr::Parts BenchLocality() {
    Kladr::Parts p;
    p.R = QStringLiteral("77");
    p.P = QStringLiteral("001");
    return p;
}

void BM_StreetList(benchmark::State& state) {
    Kladr::Database& db = BenchStreets(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) rows = db.List(Kladr::Level::Street, BenchLocality()).Count();
    if (rows != state.range(0)) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_StreetList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StreetNameSearch(benchmark::State& state) {
    Kladr::Database& db = BenchStreets(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) rows = db.List(Kladr::Level::Street, BenchLocality(), QStringLiteral("ЛЕНИНА1")).Count();
    if (rows == 0) state.SkipWithError("nothing found");
}
BENCHMARK(BM_StreetNameSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HouseList(benchmark::State& state) {
    Kladr::Database& db = BenchStreets(int(state.range(0)));
    Kladr::Parts p = BenchLocality();
    p.U = QStringLiteral("0007");
    int rows = 0;
    for (auto _ : state) rows = db.List(Kladr::Level::House, p).Count();
    if (rows != 10) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_HouseList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
