#include "kladr/database.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/chosen_file.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace Kladr {
namespace {

constexpr int ErrKladrDb = 3146;  // the engine refused a statement or the file

[[noreturn]] void KladrDbRaise(sqlite3* db, const QString& what = QString()) {
    QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("нет памяти");
    if (!what.isEmpty()) text = what + QStringLiteral(": ") + text;
    throw AppError(ErrKladrDb, QStringLiteral("База данных КЛАДР: ") + text);
}

// One prepared statement, finalised when it goes.
class KladrStmt {
public:
    KladrStmt(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray s = sql.toUtf8();
        if (sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st_, nullptr) != SQLITE_OK) KladrDbRaise(db);
    }
    ~KladrStmt() { sqlite3_finalize(st_); }
    KladrStmt(const KladrStmt&) = delete;
    KladrStmt& operator=(const KladrStmt&) = delete;

    void Bind(int i, const QString& v) {
        sqlite3_bind_text16(st_, i, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
    }
    // True while there is a row.
    bool Step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) KladrDbRaise(db_);
        return false;
    }
    QString Text(int col) const {
        const void* p = sqlite3_column_text16(st_, col);
        if (!p) return QString();
        return QString::fromUtf16(static_cast<const char16_t*>(p), sqlite3_column_bytes16(st_, col) / 2);
    }
    std::optional<QString> Optional(int col) const {
        if (sqlite3_column_type(st_, col) == SQLITE_NULL) return std::nullopt;
        return Text(col);
    }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

const QCollator& KladrCollator() {
    static const QCollator c = [] {
        QCollator k(QLocale(QLocale::Russian, QLocale::Russia));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

void KladrFoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const void* p = sqlite3_value_text16(argv[0]);
    if (!p) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString folded =
        FoldName(QString::fromUtf16(static_cast<const char16_t*>(p), sqlite3_value_bytes16(argv[0]) / 2));
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

// The code conditions of each level (constants only; the parts are bound as ?1 and ?2, the
// prefix range that the CODE index answers).
struct KladrLevelSql {
    const char* table;
    const char* where;
    bool fullName;
};

const KladrLevelSql& KladrLevel(Level level) {
    static const KladrLevelSql levels[] = {
        {"KLADR", "substr(CODE, -11) = '00000000000'", true},
        {"KLADR", "CODE >= ?1 AND CODE < ?2 AND substr(CODE, -8) = '00000000' AND CODE <> ?3", true},
        {"KLADR",
         "CODE >= ?1 AND CODE < ?2 AND substr(CODE, -5) = '00000' AND (substr(CODE, 6, 3) <> '000' OR "
         "CODE IN ('7700000000000', '7800000000000', '9900000000000'))",
         true},
        {"KLADR", "CODE >= ?1 AND CODE < ?2 AND substr(CODE, -2) = '00' AND substr(CODE, 9, 3) <> '000'", true},
        {"STREET", "CODE >= ?1 AND CODE < ?2 AND substr(CODE, -2) = '00'", true},
        {"DOMA", "CODE >= ?1 AND CODE < ?2", false},
    };
    return levels[int(level)];
}

QString KladrPrefix(Level level, const Parts& p) {
    switch (level) {
    case Level::Region: return QString();
    case Level::District: return p.R;
    case Level::City: return p.R + p.D;
    case Level::Locality: return p.R + p.D + p.G;
    case Level::Street: return p.R + p.D + p.G + p.P;
    case Level::House: return p.R + p.D + p.G + p.P + p.U;
    }
    return QString();
}

void KladrCheckTable(const char* table) {
    if (qstrcmp(table, "KLADR") && qstrcmp(table, "STREET") && qstrcmp(table, "DOMA"))
        throw AppError(5, QStringLiteral("Нет таблицы ") + QString::fromLatin1(table));
}

}  // namespace

QString FoldName(const QString& s) { return s.toCaseFolded(); }

int CompareNames(const QString& a, const QString& b) { return KladrCollator().compare(a, b); }

const Row* Result::Find(const QString& code) const {
    for (const Row& r : rows)
        if (r.CODE == code) return &r;
    return nullptr;
}

Database::Database() = default;
Database::~Database() { Close(); }

QString Database::DefaultPath() { return platform::programPath(platform::Place::User, QStringLiteral("KLADR/KLADR.sqlite")); }

void Database::Open(const QString& path) {
    Close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // SQLite opens the path itself: a FIFO, a device or a folder in the database's place is
    // refused before it does, so that no read of one can hold the program.
    if (struct stat st {}; ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw AppError(ErrKladrDb, QStringLiteral("База данных КЛАДР %1 не открывается: %2")
                                       .arg(path, platform::ChosenFileText({platform::ChosenFileRefusal::NotAFile}, 0, path)));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("нет памяти");
        sqlite3_close(db);
        throw AppError(ErrKladrDb, QStringLiteral("База данных КЛАДР %1 не открывается: %2").arg(path, why));
    }
    db_ = db;
    path_ = path;
    try {
        if (sqlite3_create_function_v2(db, "kladr_fold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                       KladrFoldFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
            KladrDbRaise(db);
        for (const char* t : {"KLADR", "STREET", "DOMA"}) {
            Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CODE TEXT, NAME TEXT, SOCR TEXT, OCATD TEXT, \"INDEX\" TEXT)")
                     .arg(QLatin1String(t)).toUtf8().constData());
            Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_CODE ON %1 (CODE)").arg(QLatin1String(t)).toUtf8().constData());
        }
    } catch (const AppError& e) {
        Close();
        throw AppError(e.number(), QStringLiteral("%1 (%2)").arg(e.description(), path));
    }
}

void Database::Close() {
    for (sqlite3_stmt*& st : insert_) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::Exec(const char* sql) {
    if (!db_) throw AppError(91, QStringLiteral("База данных КЛАДР не открыта"));
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        const QString why = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db_));
        sqlite3_free(msg);
        throw AppError(ErrKladrDb, QStringLiteral("База данных КЛАДР: ") + why);
    }
}

