// The record texts of the project file (premises and parking spaces of the project, a contour's
// previous numbers, parts, levels, premises and parking spaces) are read through their records at
// every nesting level: current lines come back byte for byte, older lines in the current form, and
// a line that does not read refuses the file, naming the tag, the line and the entry.

#include <gtest/gtest.h>

#include "common/state.h"
#include "common/text.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"
#include "model/services/tiles.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project_test_util.h"

using namespace project_test;
using ProjectFile::ParseProject;

namespace {

const QChar kFlat(28), kFlats(29), kSub(30), kSubs(31);

// The first count fields of a record line.
QString Head(const QString& line, QChar sep, qsizetype count) { return line.split(sep).mid(0, count).join(sep); }

// A file holding one building whose record carries the pairs given (each value as the contour
// record writes it: CR as "¦").
QStringList BuildingFile(const QStringList& pairs, int version = 40108) {
    QStringList record = {QStringLiteral("51"), QStringLiteral("Здание"), QStringLiteral("58"), QStringLiteral("35")};
    record += pairs;
    return FileBuilder(version).Tag(100, QStringLiteral("1")).Block(13, record).Lines();
}

std::shared_ptr<tavPolygon> Building() { return Servis::project().collPolygons.Item(1); }

// A premises with two levels (plans and figures), a part with a level, previous numbers of the
// premises and of its building.
tavFlat RichPremises() {
    tavLevel first, second;
    first.Import(QStringLiteral("01\t1\ta.jpg¶1:100|b.jpg¶1:200\t15\tописание\t10¶5¶0|4¶3¶1"));
    second.Import(QStringLiteral("01\t2\t\t16\t\t"));
    tavSub part;
    part.Area = 3.5;
    part.Encumbrance = QStringLiteral("сервитут");
    part.Levels = first.Save();
    tavOldNumber number;
    number.TypeN = QStringLiteral("01");
    number.Number = QStringLiteral("123");
    number.DateN = QDate(2020, 5, 12);
    number.Organ = QStringLiteral("БТИ");
    tavOldNumber kn;
    kn.TypeKN = 0;
    kn.KN = QStringLiteral("50:01:0101:12");
    tavFlat flat;
    flat.dblAreaFlat = 45.6;
    flat.strLevelsFlat = first.Save() + QChar(u'\r') + second.Save();
    flat.strSubsFlat = part.Save();
    flat.strOldNumbersFlat = number.Save() + QChar(u'\r') + kn.Save();
    flat.strOldNumbersFlatOKS = kn.Save();
    flat.strUtilization = QStringLiteral("жилое\r\nвторая строка");
    flat.strName = QStringLiteral("Квартира");
    return flat;
}

}  // namespace

// Older lines at every level come back in the current form, and a second save is the first.
TEST(ProjectRecords, OlderLinesAtEveryLevelComeBackCurrent) {
    const tavFlat rich = RichPremises();
    const QString current = rich.Save();
    // The premises of 15 fields whose levels list the plans as bare names (an older level).
    tavFlat older = rich;
    older.strLevelsFlat = QStringLiteral("01\t1\ta.jpg|b.jpg\t15\t");
    const QString older15 = Head(older.Save(), kFlat, 15);
    const QString part4 = QStringLiteral("12,5") + kSub + QStringLiteral("сервитут") + kSub + kSub;
    const QString number4 = QStringLiteral("01\t123\t\t");
    const QString level = QStringLiteral("01\t1\ta.jpg|b.jpg\t\t");

    const QStringList file = BuildingFile({"747", current + kFlats + older15, "748", older15, "719", part4, "643",
                                           number4, "730", level});
    QString error;
    ASSERT_TRUE(ParseProject(file, &error)) << error.toStdString();
    const auto b = Building();

    const auto flats = b->Flats.split(kFlats);
    ASSERT_EQ(flats.size(), 2);
    EXPECT_EQ(flats[0], current);  // byte for byte
    const QStringList fields = flats[1].split(kFlat);
    ASSERT_EQ(fields.size(), 24);
    EXPECT_EQ(fields[3], QStringLiteral("01\t1\ta.jpg¶1:100|b.jpg¶1:100\t15\t\t"));
    EXPECT_EQ(fields[23], QStringLiteral("-"));
    EXPECT_EQ(b->MM.split(kFlat).size(), 24);
    ASSERT_EQ(b->Subs.split(kSub).size(), 7);
    const QStringList number = b->OldNumbersOKS.split(u'\t');
    ASSERT_EQ(number.size(), 9);
    EXPECT_EQ(number[4], QStringLiteral("0"));
    EXPECT_EQ(number[5], QStringLiteral("2"));
    EXPECT_EQ(b->SubLevels, QStringLiteral("01\t1\ta.jpg¶1:100|b.jpg¶1:100\t\t\t"));

    // Written and read again: the same file.
    const QByteArray written = ProjectFile::ProjectFileBytes();
    ASSERT_TRUE(ParseProject(ProjectFile::SplitFileLines(written), &error)) << error.toStdString();
    EXPECT_EQ(ProjectFile::ProjectFileBytes(), written);
}

