// The project's land use in project files of every age, and a land use that does not read.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project_test_util.h"

using namespace project_test;
using ProjectFile::ParseProject;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }
QString F(const QStringList& fields) { return fields.join(QChar(28)); }
const tavLandUse& LandUse() { return *Servis::project().objLandUse; }

QString DocumentLine() {
    tavDocument d;
    d.strName = S("Решение");
    d.strNumber = S("7");
    return d.Save();
}

}  // namespace

TEST(ProjectLandUse, OlderFilesGiveTheFields) {
    Servis::settings().strLimMinMax = Servis::DefaultLimMinMax();
    const FileBuilder older = FileBuilder(395)
                                  .Tag(190, S("2"))
                                  .Tag(25, S("4"))
                                  .Tag(191, S("214001002001"))
                                  .Tag(177, S("для садоводства"))
                                  .Tag(178, S("600"))
                                  .Tag(179, S("1500"))
                                  .Tag(169, DocumentLine())
                                  .Tag(14, S("8"));
    QString error;
    ASSERT_TRUE(ParseProject(older.Lines(), &error)) << error.toStdString();
    EXPECT_EQ(LandUse().bytUtilizationAllowedUse, 2);
    EXPECT_EQ(LandUse().intUtilization, 4);
    EXPECT_EQ(LandUse().strAllowedUse, S("214001002001"));
    EXPECT_EQ(LandUse().strIspolz, S("для садоводства"));
    EXPECT_EQ(LandUse().lngMin_Area, 600);
    EXPECT_EQ(LandUse().lngMax_Area, 1500);
    ASSERT_TRUE(LandUse().IsDocument());
    EXPECT_EQ(LandUse().objDocument->strNumber, S("7"));

    // Before 394 the wording and the limits come from the row of the limit table named by tag 14.
    ASSERT_TRUE(ParseProject(FileBuilder(393).Tag(14, S("3")).Tag(177, S("пропущено")).Tag(169, S("-")).Lines()));
    EXPECT_EQ(LandUse().strIspolz, S("Личное подсобное хозяйство"));
    EXPECT_EQ(LandUse().lngMin_Area, 100);
    EXPECT_EQ(LandUse().lngMax_Area, 3000);
    EXPECT_FALSE(LandUse().IsDocument());

    // Files of 369 and earlier count the utilization row from 0; later files from 1.
    ASSERT_TRUE(ParseProject(FileBuilder(369).Tag(25, S("4")).Lines()));
    EXPECT_EQ(LandUse().intUtilization, 5);
    ASSERT_TRUE(ParseProject(FileBuilder(370).Tag(25, S("4")).Lines()));
    EXPECT_EQ(LandUse().intUtilization, 4);

    // From 40001 only the record counts.
    tavLandUse current;
    current.strIspolz = S("по записи");
    ASSERT_TRUE(ParseProject(FileBuilder(40001).Tag(127, current.Save()).Tag(177, S("старое")).Lines()));
    EXPECT_EQ(LandUse().strIspolz, S("по записи"));
    ASSERT_TRUE(ParseProject(FileBuilder(40108).Lines()));
    EXPECT_EQ(LandUse().Save(), tavLandUse().Save());
}

// A land use that does not read refuses the file, naming the tag and the line; the open project stays.
TEST(ProjectLandUse, BadLandUseRefusesTheFile) {
    const QString seven = F({"0", "", "0", "214099000000", "0", "0", ""});
    const QString tooBig = F({"0", "", "40000", "214099000000", "0", "0", "", ""});
    struct Case {
        QStringList lines;
        const char* place;
    };
    const Case cases[] = {
        {FileBuilder().Tag(100, S("0")).Tag(127, seven).Lines(), "строка 6: тег 127: Землепользование, поле 7"},
        {FileBuilder().Tag(127, tooBig).Lines(), "строка 4: тег 127: Землепользование, поле 2"},
        {FileBuilder(369).Tag(25, S("32767")).Lines(), "строка 4: тег 25: "},
        {FileBuilder(395).Tag(169, S("Решение\t7")).Lines(), "строка 4: тег 169: "},
        {FileBuilder().Contour(S("ЗУ1"), 5).Lines(), nullptr},  // a good file, for contrast
    };
    for (const Case& c : cases) {
        Servis::ResetState();
        Servis::project().strFileTitle = S("открытый");
        Servis::project().objLandUse = std::make_shared<tavLandUse>();
        Servis::project().objLandUse->strIspolz = S("прежний");
        QString error;
        const bool read = ParseProject(c.lines, &error);
        if (!c.place) {
            EXPECT_TRUE(read) << error.toStdString();
            continue;
        }
        EXPECT_FALSE(read) << c.place;
        EXPECT_TRUE(error.contains(S(c.place))) << error.toStdString();
        EXPECT_EQ(Servis::project().strFileTitle, S("открытый"));
        EXPECT_EQ(LandUse().strIspolz, S("прежний"));
    }

    // A contour's land use of seven fields refuses the file at its own tag.
    QStringList lines = FileBuilder().Contour(S("ЗУ1"), 5).Lines();
    lines.insert(lines.size() - 1, S("765"));
    lines.insert(lines.size() - 1, seven);
    lines[3] = QString::number(lines[3].toInt() + 2);
    QString error;
    EXPECT_FALSE(ParseProject(lines, &error));
    EXPECT_TRUE(error.contains(S("тег 765"))) << error.toStdString();
    EXPECT_TRUE(error.contains(S("Землепользование, поле 7"))) << error.toStdString();
}

// A contour's land use of its own and the project's travel through the file unchanged.
TEST(ProjectLandUse, LandUsesWriteAndReadBack) {
    ASSERT_TRUE(ParseProject(FileBuilder().Lines()));
    auto& p = Servis::project();
    p.objLandUse->bytUtilizationAllowedUse = 1;
    p.objLandUse->strAllowedUse = S("214001004000");
    p.objLandUse->ImportDocument(DocumentLine());
    auto pol = std::make_shared<tavPolygon>();
    pol->Name = S("ЗУ1");
    pol->TipPod = 5;
    pol->AddTochka(S("1"), 0, 0);
    pol->AddTochka(S("2"), 10, 0);
    pol->AddTochka(S("3"), 10, 10);
    pol->KalkMaxMin(true);
    pol->IsUtilization = true;
    pol->LandUse.Edit().bytUtilizationAllowedUse = 2;
    auto use = std::make_shared<tavLandUsePermitted>();
    use->strPermittedUseText = S("дома\rсады");
    pol->LandUse.Edit().collPermitUses.Add(use);
    p.collPolygons.Add(pol, pol->Name);
    const QString projectLine = p.objLandUse->Save();
    const QString contourLine = pol->LandUse->Save();

    const QByteArray written = ProjectFile::ProjectFileBytes();
    QString error;
    ASSERT_TRUE(ParseProject(ProjectFile::SplitFileLines(written), &error)) << error.toStdString();
    EXPECT_EQ(LandUse().Save(), projectLine);
    const auto back = Servis::project().collPolygons.Item(1);
    EXPECT_EQ(back->LandUse->Save(), contourLine);
    ASSERT_EQ(back->LandUse->collPermitUses.Count(), 1);
    EXPECT_EQ(back->LandUseOrProject()->collPermitUses(1)->strPermittedUseText, S("дома сады"));
    EXPECT_EQ(ProjectFile::ProjectFileBytes(), written);
}
