#pragma once
// The program's copy of the address classifier: KLADR/KLADR.sqlite in the user folder, three
// tables KLADR (regions, districts, cities, localities; 13-character codes), STREET (17) and
// DOMA (houses, 19) with the columns the program reads: CODE, NAME, SOCR, OCATD, "INDEX" (a
// keyword, always quoted). A blank value is stored as NULL. The file is created empty when it is
// missing; an empty database is a valid state (every list is empty).
//
// Code parts (positions from 1): region 1-2, district 3-5, city 6-8, locality 9-11, street 12-15
// (STREET, DOMA), house 16-19 (DOMA); a part of zeros means "no object at that level"; positions
// 12-13 of KLADR and 16-17 of STREET are the actuality, "00" for the current entry, which is the
// only one the lists take.
//
// The lists are functions of the chosen parts; each gives its rows fetched, ordered by name in
// Russian order (NAME, then CODE). A name search takes the typed text literally (quotes, "%" and
// "_" are plain characters) and compares without regard to letter case over all of Unicode.
// Values are always bound, never pasted into the statement.

#include <QString>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Kladr {

struct Row {
    QString CODE, NAME, SOCR;
    std::optional<QString> OCATD, INDEX;
    // NAME, a blank and SOCR: the text the level lists show (house lists show NAME).
    QString FULLNAME() const { return NAME + u' ' + SOCR; }
};

// A fetched list. The lookups never move anything: the list is a plain vector.
struct Result {
    std::vector<Row> rows;
    int Count() const { return int(rows.size()); }
    // The first row of that code, or nullptr.
    const Row* Find(const QString& code) const;
};

// The chosen parts: R 2 characters, D, G, P 3 ("000" when not chosen), U 4 ("0000").
struct Parts {
    QString R, D = QStringLiteral("000"), G = QStringLiteral("000"), P = QStringLiteral("000"),
            U = QStringLiteral("0000");
};

enum class Level { Region, District, City, Locality, Street, House };

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The program's database file.
    static QString DefaultPath();

    // Opens (creating the file and tables when missing). Raises AppError with the engine's text.
    void Open(const QString& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    // The list of a level for the parts (search: only the rows whose name holds the text).
    Result List(Level level, const Parts& parts, const std::optional<QString>& search = std::nullopt);

    // Rows of one table (for tests and the maintenance window's counts).
    int RowCount(const char* table);

    // Runs a statement (no values), raising on failure.
    void Exec(const char* sql);
    // Inserts one row (table KLADR, STREET or DOMA).
    void Insert(const char* table, const Row& row);
    // Whether a row of that code exists in the table.
    bool Exists(const char* table, const QString& code);
    // Removes every row whose code starts with the prefix.
    void DeletePrefix(const char* table, const QString& prefix);
    // Empties the three tables, then compacts the file in place.
    void Clear();

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString path_;
    sqlite3_stmt* insert_[3] = {};  // KLADR, STREET, DOMA, prepared at the first insert
};

// Folds a name for comparing without regard to case (the search's own rule).
QString FoldName(const QString& s);
// Russian order of names (the lists' order); negative, zero or positive.
int CompareNames(const QString& a, const QString& b);

}  // namespace Kladr
