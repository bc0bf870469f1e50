// Neighbours, agreement entries and the project's attributes in the project file.

#include <gtest/gtest.h>

#include "common/state.h"
#include "project/project_defaults.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project/undo.h"
#include "model/records/ish_punkt.h"
#include "model/records/coordination.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "model/records/pribor.h"
#include "model/records/records.h"
#include "project_test_util.h"
#include "settings/setting_file.h"
#include "support/test_env.h"

using namespace project_test;
using ProjectFile::ParseProject;
using ProjectFile::SplitFileLines;

namespace {
const Servis::Project& P() { return Servis::project(); }
}  // namespace

// A boundary plan written by hand: two neighbours (one with documents), two agreement entries,
// an engineer, the project's own instruments and additional engineers.
TEST(ProjectNeighbours, BoundaryPlanFixtureReadsAndWritesBackByteForByte) {
    const QByteArray original = FixtureBytes(QStringLiteral("boundary_plan_records.tv3"));
    ASSERT_TRUE(ParseProject(original));

    ASSERT_EQ(P().collSmegniki.Count(), 2);
    const tavSmegnik& ivanov = *P().collSmegniki.Item(1);
    EXPECT_EQ(ivanov.Predstavitel, QStringLiteral("Иванова Мария Сергеевна"));
    EXPECT_EQ(ivanov.IzvDate, QDate(2024, 3, 10));
    EXPECT_TRUE(ivanov.GZK);
    ASSERT_EQ(ivanov.Documents.Count(), 2);
    EXPECT_EQ(ivanov.Documents.Item(1)->strNumber, QStringLiteral("50-01/123"));
    EXPECT_EQ(ivanov.Documents.Item(2)->Date1, QDate(2019, 3, 1));
    const tavSmegnik& petrov = *P().collSmegniki.Item(2);
    EXPECT_TRUE(petrov.Out);
    EXPECT_EQ(petrov.Documents.Count(), 0);

    const CoordinationList entries = Servis::GetCoordinationColl(P().strCoordinations);
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries.Item(1)->NameAndFIO(),
              QStringLiteral("Администрация городского округа Подольск, Сидоров И. П., глава городского округа"));
    EXPECT_EQ(entries.Item(2)->bytCoordination, 1);
    EXPECT_EQ(entries.Item(2)->Document->strNumber, QStringLiteral("15-исх"));
    EXPECT_EQ(P().bytKIproject, 2);
    EXPECT_EQ(P().bytPribor, 1);
    EXPECT_EQ(P().strKIadditional.split(QChar(9)).indexOf(QStringLiteral("ю")), 1);

    // The project's land use under the regulation with its document, the parcel's own land use,
    // the scheme and the project's instruments.
    const tavLandUse& landUse = *P().objLandUse;
    EXPECT_EQ(landUse.bytUtilizationAllowedUse, 2);
    ASSERT_EQ(landUse.collPermitUses.Count(), 2);
    EXPECT_EQ(landUse.collPermitUses.Item(2)->strPermittedUseText, QStringLiteral("Ведение личного подсобного хозяйства"));
    ASSERT_TRUE(landUse.IsDocument());
    EXPECT_EQ(landUse.objDocument->strNumber, QStringLiteral("15/4"));
    EXPECT_EQ(landUse.lngMax_Area, 1500);
    const tavPolygon& zu1 = *P().collPolygons.Item(QStringLiteral("ЗУ1"));
    EXPECT_EQ(zu1.LandUseOrProject()->StringToTxt(true),
              QStringLiteral("для ведения огородничества\rПредельные размеры: от 400 до 2500кв.м."));
    tavSchemaParcels scheme;
    scheme.Import(P().strSchemaParcels);
    EXPECT_EQ(scheme.strDate, QDate(2024, 3, 5));
    EXPECT_EQ(scheme.strIssueOrgans.split(QChar(13)).size(), 2);
    EXPECT_EQ(zu1.TerritorialZone(), QStringList({"Ж-1", "Зона застройки индивидуальными жилыми домами", "50:27-7.123"}));
    EXPECT_EQ(Servis::PriborsToList(P().strPriborProject), QStringLiteral("Sokkia CX-105"));
    // Two initial points, the second with its label moved.
    const auto& initial = P().objIshPunkty->collIshPunkty;
    ASSERT_EQ(initial.Count(), 2);
    EXPECT_EQ(initial.Item(1)->Klass, QStringLiteral("ГГС 2 класса"));
    EXPECT_DOUBLE_EQ(initial.Item(2)->X(), 455100);
    ASSERT_TRUE(initial.Item(2)->PrintObjectTochka());
    EXPECT_EQ(initial.Item(2)->PrintObjectTochka()->Xdelta, 150);
    EXPECT_EQ(initial.Item(2)->PrintObjectTochka()->Ydelta, -20);

    // The parcel's stretch table names both neighbours.
    tavPolygon& parcel = *P().collPolygons.Item(QStringLiteral("ЗУ1"));
    parcel.SmegnikiToPoint();
    for (int i = 1; i <= 4; ++i) {
        const auto& at = parcel.objTochki->Item(i)->Smeg;
        ASSERT_TRUE(at && at->Count() == 1) << i;
        EXPECT_EQ(at->Item(1), P().collSmegniki.Item(i <= 2 ? 1 : 2)) << i;
    }
    EXPECT_EQ(parcel.SmegnikiToPlan(true),
              QStringLiteral("От н1 до н3 - земельный участок KN 50:01:0101010:13\n"
                             "От н3 до н1 - земельный участок KN 50:01:0101010:12"));

    const QByteArray written = ProjectFile::ProjectFileBytes();
    EXPECT_EQ(written, original);
    const QStringList first = ProjectFile::ProjectLines();
    ASSERT_TRUE(ParseProject(written));
    EXPECT_EQ(ProjectFile::ProjectLines(), first);
}

