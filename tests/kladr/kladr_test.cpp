// The classifier's database, its lists and searches, the reading of the official files, the
// copies, the emptying and the two exports.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "kladr/database.h"
#include "kladr/dbf.h"
#include "kladr/folder.h"
#include "kladr_fixture.h"
#include "platform/error.h"
#include "support/test_env.h"

using namespace kladr_fixture;
using testing_support::ReadBytes;
using testing_support::TempHome;
using testing_support::WriteBytes;

namespace {

QStringList Codes(const Kladr::Result& r) {
    QStringList out;
    for (const Kladr::Row& row : r.rows) out << row.CODE;
    return out;
}

QStringList Shown(const Kladr::Result& r) {
    QStringList out;
    for (const Kladr::Row& row : r.rows) out << row.FULLNAME();
    return out;
}

// A fixture folder copied whole (regions 77 and 50) into a fresh database.
struct KladrFilled {
    TempHome home;
    QString folder = home.file(QStringLiteral("dbf"));
    Kladr::Database db;
    explicit KladrFilled(bool copy = true) {
        WriteFolder(folder);
        db.Open(Kladr::Database::DefaultPath());
        if (copy) {
            const Kladr::FolderIndex index = Kladr::FolderIndex::Read(folder);
            Kladr::CopyPrefix(db, index, QStringLiteral("77"));
            Kladr::CopyPrefix(db, index, QStringLiteral("50"));
        }
    }
    int Count(const char* table) { return db.RowCount(table); }
};

Kladr::Parts P(const char* r, const char* d = "000", const char* g = "000", const char* p = "000", const char* u = "0000") {
    Kladr::Parts parts;
    parts.R = QString::fromLatin1(r);
    parts.D = QString::fromLatin1(d);
    parts.G = QString::fromLatin1(g);
    parts.P = QString::fromLatin1(p);
    parts.U = QString::fromLatin1(u);
    return parts;
}

}  // namespace

TEST(KladrFiles, CodePagesAndDamagedTables) {
    TempHome home;
    const QString path = home.file(QStringLiteral("KLADR.DBF"));
    // cp866, Windows-1251 by the header's language driver.
    for (const char* page : {"LDID/38", "LDID/201"}) {
        WriteDbf(path, kKladrFields, KladrRows(), page);
        const Kladr::DbfTable t = Kladr::DbfTable::OpenFile(path);
        EXPECT_EQ(t.RecordCount(), int(KladrRows().size()));
        EXPECT_EQ(t.Text(0, t.Field("NAME")), S("Москва")) << page;
        EXPECT_EQ(t.Text(5, t.Field("SOCR")), S("р-н")) << page;
        EXPECT_EQ(t.Text(5, t.Field("OCATD")), QString());
    }
    WriteDbf(path, kKladrFields, KladrRows());
    const QByteArray good = ReadBytes(path);
    QByteArray pastEnd = good;
    pastEnd[4] = char(200);  // the record count, little-endian
    QByteArray noCode = good;
    noCode.replace(QByteArray("CODE"), QByteArray("KODE"));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* said;
    } cases[] = {
        {"truncated", good.left(good.size() - 40), "обрывается"},
        {"count past the end", pastEnd, "200 записей"},
        {"no header", good.left(20), "KLADR.DBF"},
    };
    for (const Case& c : cases) {
        try {
            Kladr::DbfTable::OpenBytes(c.bytes, QStringLiteral("KLADR.DBF"));
            ADD_FAILURE() << c.what << " was read";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("KLADR.DBF"))) << c.what;
            EXPECT_TRUE(e.description().contains(S(c.said))) << c.what << ": " << e.description().toStdString();
        }
    }
    const Kladr::DbfTable t = Kladr::DbfTable::OpenBytes(noCode, QStringLiteral("KLADR.DBF"));
    try {
        t.Field("CODE");
        ADD_FAILURE() << "a table without CODE";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("KLADR.DBF")) && e.description().contains(QStringLiteral("CODE")))
            << e.description().toStdString();
    }
}

