// Project files read and saved at once: what the engineer did not change comes back byte for byte.
// Each fixture is a file as the Windows versions write it. The file and what we write are cut into
// items (the marker, the version line, each tag pair or block, the final line) and matched in
// order; what is left over on either side must be what a save changes, each with its reason.

#include <gtest/gtest.h>

#include <QByteArrayList>
#include <QSet>
#include <vector>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/print/print_view.h"
#include "model/records/records.h"
#include "platform/codec.h"
#include "project/project_defaults.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project/tv3_format.h"
#include "project_test_util.h"
#include "settings/xsd_fixture.h"

using namespace project_test;
using ProjectFile::ParseProject;
using ProjectFile::SplitFileLines;

namespace {

constexpr int kMarker = -1;
constexpr int kVersion = -2;
constexpr int kFinal = -3;

struct Item {
    int tag;
    QByteArrayList lines;
    bool operator==(const Item&) const = default;
};

// The items of a file's bytes, the lines compared as bytes.
std::vector<Item> Items(const QByteArray& bytes) {
    QByteArrayList lines = bytes.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last CR LF
    std::vector<Item> out;
    if (lines.size() < 3) return out;
    out.push_back({kMarker, {lines[0]}});
    out.push_back({kVersion, {lines[1]}});
    qsizetype i = 2;
    while (i < lines.size() - 1) {
        const int tag = lines[i].trimmed().toInt();
        if (ProjectFile::IsBlockTag(tag)) {
            const qsizetype n = lines[i + 1].trimmed().toLongLong();
            const qsizetype end = n == 0 ? i + 2 : i + n + 1;
            out.push_back({tag, lines.mid(i, end - i)});
            i = end;
        } else {
            out.push_back({tag, lines.mid(i, 2)});
            i += 2;
        }
    }
    out.push_back({kFinal, lines.mid(i)});
    return out;
}

// The tags of the items on each side that the longest common run of items leaves over.
struct Difference {
    QList<int> removed, added;
    std::string shown;  // the pairs left over, for the failure message
    void Remove(const Item& i) { Show(u'-', i), removed << i.tag; }
    void Add(const Item& i) { Show(u'+', i), added << i.tag; }
    void Show(QChar side, const Item& i) {
        const QString value = i.lines.size() == 2 ? platform::fromCp1251(i.lines[1]) : QStringLiteral("(%1 lines)").arg(i.lines.size());
        shown += (QString(side) + QString::number(i.tag) + u' ' + value.left(80) + u'\n').toStdString();
    }
};
Difference Diff(const std::vector<Item>& a, const std::vector<Item>& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    Difference d;
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (a[i] == b[j]) {
            ++i, ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            d.Remove(a[i++]);
        } else {
            d.Add(b[j++]);
        }
    }
    while (i < n) d.Remove(a[i++]);
    while (j < m) d.Add(b[j++]);
    return d;
}

std::string Text(const QList<int>& tags) {
    QStringList s;
    for (int t : tags) s << QString::number(t);
    return s.join(u' ').toStdString();
}

struct RoundTrip {
    const char* fixture;
    // The items a save changes, by tag, in file order (kVersion: the version line), with the
    // reason in the comment of each case.
    QList<int> removed, added;
    // A file older than the tags of later versions: the save writes every attribute, so the
    // tags the file does not hold are written too and are left out of added.
    bool older = false;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.fixture; }

class ProjectRoundTrip : public testing::TestWithParam<RoundTrip> {
protected:
    xsd_testing::RegistryHome home;
};

}  // namespace