TEST(ProjectNeighbours, OlderAgreementsAndBadNeighboursInTheFile) {
    // Agreements of files before 399: name TAB letter number.
    ASSERT_TRUE(ParseProject(FileBuilder(398).Tag(100, "3").Tag(157, QStringLiteral("Администрация\t15-исх")).Lines()));
    const CoordinationList old = Servis::GetCoordinationColl(P().strCoordinations);
    ASSERT_EQ(old.Count(), 1);
    EXPECT_EQ(old.Item(1)->bytCoordination, 0);
    EXPECT_EQ(old.Item(1)->strName(), QStringLiteral("Администрация"));
    EXPECT_EQ(old.Item(1)->Document->strNumber, QStringLiteral("15-исх"));

    // A block of count 0 is passed over; a bad date refuses the file naming tag and line.
    ASSERT_TRUE(ParseProject(FileBuilder().Block(90, {"91", "Первый"}).Tag(90, "0").Lines()));
    ASSERT_EQ(P().collSmegniki.Count(), 1);
    Servis::project().strFileTitle = QStringLiteral("открытый");
    const QStringList bad = FileBuilder().Block(90, {"91", "Второй"}).Block(90, {"91", "Третий", "99", "32.13.2024"}).Lines();
    QString error;
    EXPECT_FALSE(ParseProject(bad, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("тег 99, строка 12"))) << error.toStdString();
    EXPECT_EQ(P().strFileTitle, QStringLiteral("открытый"));
    ASSERT_EQ(P().collSmegniki.Count(), 1);
    EXPECT_EQ(P().collSmegniki.Item(1)->Name, QStringLiteral("Первый"));
}

// A neighbour without a name is listed as "-. " and its number, and the contours' neighbours
// tables name it so: a file is read as it is, its rows untouched, each finding its neighbour.
TEST(ProjectNeighbours, TheRowsOfAFileAreReadAsTheyAre) {
    Servis::ResetState();
    auto unnamed = std::make_shared<tavSmegnik>();
    unnamed->Name = QStringLiteral("-");
    unnamed->KN = QStringLiteral("50:01:0010101:7");
    auto named = std::make_shared<tavSmegnik>();
    named->Name = QStringLiteral("Иванов");
    named->KN = QStringLiteral("50:01:0010101:8");
    Servis::project().collSmegniki.Add(unnamed);
    Servis::project().collSmegniki.Add(named);
    auto parcel = std::make_shared<tavPolygon>();
    parcel->Name = QStringLiteral(":ЗУ1");
    parcel->TipPod = 5;
    const QString rows = QStringLiteral("1\t2\t-. 50:01:0010101:7\r2\t3\tИванов. 50:01:0010101:8");
    parcel->SmegnikiClip = rows;
    Servis::project().collPolygons.Add(parcel, parcel->Name);
    const QByteArray file = ProjectFile::ProjectFileBytes();
    ASSERT_TRUE(ParseProject(file));
    ASSERT_EQ(P().collPolygons.Count(), 1);
    EXPECT_EQ(QString(P().collPolygons.Item(1)->SmegnikiClip), rows);
    EXPECT_EQ(P().collSmegniki.Item(1)->NameToList(), QStringLiteral("-. 50:01:0010101:7"));
    EXPECT_EQ(P().collSmegniki.Item(2)->NameToList(), QStringLiteral("Иванов. 50:01:0010101:8"));
}