Result Database::List(Level level, const Parts& parts, const std::optional<QString>& search) {
    if (!db_) throw AppError(91, QStringLiteral("База данных КЛАДР не открыта"));
    const KladrLevelSql& l = KladrLevel(level);
    QString sql = QStringLiteral("SELECT CODE, NAME, SOCR, OCATD, \"INDEX\" FROM %1 WHERE %2")
                      .arg(QLatin1String(l.table), QLatin1String(l.where));
    if (search) sql += QStringLiteral(" AND instr(kladr_fold(NAME), ?4) > 0");
    // Ordered here, not by the engine: a collation callback compares two names afresh at every
    // step of the engine's sort, where a sort key is built once a row.
    KladrStmt st(db_, sql);
    if (level != Level::Region) {
        const QString prefix = KladrPrefix(level, parts);
        st.Bind(1, prefix);
        st.Bind(2, prefix + QString::fromUcs4(U"\U0010FFFF"));
    }
    if (level == Level::District) st.Bind(3, parts.R + QStringLiteral("00000000000"));
    if (search) st.Bind(4, FoldName(*search));
    struct Keyed {
        bool nameNull;
        QCollatorSortKey key;
        Row row;
    };
    std::vector<Keyed> keyed;
    const QCollator& collator = KladrCollator();
    while (st.Step()) {
        Row row{st.Text(0), st.Text(1), st.Text(2), st.Optional(3), st.Optional(4)};
        const bool nameNull = sqlite3_column_type(st.get(), 1) == SQLITE_NULL;
        keyed.push_back(Keyed{nameNull, collator.sortKey(row.NAME), std::move(row)});
    }
    // Names in the classifier's order (a missing name first), equal names by code.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.nameNull != b.nameNull) return a.nameNull;
        if (const int c = a.key.compare(b.key)) return c < 0;
        return a.row.CODE < b.row.CODE;
    });
    Result r;
    r.rows.reserve(keyed.size());
    for (Keyed& k : keyed) r.rows.push_back(std::move(k.row));
    return r;
}

int Database::RowCount(const char* table) {
    KladrCheckTable(table);
    KladrStmt st(db_, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    st.Step();
    return sqlite3_column_int(st.get(), 0);
}

void Database::Insert(const char* table, const Row& row) {
    KladrCheckTable(table);
    const int t = !qstrcmp(table, "KLADR") ? 0 : !qstrcmp(table, "STREET") ? 1 : 2;
    if (!insert_[t]) {
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (CODE, NAME, SOCR, OCATD, \"INDEX\") VALUES (?1, ?2, ?3, ?4, ?5)")
                                   .arg(QLatin1String(table))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &insert_[t], nullptr) != SQLITE_OK) KladrDbRaise(db_);
    }
    sqlite3_stmt* st = insert_[t];
    const auto bind = [st](int i, const std::optional<QString>& v) {
        if (v && !v->isEmpty()) sqlite3_bind_text16(st, i, v->utf16(), int(v->size() * 2), SQLITE_TRANSIENT);
        else sqlite3_bind_null(st, i);
    };
    bind(1, row.CODE);
    bind(2, row.NAME);
    bind(3, row.SOCR);
    bind(4, row.OCATD);
    bind(5, row.INDEX);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) KladrDbRaise(db_);
}

bool Database::Exists(const char* table, const QString& code) {
    KladrCheckTable(table);
    KladrStmt st(db_, QStringLiteral("SELECT 1 FROM %1 WHERE CODE = ?1 LIMIT 1").arg(QLatin1String(table)));
    st.Bind(1, code);
    return st.Step();
}

void Database::DeletePrefix(const char* table, const QString& prefix) {
    KladrCheckTable(table);
    KladrStmt st(db_, QStringLiteral("DELETE FROM %1 WHERE CODE >= ?1 AND CODE < ?2").arg(QLatin1String(table)));
    st.Bind(1, prefix);
    st.Bind(2, prefix + QString::fromUcs4(U"\U0010FFFF"));
    st.Step();
}

void Database::Clear() {
    Exec("BEGIN");
    try {
        Exec("DELETE FROM KLADR");
        Exec("DELETE FROM STREET");
        Exec("DELETE FROM DOMA");
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    Exec("VACUUM");
}

}  // namespace Kladr