// A table the user points to that is a FIFO nobody writes to, a device or missing is refused at
// once in Russian words naming the file.
TEST(KladrFiles, OnlyPlainTablesAreOpened) {
    TempHome home;
    const QString fifo = home.file(QStringLiteral("STREET.DBF"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = home.file(QStringLiteral("DOMA.DBF"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const auto refusal = [](const QString& path) {
        try {
            Kladr::DbfTable::OpenFile(path);
        } catch (const AppError& e) {
            return e.description();
        }
        return QStringLiteral("открыт");
    };
    QString fifoText;
    EXPECT_TRUE(testing_support::EndsWithoutAWriter(fifo, [&] { fifoText = refusal(fifo); })) << "the open waited for a writer";
    EXPECT_EQ(fifoText, S("Файл %1 не прочитан: это не файл, а устройство, канал или папка").arg(fifo));
    EXPECT_EQ(refusal(zero), S("Файл %1 не прочитан: это не файл, а устройство, канал или папка").arg(zero));
    const QString missing = home.file(QStringLiteral("SOCRBASE.DBF"));
    EXPECT_EQ(refusal(missing), S("Файл %1 не прочитан: файл не найден").arg(missing));
}

TEST(KladrLists, LevelsAndSearches) {
    KladrFilled f;
    Kladr::Database& db = f.db;
    using L = Kladr::Level;
    EXPECT_EQ(Shown(db.List(L::Region, {})), QStringList({S("Москва г"), S("Московская обл")}));
    struct Case {
        const char* what;
        L level;
        Kladr::Parts parts;
        std::optional<QString> search;
        QStringList codes;
    } cases[] = {
        {"search folds case", L::Region, {}, S("МОСК"), {"7700000000000", "5000000000000"}},
        {"a quote is a plain character", L::Region, {}, S("'"), {}},
        {"a percent sign too", L::Region, {}, S("%"), {}},
        {"an underscore too", L::District, P("50"), S("_"), {}},
        {"an empty search takes all", L::District, P("50"), S(""), {"5002100000000", "5004700000000"}},
        {"districts leave the region out", L::District, P("50"), std::nullopt, {"5002100000000", "5004700000000"}},
        {"the region row is a city of 77", L::City, P("77"), std::nullopt, {"7700000200000", "7700000000000"}},
        {"cities of a district", L::City, P("50", "021"), std::nullopt, {"5002100100000"}},
        {"a city search", L::City, P("77"), S("зелено"), {"7700000200000"}},
        {"localities under the region row", L::Locality, P("77"), std::nullopt, {"7700000000100"}},
        {"localities of a region alone", L::Locality, P("50"), std::nullopt, {"5000000000100"}},
        {"localities of a district", L::Locality, P("50", "021"), std::nullopt, {"5002100000100"}},
        {"streets of a region alone", L::Street, P("77"), std::nullopt, {"77000000000007600", "77000000000028700"}},
        {"houses of a street", L::House, P("77", "000", "000", "000", "0287"), std::nullopt,
         {"7700000000002870001", "7700000000002870002"}},
        {"a house search", L::House, P("77", "000", "000", "000", "0287"), S("3"), {"7700000000002870002"}},
    };
    for (const Case& c : cases) {
        QStringList want;
        for (const QString& s : c.codes) want << s;
        EXPECT_EQ(Codes(db.List(c.level, c.parts, c.search)), want) << c.what;
    }
    // Values stored blank come back as none.
    const Kladr::Result regions = db.List(L::Region, {});
    EXPECT_FALSE(regions.rows[0].INDEX.has_value());
    EXPECT_EQ(regions.rows[0].OCATD.value_or(QString()), QStringLiteral("45000000000"));
}

TEST(KladrCopy, CopiesKeepEveryRowOnce) {
    KladrFilled f(false);
    const Kladr::FolderIndex index = Kladr::FolderIndex::Read(f.folder);
    Kladr::CopyPrefix(f.db, index, QStringLiteral("77"));
    // Region 77 in the fixture: four KLADR rows (the former entry too), two streets, two houses.
    EXPECT_EQ(f.Count("KLADR"), 4);
    EXPECT_EQ(f.Count("STREET"), 2);
    EXPECT_EQ(f.Count("DOMA"), 2);
    Kladr::CopyPrefix(f.db, index, QStringLiteral("77"));
    EXPECT_EQ(f.Count("KLADR"), 4);
    // District 50021 twice: the district, its city and locality, and the region row once.
    for (int i = 0; i < 2; ++i) Kladr::CopyPrefix(f.db, index, QStringLiteral("50021"));
    EXPECT_EQ(f.Count("KLADR"), 4 + 4);
    EXPECT_EQ(f.Count("STREET"), 2 + 1);
    EXPECT_EQ(f.Count("DOMA"), 2 + 1);
    EXPECT_EQ(Codes(f.db.List(Kladr::Level::Region, {})), QStringList({"7700000000000", "5000000000000"}));
}

TEST(KladrCopy, ADamagedFileLeavesTheDatabaseAsItWas) {
    KladrFilled f(false);
    const Kladr::FolderIndex index = Kladr::FolderIndex::Read(f.folder);
    Kladr::CopyPrefix(f.db, index, QStringLiteral("77"));
    const QString doma = f.folder + QStringLiteral("/DOMA.DBF");
    WriteBytes(doma, ReadBytes(doma).chopped(30));
    try {
        Kladr::CopyPrefix(f.db, index, QStringLiteral("77"));
        ADD_FAILURE() << "a truncated DOMA.DBF was copied";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("DOMA.DBF"))) << e.description().toStdString();
    }
    EXPECT_EQ(f.Count("KLADR"), 4);
    EXPECT_EQ(f.Count("STREET"), 2);
    EXPECT_EQ(f.Count("DOMA"), 2);
}

TEST(KladrCopy, LowerCaseNamesAndAMissingFile) {
    TempHome home;
    const QString folder = home.file(QStringLiteral("lower"));
    WriteFolder(folder, true);
    EXPECT_TRUE(Kladr::IsKladrFolder(folder));
    EXPECT_EQ(Kladr::FolderIndex::Read(folder).Regions().size(), 2u);
    QFile::remove(folder + QStringLiteral("/doma.dbf"));
    EXPECT_FALSE(Kladr::IsKladrFolder(folder));
}

TEST(KladrCopy, EmptyingLeavesNoRowsAndASmallerFile) {
    KladrFilled f;
    f.db.Exec("BEGIN");
    for (int i = 0; i < 3000; ++i)
        f.db.Insert("DOMA", Kladr::Row{QStringLiteral("77000000000999%1").arg(i, 4, 10, QChar(u'0')), QString::number(i),
                                       S("ДОМ"), QStringLiteral("45286585000"), QStringLiteral("125009")});
    f.db.Exec("COMMIT");
    const qint64 before = QFileInfo(f.db.path()).size();
    f.db.Clear();
    EXPECT_EQ(f.Count("KLADR") + f.Count("STREET") + f.Count("DOMA"), 0);
    EXPECT_LT(QFileInfo(f.db.path()).size(), before);
}

TEST(KladrExport, RegionsAndAbbreviations) {
    KladrFilled f(false);
    const Kladr::FolderIndex index = Kladr::FolderIndex::Read(f.folder);
    const QString kladr = f.home.file(QStringLiteral("out/KLADR.xml"));
    Kladr::ExportKladrXml(index, kladr);
    // Districts and the cities right under the region, in name order; a district without OKATO
    // has none; the region's own row and the cities of districts are not among them.
    const QByteArray wantKladr = platform::toCp1251(S(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<KLADR>\r\n"
        "  <Region CODE=\"77\" NAME=\"Москва г\" OKATO=\"45000000000\">\r\n"
        "    <District NAME=\"Зеленоград г\" OKATO=\"45272000000\"/>\r\n"
        "  </Region>\r\n"
        "  <Region CODE=\"50\" NAME=\"Московская обл\" OKATO=\"46000000000\">\r\n"
        "    <District NAME=\"Балашихинский р-н\" OKATO=\"46204000000\"/>\r\n"
        "    <District NAME=\"Пушкинский р-н\"/>\r\n"
        "  </Region>\r\n"
        "</KLADR>\r\n"));
    EXPECT_EQ(ReadBytes(kladr), wantKladr) << ReadBytes(kladr).toStdString();

    const QString socr = f.home.file(QStringLiteral("Settings/SOCRBASE.xml"));
    Kladr::ExportSocrbaseXml(f.folder + QStringLiteral("/SOCRBASE.DBF"), socr);
    const QByteArray wantSocr = platform::toCp1251(S(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<SOCRBASE>\r\n"
        "  <LEVEL1>\r\n"
        "    <LEVEL LEVEL=\"1\" SOCRNAME=\"Область\" SCNAME=\"обл\" KOD_T_ST=\"105\"/>\r\n"
        "    <LEVEL LEVEL=\"1\" SOCRNAME=\"Город\" SCNAME=\"г\" KOD_T_ST=\"103\"/>\r\n"
        "  </LEVEL1>\r\n"
        "  <LEVEL3>\r\n"
        "    <LEVEL LEVEL=\"3\" SOCRNAME=\"Район\" SCNAME=\"р-н\" KOD_T_ST=\"301\"/>\r\n"
        "  </LEVEL3>\r\n"
        "  <LEVEL4>\r\n"
        "    <LEVEL LEVEL=\"4\" SOCRNAME=\"Город\" SCNAME=\"г\" KOD_T_ST=\"405\"/>\r\n"
        "  </LEVEL4>\r\n"
        "</SOCRBASE>\r\n"));
    EXPECT_EQ(ReadBytes(socr), wantSocr) << ReadBytes(socr).toStdString();
}