// The attributes a new project takes: the kinds kept, the texts and lists empty, the settings'.
TEST(ProjectAttributes, NewProjectKeepsTheKindsAndTakesTheSettings) {
    // The settings written below go to a folder of this test alone, not to the later tests'.
    const testing_support::TempHome home;
    Servis::Project& old = Servis::project();
    old.bytProjectType = 1;
    old.bytTipTP = 4;
    old.bytCodeTypeTP = 2;
    old.bytConstraction = 1;
    old.bytVidRabot = 3;
    old.strVidRabot = QStringLiteral("старый");
    old.strDeclarant = QStringLiteral("заявитель");
    old.strPZKKR[3] = QStringLiteral("пояснение");
    old.strCoordinations = QStringLiteral("согласования");
    old.collSmegniki.Add(std::make_shared<tavSmegnik>());
    old.collUndoProject.Add(std::make_shared<tavUndo>());
    old.collRedoProject.Add(std::make_shared<tavUndo>());
    auto next = ProjectFile::NewProject(old);
    EXPECT_EQ(next->bytProjectType, 1);
    EXPECT_EQ(next->bytTipTP, 4);
    EXPECT_EQ(next->bytCodeTypeTP, 2);
    EXPECT_EQ(next->bytConstraction, 1);
    EXPECT_EQ(next->bytVidRabot, 8);
    EXPECT_TRUE(next->strVidRabot.isEmpty());
    EXPECT_TRUE(next->strDeclarant.isEmpty());
    EXPECT_TRUE(next->strPZKKR[3].isEmpty());
    EXPECT_TRUE(next->strCoordinations.isEmpty());
    EXPECT_EQ(next->collSmegniki.Count(), 0);
    EXPECT_EQ(next->collUndoProject.Count(), 0);
    EXPECT_EQ(next->collRedoProject.Count(), 0);
    // No section "Project" in the settings.
    EXPECT_EQ(next->strCoordSystemProject, QStringLiteral("МСК-50"));
    EXPECT_EQ(next->bytCoordZoneProject, 0);
    EXPECT_TRUE(next->dateGeodesicBase.isNull());
    EXPECT_EQ(next->strNameDogovor, QStringLiteral("Договор"));

    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Project"), QStringLiteral("dateGeodesicBase"),
                                       QStringLiteral("01.02.2024")));
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Project"), QStringLiteral("strNameDogovor"),
                                       QStringLiteral("Контракт")));
    next = ProjectFile::NewProject(old);
    EXPECT_EQ(next->dateGeodesicBase, QDate(2024, 2, 1));
    EXPECT_EQ(next->strNameDogovor, QStringLiteral("Контракт"));
}

// A project that never had the complex's contour (fresh program state) writes the placeholder
// contour a reading makes: saving, reading and saving again keeps its four points.
TEST(ProjectFile, FreshProjectWritesTheComplexContourWithItsFourPlaceholders) {
    ASSERT_FALSE(Servis::project().PolENK);
    ASSERT_TRUE(ParseProject(ProjectFile::ProjectFileBytes()));
    EXPECT_EQ(P().PolENK->TipPod, 33);
    EXPECT_EQ(P().PolENK->objTochki->Count(), 4);
    const QByteArray second = ProjectFile::ProjectFileBytes();
    ASSERT_TRUE(ParseProject(second));
    EXPECT_EQ(P().PolENK->objTochki->Count(), 4);
    EXPECT_TRUE(ProjectFile::ProjectFileBytes() == second);
}