TEST_P(ProjectRoundTrip, SavedAtOnceGivesBackWhatWasRead) {
    const RoundTrip& c = GetParam();
    const QByteArray original = FixtureBytes(QString::fromLatin1(c.fixture));
    ASSERT_TRUE(ParseProject(SplitFileLines(original)));
    const QByteArray written = ProjectFile::ProjectFileBytes();
    const std::vector<Item> read = Items(original);
    Difference d = Diff(read, Items(written));
    if (c.older) {
        QSet<int> held;
        for (const Item& i : read) held.insert(i.tag);
        d.added.removeIf([&held](int tag) { return !held.contains(tag); });
    }
    EXPECT_EQ(d.removed, c.removed) << "changed in the file: " << Text(d.removed);
    EXPECT_EQ(d.added, c.added) << "written instead: " << Text(d.added) << "\n" << d.shown;
    // What we write is a fixed point.
    ASSERT_TRUE(ParseProject(SplitFileLines(written)));
    EXPECT_EQ(ProjectFile::ProjectFileBytes(), written);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ProjectRoundTrip,
    testing::Values(
        // A technical plan of this version with every record kind: nothing changes.
        RoundTrip{"project_tp.tv3", {}, {}},
        // A boundary plan of this version with neighbours, agreement persons and the virtual
        // contour's caches as they were computed: nothing changes.
        RoundTrip{"boundary_plan_records.tv3", {}, {}},
        // Print settings, user texts and a user document: nothing changes.
        RoundTrip{"print_data.tv3", {}, {}},
        // A survey project of 31103: the version line is this program's; the map-plan's section
        // flags (158) gained their sixth entry with 31200, read as "0" and written; the contract
        // name (246) came with 40102: the file has none and it is written empty; the land use
        // became one record (127) with 40001: its older tags (option 190, utilization 25, allowed
        // use 191, wording 177, sizes 178 and 179, document 169) are read into it and only the
        // record is written.
        RoundTrip{"survey_31103.tv3", {kVersion, 158, 190, 25, 191, 177, 178, 179, 169}, {kVersion, 158, 246, 127}},
        // A file of 369: the version line; the address (1) was a free text, read as the
        // address's note and written as the address record; the contours' records of that
        // version (the older kind pair 52 and 53, the new parcel named "ЗУ1" as the next test
        // shows) are written in the current form.
        RoundTrip{"old_369.tv3", {kVersion, 1, 13, 13}, {kVersion, 1, 13, 13}, true}),
    [](const testing::TestParamInfo<RoundTrip>& info) {
        QString name = QString::fromLatin1(info.param.fixture);
        return name.section(u'.', 0, 0).toStdString();
    });

// A project made in memory, saved, read and saved twice more: three identical files.
TEST(ProjectRoundTrip, AFreshProjectIsAFixedPointOfSaving) {
    xsd_testing::RegistryHome home;
    Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
    QList<QByteArray> files;
    files << ProjectFile::ProjectFileBytes();
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(ParseProject(SplitFileLines(files.last())));
        files << ProjectFile::ProjectFileBytes();
    }
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
    ASSERT_EQ(Servis::project().PolENK->objTochki->Count(), 4);
    // the empty point cache and active contour are the record "0"; the virtual contour's caches
    // are empty, as a file holds them
    for (const Item& i : Items(files[0])) {
        if (i.tag == ProjectFile::kTagPolAll || i.tag == ProjectFile::kTagPolAc) {
            EXPECT_EQ(i.lines, QByteArrayList({QByteArray::number(i.tag), "0"}));
        }
        if (i.tag == ProjectFile::kTagPolENK) {
            for (const char* cache : {"753", "754", "755", "756", "757"})
                EXPECT_EQ(i.lines.at(i.lines.indexOf(cache) + 1), "0") << cache;
        }
    }
}

// A user object or document per block, in file order. Blocks of no record lines hold none
// (earlier builds wrote an empty "1000", "1" into every file). A project without them writes no
// block.
TEST(ProjectRoundTrip, PrintBlocksOnePerObjectAndNoneWithout) {
    const QStringList text = {QStringLiteral("1001"), QStringLiteral("Надпись")};
    ASSERT_TRUE(ParseProject(FileBuilder()
                                 .Block(1000, text)
                                 .Tag(1000, QStringLiteral("1"))
                                 .Tag(1000, QStringLiteral("0"))
                                 .Block(1100, {})
                                 .Block(1000, {QStringLiteral("1005"), QStringLiteral("14")})
                                 .Lines()));
    const tavPrintView& pv = *Servis::project().objPrintView;
    ASSERT_EQ(pv.Users().Count(), 2);
    EXPECT_EQ(pv.Users().Item(1)->objPrintObject->Text, QStringLiteral("Надпись"));
    EXPECT_EQ(pv.Users().Item(2)->objPrintObject->FontHeight, 14);
    EXPECT_TRUE(pv.Documents().isEmpty());
    auto blocks = [](const QByteArray& bytes) {
        QList<Item> out;
        for (const Item& i : Items(bytes))
            if (i.tag == ProjectFile::kTagPrintUsers || i.tag == ProjectFile::kTagPrintDocuments) out << i;
        return out;
    };
    const QList<Item> written = blocks(ProjectFile::ProjectFileBytes());
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].lines.size(), 30);
    EXPECT_EQ(written[0].lines.mid(6, 2), QByteArrayList({"1001", platform::toCp1251(QStringLiteral("Надпись"))}));
    EXPECT_EQ(written[1].lines.mid(16, 2), QByteArrayList({"1005", "14"}));

    // A new project: no block, and print settings of its own.
    const auto before = Servis::project().objPrintSetting;
    ASSERT_TRUE(before);
    Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
    EXPECT_TRUE(blocks(ProjectFile::ProjectFileBytes()).isEmpty());
    ASSERT_TRUE(Servis::project().objPrintSetting);
    EXPECT_NE(Servis::project().objPrintSetting, before);
}

