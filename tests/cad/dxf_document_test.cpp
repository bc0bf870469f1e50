// The DXF document: byte-for-byte round trips, encodings, escaping, the created entities as ezdxf
// reads them, and the refusals of bad files.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QFile>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <tuple>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cad/dxf/dxf_document.h"
#include "cad/dxf/dxf_entities.h"
#include "cad_oracle.h"
#include "platform/codec.h"
#include "platform/error.h"
#include "support/test_env.h"

using nlohmann::json;
using namespace cad_test;

namespace {

#define S QStringLiteral

QString Q(const json& v) { return QString::fromStdString(v.get<std::string>()); }

class DxfDocument : public ::testing::Test {
protected:
    testing_support::TempHome home;
    QString Make(const QString& name, const json& spec) {
        const QString path = home.file(name);
        MakeDrawing(path, spec);
        return path;
    }
    const json* Find(const json& entities, const char* type) {
        for (const auto& e : entities) {
            if (e["type"] == type) return &e;
        }
        return nullptr;
    }
};

TEST_F(DxfDocument, ReadsAndWritesUnchangedByteForByteAndAddsALine) {
    struct Case {
        const char* name;
        json spec;
        bool crlf;
    };
    const std::vector<Case> cases = {
        {"r12", json{{"version", "R12"}, {"encoding", "cp1251"}, {"entities", {{{"type", "LINE"}, {"start", {0, 0}}, {"end", {1, 1}}}}}}, false},
        {"ac1015-1251",
         json{{"version", "R2000"},
              {"encoding", "cp1251"},
              {"layers", {{"Граница", 3}}},
              {"entities",
               {{{"type", "HATCH"}},
                {{"type", "SPLINE"}, {"xdict", true}},
                {{"type", "TEXT"}, {"text", "Участок :12"}, {"layer", "Граница"}}}}},
         false},
        {"ac1015-crlf", json{{"version", "R2000"}, {"encoding", "cp1251"}, {"entities", {{{"type", "CIRCLE"}, {"center", {1, 2}}, {"radius", 3}}}}},
         true},
        {"ac1027-utf8",
         json{{"version", "R2013"}, {"entities", {{{"type", "TEXT"}, {"text", "Здание №5"}}, {{"type", "HATCH"}}}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = Make(S("%1.dxf").arg(QLatin1String(c.name)), c.spec);
        QByteArray original = ReadAll(path);
        ASSERT_FALSE(original.isEmpty());
        if (c.crlf) {
            original.replace("\n", "\r\n");
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        dxf::Document doc = dxf::Document::Read(path);
        EXPECT_EQ(doc.Bytes(), original);
        const QString copy = home.file(S("%1-copy.dxf").arg(QLatin1String(c.name)));
        doc.Save(copy);
        EXPECT_EQ(ReadAll(copy), original);

        const json before = CheckDrawing(path);
        dxf::AddLine(doc, S("Новый"), {10, 20, 0}, {30, 40, 0});
        doc.Save(copy);
        const json after = CheckDrawing(copy);
        ASSERT_TRUE(after["ok"].get<bool>()) << after.dump();
        EXPECT_TRUE(after["audit_errors"].empty()) << after.dump();
        EXPECT_GT(std::stoull(after["handseed"].get<std::string>(), nullptr, 16),
                  std::stoull(before["handseed"].get<std::string>(), nullptr, 16));
        int lines = 0;
        for (const auto& e : after["entities"]) {
            if (e["type"] == "LINE" && e["layer"] == "Новый" && e["end"][1] == 40.0) ++lines;
        }
        EXPECT_EQ(lines, 1) << after.dump();
        EXPECT_TRUE(after["layers"].contains("Новый"));
        // Nothing else moved: the file reads back in our reader with the line in it.
        EXPECT_NO_THROW(dxf::Document::Read(copy));
        if (c.crlf) {
            EXPECT_FALSE(ReadAll(copy).replace("\r\n", "").contains('\n'));
        }
    }
}

TEST_F(DxfDocument, TextsGoInTheFilesEncodingWithEscapesForWhatItLacks) {
    const QString narrow = S("н1") + QChar(0x2009);
    for (const char* version : {"R2000", "R2013"}) {
        SCOPED_TRACE(version);
        const QString path = Make(S("enc-%1.dxf").arg(QLatin1String(version)), json{{"version", version}, {"encoding", "cp1251"}});
        dxf::Document doc = dxf::Document::Read(path);
        dxf::AddText(doc, S("0"), {narrow, 1, 2, 2.5, 0, 0, 0, {}});
        doc.Save(path);
        const QByteArray bytes = ReadAll(path);
        if (QLatin1String(version) == QLatin1String("R2000")) {
            EXPECT_TRUE(bytes.contains(platform::toCp1251(S("н1")) + "\\U+2009"));
        } else {
            EXPECT_TRUE(bytes.contains(narrow.toUtf8()));
        }
        const json read = CheckDrawing(path);
        const json* text = Find(read["entities"], "TEXT");
        ASSERT_NE(text, nullptr) << read.dump();
        EXPECT_EQ(DecodeEscapes(Q((*text)["text"])), narrow);
        EXPECT_EQ(dxf::Document::Read(path).text(doc.encode(narrow)), narrow);
    }
}

TEST_F(DxfDocument, ValuesNeverBreakTheFile) {
    const QString path = Make(S("esc.dxf"), json{{"version", "R2000"}, {"encoding", "cp1251"}});
    dxf::Document doc = dxf::Document::Read(path);
    const QString value = S("д. 1\\2 {a}\r\nвторая");
    dxf::AddMText(doc, S("0"), {dxf::EscapeMText(value), 0, 0, 2.5, 100, 1, {}});
    dxf::AddText(doc, S("0"), {S("первая\r\nвторая\nтретья"), 0, 10, 2.5, 0, 0, 0, {}});
    dxf::AddPoint(doc, S("0"), {5, 6, 0});
    doc.Save(path);
    const json read = CheckDrawing(path);
    ASSERT_TRUE(read["ok"].get<bool>()) << read.dump();
    const json* mtext = Find(read["entities"], "MTEXT");
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(Q((*mtext)["plain"]), S("д. 1\\2 {a}\nвторая"));
    const json* text = Find(read["entities"], "TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Q((*text)["text"]), S("первая вторая третья"));
    // The point after them stands where it was put.
    const json* point = Find(read["entities"], "POINT");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ((*point)["at"][0], 5.0);
    EXPECT_EQ((*point)["at"][1], 6.0);
}

TEST_F(DxfDocument, CreatedEntitiesReadBackAsWritten) {
    const QString path = Make(S("ent.dxf"), json{{"version", "R2000"},
                                                  {"encoding", "cp1251"},
                                                  {"layers", {{"Старый", 5}}},
                                                  {"entities", {{{"type", "INSERT"}, {"block", "Знак"}}}}});
    dxf::Document doc = dxf::Document::Read(path);
    dxf::AddText(doc, S("Подписи"), {S("1"), 100, 200, 2, 7, 30, 15, {}});
    QString long600;
    for (int i = 0; i < 600; ++i) long600 += QChar(u'а' + i % 32);
    const qsizetype m = dxf::AddMText(doc, S("Подписи"), {long600, 0, 0, 2.5, 50, 1, {}});
    int pieces3 = 0, pieces1 = 0;
    for (const auto& p : doc.records()[size_t(m)].pairs) {
        pieces3 += p.code == 3;
        pieces1 += p.code == 1;
    }
    EXPECT_EQ(pieces3, 2);
    EXPECT_EQ(pieces1, 1);
    dxf::EnsureLayer(doc, S("Зелёный"), 3);
    dxf::EnsureLayer(doc, S("Старый"), 3);
    dxf::AddLwPolyline(doc, S("Зелёный"), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
    dxf::AddInsert(doc, S("0"), S("Знак"), {5, 6, 0}, 2, 2, 45);
    doc.Save(path);

    const json read = CheckDrawing(path);
    ASSERT_TRUE(read["ok"].get<bool>()) << read.dump();
    const json* text = Find(read["entities"], "TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["halign"], 1);
    EXPECT_EQ((*text)["valign"], 3);
    EXPECT_EQ((*text)["align_point"][0], 100.0);
    EXPECT_EQ((*text)["align_point"][1], 200.0);
    EXPECT_EQ((*text)["rotation"], 30.0);
    EXPECT_EQ((*text)["oblique"], 15.0);
    const json* mtext = Find(read["entities"], "MTEXT");
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(Q((*mtext)["text"]), long600);
    EXPECT_EQ(read["layers"]["Зелёный"], 3);
    EXPECT_EQ(read["layers"]["Старый"], 5);
    EXPECT_EQ(read["layers"]["Подписи"], 7);
    const json* poly = Find(read["entities"], "LWPOLYLINE");
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE((*poly)["closed"].get<bool>());
    EXPECT_EQ((*poly)["points"].size(), 3u);
    int inserts = 0;
    for (const auto& e : read["entities"]) {
        if (e["type"] == "INSERT" && e["block"] == "Знак" && e["insert"][0] == 5.0) ++inserts;
    }
    EXPECT_EQ(inserts, 1) << read.dump();
}

// A pair nobody changed is written from where its two lines stood in the file (found from where
// its value stands): line ends mixed, codes padded or not, an empty value, a CR inside a value
// line, a file cut off after EOF's value. A changed pair between such pairs is written in the
// document's own form, and every other keeps its bytes.
TEST(DxfWrite, UnchangedPairsKeepTheirBytesAroundAChangedOne) {
    const QByteArray head = "  0\r\nSECTION\n2\r\nHEADER\r\n  9\n$ACADVER\n  1\r\nAC1015\n0\nENDSEC\r\n"
                            "  0\nSECTION\n  2\nENTITIES\n  0\r\nPOINT\n   8\r\n\r\n";
    const QByteArray tail = " 20\n2\n  62\r\nA\r\r\n  0\nENDSEC\n  0\nEOF";
    struct Case {
        const char* name;
        QByteArray text;
    };
    for (const Case& c : {Case{"cut after EOF", head + " 10\n1.5\r\n" + tail},
                          Case{"CR LF at the end", head + " 10\n1.5\r\n" + tail + "\r\n"},
                          Case{"LF and more after EOF", head + " 10\n1.5\r\n" + tail + "\n999\n"}}) {
        SCOPED_TRACE(c.name);
        dxf::Document doc = dxf::Document::Parse(c.text, S("m.dxf"));
        EXPECT_EQ(doc.Bytes(), c.text);
        // The point's X changed: its two lines written anew with the file's first line end.
        const auto s = doc.Section("ENTITIES");
        ASSERT_TRUE(s.has_value());
        dxf::Record& point = doc.record(s->first);
        ASSERT_TRUE(point.is("POINT"));
        point.pairs[size_t(point.find(10))].set("3");
        QByteArray expected = c.text;
        expected.replace(" 10\n1.5\r\n", " 10\r\n3\r\n");
        EXPECT_EQ(doc.Bytes(), expected);
    }
}

// Table entries are remembered once found: a rename, an entry added or a record inserted before
// them must still give the entry as it stands.
TEST(DxfTables, EntriesFollowRenamesAndInserts) {
    dxf::Document doc = dxf::Document::Parse(platform::toCp1251(S("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
                                                                   "  0\nLAYER\n  2\nА\n  0\nLAYER\n  2\nB\n  0\nENDTAB\n  0\nENDSEC\n"
                                                                   "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n")),
                                             S("t.dxf"));
    // The records held for change while entries are looked up, as the drawing's layouts do.
    std::vector<dxf::Record>& records = doc.records();
    const qsizetype a = doc.TableEntry("LAYER", S("А"));
    const qsizetype b = doc.TableEntry("LAYER", S("B"));
    ASSERT_EQ(a, 2);
    ASSERT_EQ(b, 3);
    // Renamed in place: the old name is no entry any more.
    dxf::Record& entry = records[size_t(a)];
    entry.pairs[size_t(entry.find(2))].set(platform::toCp1251(S("Ц")));
    EXPECT_EQ(doc.TableEntry("LAYER", S("А")), -1);
    EXPECT_EQ(doc.TableEntry("LAYER", S("Ц")), a);
    // An entry added, and a layer's entity added after it, find the new entry.
    EXPECT_EQ(doc.TableEntry("LAYER", S("Новый")), -1);
    const qsizetype added = dxf::EnsureLayer(doc, S("Новый"));
    EXPECT_EQ(doc.TableEntry("LAYER", S("Новый")), added);
    dxf::AddPoint(doc, S("Новый"), {1, 2, 0});
    EXPECT_EQ(doc.TableEntry("LAYER", S("Новый")), added);
    // A record inserted before the table moves every entry down by one.
    dxf::Record other;
    other.pairs.push_back({QByteArray("999"), 999});
    doc.Insert(0, other);
    EXPECT_EQ(doc.TableEntry("LAYER", S("B")), b + 1);
    EXPECT_EQ(doc.TableEntry("LAYER", S("Новый")), added + 1);
    EXPECT_TRUE(doc.Bytes().contains(platform::toCp1251(S("  2\nЦ\n"))));
}

// Entries are found again by the places of the names asked (one string asked entity after
// entity), by their letters when asked through another string: many names asked in turn, each
// through two strings, give each its own entry, and one renamed over its own bytes is none.
TEST(DxfTables, ManyEntriesAskedInTurnThroughTheirStrings) {
    QByteArray text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n40\n";
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        names << S("Слой %1").arg(i);
        text += "  0\nLAYER\n  2\n" + platform::toCp1251(names.back()) + "\n";
    }
    text += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    dxf::Document doc = dxf::Document::Parse(text, S("t.dxf"));
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_EQ(doc.TableEntry("LAYER", names[i]), 2 + i) << i;
            const QString again = S("Слой ") + QString::number(i);
            EXPECT_EQ(doc.TableEntry("LAYER", again), 2 + i) << i;
        }
    }
    // An entry's name given bytes of its own, then written over them: the old name finds nothing.
    dxf::Record& entry = doc.record(2 + 7);
    dxf::Pair& name = entry.pairs[size_t(entry.find(2))];
    name.set(platform::toCp1251(S("Слой 77")));
    EXPECT_EQ(doc.TableEntry("LAYER", S("Слой 77")), 2 + 7);
    const char* own = name.data();
    name.set(platform::toCp1251(S("Слой Ж")));
    ASSERT_EQ(name.data(), own);
    EXPECT_EQ(doc.TableEntry("LAYER", S("Слой 77")), -1);
    EXPECT_EQ(doc.TableEntry("LAYER", S("Слой Ж")), 2 + 7);
    EXPECT_EQ(doc.TableEntry("LAYER", names[8]), 2 + 8);
}

// A text kept once answers the same bytes whenever it is asked again, through the same string or
// other strings with its letters; another text, even at the same place, has bytes of its own.
TEST(DxfRecords, TextsAreKeptOnce) {
    dxf::Document doc = dxf::Document::Parse("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", S("k.dxf"));
    const QString layer = S("Граница");
    const QByteArrayView kept = doc.KeepText(layer);
    EXPECT_EQ(kept.toByteArray(), platform::toCp1251(layer));
    EXPECT_EQ(doc.KeepText(layer).data(), kept.data());
    EXPECT_EQ(doc.KeepText(S("Гран") + S("ица")).data(), kept.data());
    const char16_t letters[] = u"Слои";
    const QString three = QString::fromRawData(reinterpret_cast<const QChar*>(letters), 3);
    const QString four = QString::fromRawData(reinterpret_cast<const QChar*>(letters), 4);
    EXPECT_EQ(doc.KeepText(three).toByteArray(), platform::toCp1251(S("Сло")));
    EXPECT_EQ(doc.KeepText(four).toByteArray(), platform::toCp1251(S("Слои")));
    // More texts than are remembered: each still its own bytes.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 50; ++i) EXPECT_EQ(doc.KeepText(QString::number(i)).toByteArray(), QByteArray::number(i));
    }
    EXPECT_EQ(doc.KeepText(S("\u00FC\tx")).toByteArray(), "\\U+00FC x");
}

// A number's text is kept once: asked for again, the same bytes; of the values sharing a place
// among those remembered, each has its own text, as Number writes it.
TEST(DxfRecords, NumbersAreKeptOnce) {
    dxf::Document doc = dxf::Document::Parse("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", S("n.dxf"));
    const QByteArrayView kept = doc.KeepNumber(1234.5);
    EXPECT_EQ(kept.toByteArray(), "1234.5");
    EXPECT_EQ(doc.KeepNumber(1234.5).data(), kept.data());
    std::vector<double> values = {0.0, -0.0, 1, -1, 1e-300, 1e300, std::nan(""), HUGE_VAL, 6000123.45, 6000123.450000001};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> within(-1e7, 1e7);
    for (int i = 0; i < 2000; ++i) values.push_back(within(random));
    for (int round = 0; round < 2; ++round) {
        for (const double v : values) EXPECT_EQ(doc.KeepNumber(v).toByteArray(), dxf::Number(v)) << v;
    }
}

// The chunks a document's records were made in serve the next documents once it is gone (and
// its copies with it), so far as they are kept: a record made there is written as made.
TEST(DxfRecords, ChunksOfDocumentsGoneServeTheNextOnes) {
    const QByteArray text = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    const QByteArray big(200 * 1024, 'x');
    const qsizetype before = dxf::Document::SpareChunks();
    const char* kept = nullptr;
    {
        std::optional<dxf::Document> copy;
        {
            dxf::Document a = dxf::Document::Parse(text, S("a.dxf"));
            a.Keep(big.constData(), big.size());
            kept = a.Keep("abc", 3);
            a.Keep(big.constData(), big.size());
            copy = a;
        }
        // The document's two chunks, spare ones if there were, live on with its copy.
        EXPECT_EQ(dxf::Document::SpareChunks(), before - std::min<qsizetype>(before, 2));
        EXPECT_EQ(QByteArrayView(kept, 3), "abc");
    }
    const qsizetype spare = dxf::Document::SpareChunks();
    EXPECT_EQ(spare, std::min<qsizetype>(before - std::min<qsizetype>(before, 2) + 2, 128));
    dxf::Document b = dxf::Document::Parse("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n" + text,
                                           S("b.dxf"));
    dxf::AddPoint(b, S("0"), {1, 2, 0});
    EXPECT_EQ(dxf::Document::SpareChunks(), spare - 1);
    EXPECT_TRUE(b.Bytes().contains("POINT\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n"));
}

TEST(DxfRead, RefusesBadFilesNamingTheFileAndLine) {
    const QByteArray good = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;  // a part of the description
    };
    const std::vector<Case> cases = {
        {"empty", "", "файл пуст"},
        {"blank", "\n \n", "файл пуст"},
        {"truncated", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n", "нет записи EOF"},
        {"odd lines mid", "  0\nSECTION\n  2\n", "строка 3: у кода группы нет значения"},
        {"code no number", "  0\nSECTION\n  x2\nENTITIES\n  0\nEOF\n", "строка 3: код группы «  x2» не число"},
        {"code with controls", QByteArray("  0\nSECTION\n \0x\x01\nENTITIES\n  0\nEOF\n", 34),
         "строка 3: код группы « ?x?» не число"},
        {"code with C1 controls", "  0\nSECTION\n \x85x\x9b\xe9\nENTITIES\n  0\nEOF\n", "строка 3: код группы « ?x?é» не число"},
        {"UTF-16 with a byte-order mark", QByteArray("\xff\xfe \0 \0""0\0\n\0", 10), "файл в кодировке UTF-16"},
        {"UTF-16 without one", QByteArray(" \0 \0""0\0\n\0S\0", 10), "файл в кодировке UTF-16"},
        {"vertex count", "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n 90\n3\n 10\n1\n 20\n2\n  0\nENDSEC\n  0\nEOF\n",
         "строка 7: число вершин полилинии (3) больше, чем их в файле (1)"},
        {"handle", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\nZZ\n  0\nENDSEC\n  0\nEOF\n",
         "строка 7: метка объекта «ZZ» не шестнадцатеричное число"},
        {"code page", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_932\n  0\nENDSEC\n  0\nEOF\n",
         "кодовая страница ANSI_932 не поддерживается"},
        {"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + "rest", "двоичный DXF"},
        {"dwg", QByteArray("AC1032\0\0\0\0", 10), "чертёж DWG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            dxf::Document::Parse(c.bytes, S("план.dxf"));
            ADD_FAILURE() << "read";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().startsWith(S("Файл план.dxf"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.message))) << e.description().toStdString();
        }
    }
    EXPECT_NO_THROW(dxf::Document::Parse(good, S("план.dxf")));
}

}  // namespace

// Only a plain file is read, and only within the cap: a pipe, a device behind a link and a
// folder are refused at once, a file over the cap before it is read; the reasons are Russian and
// name the file.
TEST(DxfRead, OnlyPlainFilesWithinTheCapAreRead) {
    QTemporaryDir dir;
    const auto refusal = [](const QString& path) {
        try {
            dxf::Document::Read(path);
        } catch (const AppError& e) {
            return e.description();
        }
        return QStringLiteral("прочитан");
    };
    const QString fifo = dir.filePath(S("канал.dxf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString pipeText;
    EXPECT_TRUE(testing_support::EndsWithoutAWriter(fifo, [&] { pipeText = refusal(fifo); })) << "the read waited for a writer";
    EXPECT_EQ(pipeText, S("Файл канал.dxf не прочитан: это не файл чертежа, а устройство, канал или папка"));

    const QString zero = dir.filePath(S("ноль.dxf"));
    ASSERT_TRUE(QFile::link(S("/dev/zero"), zero));
    EXPECT_EQ(refusal(zero), S("Файл ноль.dxf не прочитан: это не файл чертежа, а устройство, канал или папка"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("папка.dxf")));
    EXPECT_EQ(refusal(dir.filePath(S("папка.dxf"))),
              S("Файл папка.dxf не прочитан: это не файл чертежа, а устройство, канал или папка"));
    EXPECT_EQ(refusal(dir.filePath(S("нет.dxf"))), S("Файл нет.dxf не прочитан: файл не найден"));

    // A sparse file one byte over the cap: refused by its size, nothing read.
    const QString big = dir.filePath(S("большой.dxf"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(dxf::Document::kMaxFileBytes + 1));
    }
    EXPECT_EQ(refusal(big), S("Файл большой.dxf не прочитан: файл больше 200 МБ — такой чертёж не импортируется"));
    // A link to a plain drawing reads.
    const QString plain = dir.filePath(S("план.dxf"));
    testing_support::WriteBytes(plain, "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    ASSERT_TRUE(QFile::link(plain, dir.filePath(S("ссылка.dxf"))));
    EXPECT_NO_THROW(dxf::Document::Read(dir.filePath(S("ссылка.dxf"))));
}

// A drawing that does not fit on the disk: the reason names the drawing and the cause, and the
// drawing of that name from before stays whole. The disk fills in the test's own process.
TEST(DxfWrite, AFullDiskSaysWhyAndKeepsTheOldDrawing) {
    if (testing_support::RanInAProcessOfItsOwn()) return;
    QTemporaryDir dir;
    const QString path = dir.filePath(S("чертёж.dxf"));
    const QByteArray old = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    testing_support::WriteBytes(path, old);
    QByteArray bigger = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 2000; ++i) bigger += "  0\nPOINT\n  8\n0\n 10\n" + QByteArray::number(i) + "\n 20\n1.5\n";
    bigger += "  0\nENDSEC\n  0\nEOF\n";
    const QByteArray answer = testing_support::InChildWithWriteLimit(4096, [&] {
        const dxf::Document doc = dxf::Document::Parse(bigger, S("чертёж.dxf"));
        try {
            doc.Save(path);
        } catch (const AppError& e) {
            return e.description().toUtf8();
        }
        return QByteArray("сохранён");
    });
    EXPECT_EQ(QString::fromUtf8(answer),
              S("Чертёж чертёж.dxf не сохранён: превышен допустимый размер файла. Прежний файл оставлен без изменений"));
    EXPECT_EQ(testing_support::ReadBytes(path), old);
    // A new drawing had no former file to keep: the reason says nothing of one.
    const QString fresh = dir.filePath(S("новый.dxf"));
    const QByteArray freshAnswer = testing_support::InChildWithWriteLimit(4096, [&] {
        try {
            dxf::Document::Parse(bigger, S("новый.dxf")).Save(fresh);
        } catch (const AppError& e) {
            return e.description().toUtf8();
        }
        return QByteArray("сохранён");
    });
    EXPECT_EQ(QString::fromUtf8(freshAnswer), S("Чертёж новый.dxf не сохранён: превышен допустимый размер файла"));
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

namespace {

// Every input the drawing fuzzer keeps (fuzz/corpus/dxf/) reads or is refused with a reason, and
// one that reads writes back its own bytes.
TEST(DxfRead, TheFuzzCorpusReadsOrIsRefused) {
    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/dxf"));
    const QStringList inputs = corpus.entryList(QDir::Files);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const QByteArray bytes = ReadAll(corpus.filePath(input));
        try {
            const dxf::Document doc = dxf::Document::Parse(bytes, input);
            (void)dxf::ActiveLayoutEntities(doc);
            EXPECT_EQ(doc.Bytes(), bytes);
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Файл ") + input));
        }
    }
}

}  // namespace

// Records the document makes keep their pairs in its own store: they take and lose pairs, are
// copied and laid out anew like records read, and after a new layout (Relay) or a run of records
// appended at once the sections stand where their records went.
TEST(DxfRecords, MadeRecordsChangeCopyAndMoveLikeReadOnes) {
    dxf::Document doc = dxf::Document::Parse(
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n100\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n  0\nENDSEC\n  0\nEOF\n",
        S("r.dxf"));
    const dxf::Document& cd = doc;
    dxf::AddPoint(doc, S("A"), {1, 2, 0});
    const qsizetype b = dxf::AddPoint(doc, S("B"), {3, 4, 0});
    const qsizetype a = b - 1;  // B's layer came before it
    // A colour after A's layer (past the room the pairs were made in); B's height gone.
    dxf::Record& pa = doc.record(a);
    pa.pairs.insert(pa.pairs.begin() + pa.find(8) + 1, dxf::Pair{QByteArray("5"), 62});
    dxf::Record& pb = doc.record(b);
    pb.pairs.erase(pb.pairs.begin() + pb.find(30));
    // A copy is its own; assigned over another record it replaces it whole.
    dxf::Record copy = cd.records()[size_t(b)];
    copy.pairs[size_t(copy.find(10))].set("9");
    EXPECT_EQ(cd.records()[size_t(b)].raw(10), "3.0");
    dxf::Record other = cd.records()[size_t(a)];
    other = copy;
    EXPECT_EQ(other.raw(8), "B");
    EXPECT_EQ(other.raw(10), "9");
    // Laid out anew: B before A, and layer A dropped; the sections and the entries found follow.
    const auto ents = doc.Section("ENTITIES");
    ASSERT_TRUE(ents.has_value());
    ASSERT_EQ(ents->first, a);
    ASSERT_TRUE(cd.records()[size_t(a)].is("POINT"));
    const qsizetype layerA = doc.TableEntry("LAYER", S("A"));
    const qsizetype layerB = doc.TableEntry("LAYER", S("B"));
    std::vector<dxf::Record> laid;
    std::vector<qsizetype> from;
    for (qsizetype i = 0; i < qsizetype(cd.records().size()); ++i) {
        const qsizetype k = i == a ? b : i == b ? a : i;
        if (k == layerA) continue;
        laid.push_back(cd.records()[size_t(k)]);
        from.push_back(k);
    }
    doc.Relay(std::move(laid), from);
    EXPECT_EQ(doc.TableEntry("LAYER", S("B")), layerB - 1);
    // A point and two marks on B's layer (no layer added, no section looked for again) appended
    // after A, before ENTITIES' end.
    dxf::AddPoint(doc, S("B"), {5, 6, 0});
    std::vector<dxf::Record> marks;
    marks.push_back(dxf::MakeInsert(doc, S("B"), S("m"), {7, 8, 0}));
    marks.push_back(dxf::MakeInsert(doc, S("B"), S("m"), {9, 10, 0}));
    dxf::AppendEntities(doc, std::move(marks));
    QStringList order;
    for (const dxf::Record& r : cd.records()) order << QString::fromLatin1(r.type() + (r.find(8) > 0 ? ":" + r.raw(8) : QByteArray()));
    EXPECT_EQ(order.join(u' '), S("SECTION ENDSEC SECTION TABLE LAYER ENDTAB ENDSEC SECTION "
                                  "POINT:B POINT:A POINT:B INSERT:B INSERT:B ENDSEC SECTION DICTIONARY ENDSEC EOF"));
    const auto moved = doc.Section("ENTITIES");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->second - moved->first, 5);
    EXPECT_TRUE(cd.records()[size_t(moved->second)].is("ENDSEC"));
    EXPECT_EQ(doc.TableEntry("LAYER", S("B")), 4);
    // Written and read back, every pair as it was made.
    const QByteArray bytes = doc.Bytes();
    EXPECT_TRUE(bytes.contains("POINT\n  5\n102\n100\nAcDbEntity\n  8\nA\n 62\n5\n100\nAcDbPoint\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(" 10\n3.0\n 20\n4.0\n  0\nPOINT\n  5\n102\n")) << bytes.toStdString();
    EXPECT_EQ(dxf::Document::Parse(bytes, S("r.dxf")).Bytes(), bytes);
}

// A number is written as the shortest text that reads back as it (std::to_chars), with ".0" after
// a whole one; whole numbers, values with a few decimals and the values with all their digits that
// coordinates less a corner are take ways of their own, which must give the same text: whole ones
// on both sides of the switch to an exponent, tiny, huge and negative values, powers of two, values
// one step off a short decimal, and seeded samples of coordinates, of their differences, of any
// double and of any double from 0.001 to 2^53.
TEST(DxfNumbers, WrittenAsTheShortestTextThatReadsBack) {
    const auto expected = [](double v) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        QByteArray t(buf, r.ptr - buf);
        if (!t.contains('.') && !t.contains('e') && !t.contains('n')) t += ".0";
        return t;
    };
    std::vector<double> values = {0.0, -0.0, 1, -1, 1.5, 0.5, 0.1, 12000000, 1e15, 1e-7, 123.456, -7654321.125,
                                  999999999.99999999, 999999999.5, 1e9 + 0.5, 1.00000001, 1.000000001, 2.675,
                                  std::nextafter(2.675, 3.0), std::nextafter(1234567.891, 0.0), 0x1p50 / 1e3 + 0.25,
                                  2, -2, 99999, 100000, 120000, 1200000, 2000000, 12345600000, 0x1p53 - 1, 0x1p53,
                                  0.001, 0.0012, std::nextafter(0.001, 0.0), 0.25, 0x1p-9, 1 + 0x1p-52, 0x1p53 - 0.5,
                                  623.4499999999534, 1199500.01 - 1199500, 0.1 + 0.2};
    std::mt19937_64 random(133);
    for (int i = 0; i < 20000; ++i) {
        const auto cents = [&random] { return std::round(std::uniform_real_distribution<double>(-2e6, 2e6)(random) * 100) / 100; };
        values.push_back((cents() - cents()) / (i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 1000));
        // Any exponent from 2^-10 to 2^53.
        const quint64 fromMilli = ((1013 + random() % 63) << 52) | (random() & ((quint64(1) << 52) - 1));
        double milli = 0;
        std::memcpy(&milli, &fromMilli, sizeof milli);
        values.push_back(i % 2 ? milli : -milli);
        const int k = int(random() % 9);
        const double decimals = std::round(std::uniform_real_distribution<double>(-2e6, 2e6)(random) * std::pow(10.0, k)) /
                                std::pow(10.0, k);
        values.push_back(decimals);
        values.push_back(std::nextafter(decimals, i % 2 ? 1e300 : -1e300));
        quint64 bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    int wrong = 0;
    for (const double v : values) {
        if (dxf::Number(v) != expected(v) && ++wrong < 10) ADD_FAILURE() << std::hexfloat << v << ": " << dxf::Number(v).toStdString();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(dxf::Number(1234567.891), "1234567.891");
    EXPECT_EQ(dxf::Number(-0.0), "-0.0");
}

// The section last asked for is answered again without a search: a section added before it (the
// sections found anew) must not leave the answer of another section in its place.
TEST(DxfSections, TheLastAnswerFollowsASectionAddedBeforeIt) {
    dxf::Document doc = dxf::Document::Parse("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                                             "  0\nPOINT\n  8\n0\n  0\nENDSEC\n  0\nEOF\n",
                                             S("s.dxf"));
    const dxf::Document& cd = doc;
    const auto before = doc.Section("ENTITIES");
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(cd.records()[size_t(before->first)].is("POINT"));
    dxf::Record section, end;
    section.pairs.push_back({QByteArray("SECTION"), 0});
    section.pairs.push_back({QByteArray("BLOCKS"), 2});
    end.pairs.push_back({QByteArray("ENDSEC"), 0});
    doc.Insert(before->first - 1, end);
    doc.Insert(before->first - 1, section);
    const auto after = doc.Section("ENTITIES");
    const auto blocks = doc.Section("BLOCKS");
    ASSERT_TRUE(blocks.has_value());
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(blocks->second, blocks->first);
    EXPECT_EQ(after->first, before->first + 2);
    EXPECT_TRUE(cd.records()[size_t(after->first)].is("POINT"));
    EXPECT_EQ(doc.Section("ENTITIES"), after);
}

// A pair holds a view of the document's bytes or bytes of its own: a value set over a part of
// itself, a copy changed apart from its original, a value taken before a change kept as it was.
TEST(DxfPairs, OwnBytesAreCopiedAndSetOverThemselves) {
    const QByteArray source = "  1\nSOURCE\n";
    dxf::Pair viewing = dxf::Pair::Viewing(source.constData() + 4, 6, 1);
    EXPECT_EQ(viewing.value(), "SOURCE");
    EXPECT_EQ(viewing.data(), source.constData() + 4);
    dxf::Pair p(QByteArray("ABCDEF"), 1);
    const QByteArray before = p.value();
    p.set(p.bytes().sliced(2));  // shorter, from its own bytes
    EXPECT_EQ(p.value(), "CDEF");
    EXPECT_EQ(before, "ABCDEF");
    p.set(p.bytes().sliced(1, 2));
    EXPECT_EQ(p.value(), "DE");
    p.set("longer than before");
    EXPECT_EQ(p.value(), "longer than before");
    dxf::Pair copy = p;
    copy.set("x");
    EXPECT_EQ(p.value(), "longer than before");
    EXPECT_EQ(copy.value(), "x");
    viewing = copy;
    copy.set("y");
    EXPECT_EQ(viewing.value(), "x");
    EXPECT_TRUE(viewing.changed());
    dxf::Pair moved = std::move(viewing);
    EXPECT_EQ(moved.value(), "x");
    EXPECT_EQ(viewing.size(), 0);
    p.set(QByteArrayView());
    EXPECT_TRUE(p.value().isEmpty());
}

// The line of a pair as read follows from where it stands in the file, asked in any order.
TEST(DxfRead, LinesOfPairsAskedInAnyOrder) {
    const QByteArray text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n1\r\n"
                            "  0\r\nLINE\r\n 10\r\n2\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const dxf::Document doc = dxf::Document::Parse(text, S("l.dxf"));
    const auto& rs = doc.records();
    ASSERT_EQ(rs.size(), 5u);
    // (record, pair) and the line of its code.
    const std::vector<std::tuple<size_t, size_t, qint64>> asked = {
        {2, 1, 13}, {1, 0, 5}, {1, 2, 9}, {4, 0, 17}, {0, 0, 1}, {0, 1, 3}, {3, 0, 15}, {2, 0, 11}};
    for (const auto& [record, pair, line] : asked) {
        SCOPED_TRACE(testing::Message() << record << "/" << pair);
        EXPECT_EQ(doc.LineOf(rs[record].pairs[pair]), line);
    }
    dxf::Pair changed = rs[1].pairs[1];
    changed.set("1");
    EXPECT_EQ(doc.LineOf(changed), 0);
}