// The project's premises and parking spaces pass the same way; a premises kept in the older tags
// 108 to 122 (object kind 4) becomes one record in place of tag 124.
TEST(ProjectRecords, ProjectPremisesAndTheOlderPremisesTags) {
    const tavFlat rich = RichPremises();
    const QString older15 = Head(rich.Save(), kFlat, 15);
    QString error;
    ASSERT_TRUE(ParseProject(FileBuilder()
                                 .Tag(100, QStringLiteral("1"))
                                 .Tag(124, rich.Save() + kFlats + QStringLiteral("-"))
                                 .Tag(126, older15)
                                 .Lines(),
                             &error))
        << error.toStdString();
    const Servis::Project& p = Servis::project();
    EXPECT_EQ(p.strFlatsProject, rich.Save() + kFlats + QStringLiteral("-"));  // "-" entries stay
    EXPECT_EQ(p.strMMProject.split(kFlat).size(), 24);

    const QString number = QStringLiteral("01\t77\t\t");
    ASSERT_TRUE(ParseProject(FileBuilder(390)
                                 .Tag(100, QStringLiteral("1"))
                                 .Tag(101, QStringLiteral("4"))
                                 .Tag(108, QStringLiteral("01\t3\ta.jpg\t7\t"))
                                 .Tag(110, QStringLiteral("205002000000"))
                                 .Tag(111, QStringLiteral("18,2"))
                                 .Tag(112, QStringLiteral("м1"))
                                 .Tag(113, QStringLiteral("50:01:0101:12:5"))
                                 .Tag(114, number)
                                 .Tag(116, QStringLiteral("50:01:0101:12:1"))
                                 .Tag(117, QStringLiteral("1"))
                                 .Tag(118, QStringLiteral("50:01:0101:12"))
                                 .Tag(119, number)
                                 .Tag(122, QStringLiteral("2") + kSub + kSub + kSub)
                                 .Tag(124, QStringLiteral("не помещение"))
                                 .Lines(),
                             &error))
        << error.toStdString();
    const QStringList flats = Servis::project().strFlatsProject.split(kFlats);
    ASSERT_EQ(flats.size(), 1);
    tavFlat f;
    f.Import(flats[0]);
    EXPECT_EQ(flats[0].split(kFlat).size(), 24);
    EXPECT_EQ(f.strAssignation_Code_Flat, QStringLiteral("205002000000"));
    EXPECT_EQ(f.dblAreaFlat, 18.2);
    EXPECT_EQ(f.strMethodFlat, QStringLiteral("м1"));
    EXPECT_EQ(f.strKNflat, QStringLiteral("50:01:0101:12:5"));
    EXPECT_EQ(f.strCad_Number_Prev_Flat, QStringLiteral("50:01:0101:12:1"));
    EXPECT_EQ(f.bytFlatOKS, 1);
    EXPECT_EQ(f.strKNflatOKS, QStringLiteral("50:01:0101:12"));
    EXPECT_EQ(f.strLevelsFlat, QStringLiteral("01\t3\ta.jpg¶1:100\t7\t\t"));
    EXPECT_EQ(f.strOldNumbersFlat.split(u'\t').size(), 9);
    EXPECT_EQ(f.strOldNumbersFlatOKS, f.strOldNumbersFlat);
    EXPECT_EQ(f.strSubsFlat.split(kSub).size(), 7);
    EXPECT_TRUE(Servis::project().strMMProject.isEmpty());
}