// The print data as the Windows versions write it: two settings lines in tag 243 (CR as the
// character 166), a page text and a world text of two lines (166 again), a document with its own
// settings and one text, the offsets of points (926, 927) and of initial points (their last two
// TAB fields, the character 28 inside). Read and saved at once: the same bytes.
TEST(ProjectRoundTrip, PrintDataComesBackByteForByte) {
    xsd_testing::RegistryHome home;
    const QByteArray original = FixtureBytes(QStringLiteral("print_data.tv3"));
    ASSERT_TRUE(original.contains('\xA6') && original.contains('\x1C'));
    ASSERT_TRUE(ParseProject(SplitFileLines(original)));
    const tavPrintView& pv = *Servis::project().objPrintView;
    ASSERT_EQ(pv.Settings().Count(), 2);
    EXPECT_EQ(pv.Settings().Item(QStringLiteral("1_2"))->Printer, QStringLiteral("HP LaserJet M1132 MFP"));
    EXPECT_EQ(pv.Settings().Item(QStringLiteral("1_2"))->StyleMain->FontHeightObozn, 12);
    ASSERT_EQ(pv.Users().Count(), 2);
    const tavPrintObjectUser& page = *pv.Users().Item(1);
    EXPECT_EQ(page.Page, 1);
    EXPECT_DOUBLE_EQ(page.objPrintObject->Tochka->X, 5.5);
    const tavPrintObjectUser& world = *pv.Users().Item(2);
    EXPECT_EQ(world.objPrintObject->Text, QStringLiteral("Земли общего\rпользования"));
    EXPECT_EQ(world.objPrintObject->Rotation(), 90000);
    EXPECT_EQ(world.objPrintObject->Ydelta, -40);
    ASSERT_EQ(pv.Documents().size(), 1);
    EXPECT_EQ(pv.Documents()[0]->RamkaType, 3);
    ASSERT_EQ(pv.Documents()[0]->collPrintObjectsUser.size(), 1);
    EXPECT_EQ(pv.Documents()[0]->collPrintObjectsUser[0]->objPrintObject->Color, 16711680);
    EXPECT_EQ(ProjectFile::ProjectFileBytes(), original);
}

// A file of 369 carries the new parcel as the older kind pair without a subgroup: it becomes a
// formed parcel under the first free designation. A file without one reads as well.
TEST(ProjectRoundTrip, TheNewParcelOfAnOlderFileTakesAFreeDesignation) {
    xsd_testing::RegistryHome home;
    ASSERT_TRUE(ParseProject(SplitFileLines(FixtureBytes(QStringLiteral("old_369.tv3")))));
    const auto& list = Servis::project().collPolygons;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1)->Name, QStringLiteral("ЗУ1"));
    EXPECT_EQ(list.Item(1)->TipPod, 5);
    EXPECT_EQ(list.IndexOfKey(QStringLiteral("ЗУ1")), 1);
    EXPECT_EQ(list.Item(2)->Name, QStringLiteral("50:01:0101010:5"));
    EXPECT_EQ(list.Item(2)->TipPod, 20);

    ASSERT_TRUE(ParseProject(FileBuilder(369).Block(13, {"51", "50:01:0101010:5", "52", "0", "53", "4"}).Lines()));
    ASSERT_EQ(Servis::project().collPolygons.Count(), 1);
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->Name, QStringLiteral("50:01:0101010:5"));
}