// A line that does not read refuses the file; the error names the tag, the line of its value and
// the entry, outermost first; the open project stays as it was.
TEST(ProjectRecords, BadLinesRefuseTheFileNamingTheirPlace) {
    const QString good = RichPremises().Save();
    QStringList f16 = good.split(kFlat).mid(0, 16);
    QStringList badLevel = good.split(kFlat);
    badLevel[3] = QStringLiteral("01\t1\t\t");  // a level of 3 fields
    QStringList badByte = good.split(kFlat);
    badByte[8] = QStringLiteral("300");
    QStringList badPartLevel = good.split(kFlat);
    badPartLevel[2] = QStringLiteral("1") + kSub + kSub + kSub + QStringLiteral("01\t1");
    struct Case {
        const char* what;
        QStringList pairs;
        const char* tag;
        const char* place;
    };
    const Case cases[] = {
        {"premises of 16 fields", {"747", good + kFlats + f16.join(kFlat)}, "747", "помещение 2: "},
        {"byte out of range", {"747", badByte.join(kFlat)}, "747", "помещение 1: "},
        {"level of a parking space", {"748", badLevel.join(kFlat)}, "748", "машино-место 1: "},
        {"level of a part of a premises", {"747", badPartLevel.join(kFlat)}, "747", "помещение 1: часть 1: уровень 1: "},
        {"part of 5 fields", {"719", QStringLiteral("1") + kSub + kSub + kSub + kSub}, "719", "часть 1: "},
        {"number of 6 fields", {"643", QStringLiteral("01\t1\t\t\t0\t2")}, "643", "ранее присвоенный номер 1: "},
        {"date that is not one", {"643", QStringLiteral("01\t1\tвчера\t")}, "643", "ранее присвоенный номер 1: "},
        {"level under 5 fields", {"730", QStringLiteral("01\t1\t\t")}, "730", "уровень 1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        Servis::project().strFileTitle = QStringLiteral("открытый");
        Servis::project().strFlatsProject = QStringLiteral("прежний");
        const QStringList lines = BuildingFile(c.pairs);
        QString error;
        EXPECT_FALSE(ParseProject(lines, &error));
        const qsizetype valueLine = lines.indexOf(QString::fromUtf8(c.tag)) + 2;
        EXPECT_TRUE(error.contains(QStringLiteral("Запись контура: тег %1, строка %2: %3")
                                         .arg(QString::fromUtf8(c.tag))
                                         .arg(valueLine)
                                         .arg(QString::fromUtf8(c.place))))
            << error.toStdString();
        EXPECT_EQ(Servis::project().strFileTitle, QStringLiteral("открытый"));
        EXPECT_EQ(Servis::project().strFlatsProject, QStringLiteral("прежний"));
        EXPECT_TRUE(Servis::project().collPolygons.isEmpty());
    }
    // The project's premises name their tag too.
    Servis::ResetState();
    const QStringList lines = FileBuilder().Tag(100, QStringLiteral("1")).Tag(126, f16.join(kFlat)).Lines();
    QString error;
    EXPECT_FALSE(ParseProject(lines, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("тег 126: машино-место 1: "))) << error.toStdString();
    EXPECT_TRUE(Servis::project().strMMProject.isEmpty());
}

// A project made in memory with premises whose addresses are filled reads back with the same
// premises text.
TEST(ProjectRecords, PremisesWithFilledAddressesReadBackUnchanged) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    auto pol = std::make_shared<tavPolygon>();
    pol->Name = QStringLiteral("Здание 1");
    pol->TipPod = 35;
    for (int k = 0; k < 4; ++k) pol->AddTochka(QString::number(k + 1), 455000.0 + (k & 1) * 20, 2201000.0 + (k / 2) * 20);
    pol->KalkMaxMin(true);
    tavFlat flat = RichPremises();
    flat.AddressObj->Region = QStringLiteral("50");
    flat.AddressObj->CityType = QStringLiteral("г.");
    flat.AddressObj->CityName = QStringLiteral("Подольск");
    flat.AddressObj->Level1Name = QStringLiteral("5");
    flat.AddressObj->Note = QStringLiteral("Московская область, г. Подольск, д. 5");
    flat.AddressOKSObj = flat.AddressObj;
    const QString flats = flat.Save() + kFlats + RichPremises().Save();
    pol->Flats = flats;
    p.collPolygons.Add(pol, pol->Name);
    QString error;
    ASSERT_TRUE(ParseProject(ProjectFile::SplitFileLines(ProjectFile::ProjectFileBytes()), &error)) << error.toStdString();
    EXPECT_EQ(Building()->Flats, flats);
}

// The basemap record (tag 213): each source keeps its own shift, the record reads and writes
// back byte for byte, reading leaves no source shown, and a new project has empty basemap objects.
TEST(ProjectRecords, BasemapShiftsOfTwoSourcesRoundTrip) {
    Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
    const auto tiles = Servis::project().objTiles;
    tiles->SetTile(12);
    tiles->SetMoveX(-3.25);
    tiles->SetMoveY(12.5);
    tiles->SetTile(11);
    tiles->SetMoveX(0.5);
    EXPECT_EQ(tiles->Save(), QStringLiteral("11\t0,5\r-3,25\t0\r12,5"));
    const QByteArray bytes = ProjectFile::ProjectFileBytes();
    ASSERT_TRUE(ParseProject(ProjectFile::SplitFileLines(bytes)));
    const auto& read = *Servis::project().objTiles;
    EXPECT_EQ(read.Tile(), 0);
    EXPECT_FALSE(read.IsTileMove());
    EXPECT_EQ(read.MoveXOf(11), 0.5);
    EXPECT_EQ(read.MoveYOf(11), 0);
    EXPECT_EQ(read.MoveXOf(12), -3.25);
    EXPECT_EQ(read.MoveYOf(12), 12.5);
    EXPECT_EQ(read.MoveXOf(13), 0);
    EXPECT_EQ(ProjectFile::ProjectFileBytes(), bytes);

    // A record of fewer than three fields is ignored and written back as it stood; one written
    // elsewhere with points.
    tavTiles other;
    other.Import(QStringLiteral("Яндекс\r1"));
    EXPECT_EQ(other.Tile(), 0);
    EXPECT_EQ(other.Save(), QStringLiteral("Яндекс\r1"));
    other.Import(QStringLiteral("12\t1.5\r2\t\r-4"));
    other.SetTile(12);
    EXPECT_EQ(other.MoveX(), 2);
    EXPECT_EQ(other.MoveY(), -4);
    EXPECT_TRUE(other.IsTileMove());

    // "Создать": new, empty objects.
    const auto oldSetting = Servis::project().objWMSsetting;
    Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
    const auto& fresh = Servis::project();
    EXPECT_NE(fresh.objTiles.get(), &read);
    EXPECT_NE(fresh.objWMSsetting, oldSetting);
    ASSERT_TRUE(fresh.objWMSsetting);
    EXPECT_EQ(fresh.objTiles->Save(), QString());
    EXPECT_EQ(fresh.objTiles->MoveXOf(12), 0);
}
