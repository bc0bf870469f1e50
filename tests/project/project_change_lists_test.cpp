// The change lists and part lists of a registration request in the project file (tags 192 to
// 196 and 198 to 200): an empty change list keeps the new-project one, an absent part list is
// empty, and what a file holds comes back as it was.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "project_test_util.h"

using namespace project_test;
using ProjectFile::ParseProject;

namespace {

// The value line after the tag line of each tag given, as the writer writes them.
QStringList WrittenValues(std::initializer_list<int> tags) {
    const QStringList lines = ProjectFile::ProjectLines();
    QStringList out;
    for (int tag : tags) {
        const qsizetype at = lines.indexOf(QString::number(tag));
        out << (at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("<absent>"));
    }
    return out;
}

}  // namespace

TEST(ProjectChangeLists, EmptyListsKeepTheNewProjectOnesAndAbsentPartListsAreEmpty) {
    Servis::project().strNewPart = QStringLiteral("прежняя");
    FileBuilder file;
    file.Tag(100, QStringLiteral("1"));
    for (int tag = 192; tag <= 196; ++tag) file.Tag(tag, QString());
    ASSERT_TRUE(ParseProject(file.Lines()));
    const Servis::Project& p = Servis::project();
    EXPECT_EQ(p.strCharacteristicsUch, Servis::DefaultCharacteristicsUch());
    EXPECT_EQ(p.strCharacteristicsOKS[0], Servis::DefaultCharacteristicsOKS(0));
    EXPECT_EQ(p.strCharacteristicsOKS[1], Servis::DefaultCharacteristicsOKS(1));
    EXPECT_EQ(p.strCharacteristicsOKS[2], Servis::DefaultCharacteristicsOKS(2));
    EXPECT_EQ(p.strCharacteristicsOKS[3], Servis::DefaultCharacteristicsOKS(4));
    EXPECT_EQ(p.strNewPart, QString());
    EXPECT_EQ(p.strChangePart, QString());
    EXPECT_EQ(p.strArchivePart, QString());
}

TEST(ProjectChangeLists, AllEightComeBackAsTheFileHoldsThem) {
    // One-line texts: CR stored as the character 166.
    const QString bar(QChar(166));
    const QStringList values = {
        QStringLiteral("Площадь\tchArea\t-1") + bar + QStringLiteral("Части\tchParts\t-1"),
        QStringLiteral("Площадь\tchArea\t0") + bar + QStringLiteral("Наименование\tchName\t-1"),
        QStringLiteral("Адрес\tchAddress\t-1"),
        QStringLiteral("Степень готовности\tchReadiness\t-1"),
        QStringLiteral("Номер этажа\tchLevel\t-1") + bar + QStringLiteral("Адрес\tchAddress"),
        QStringLiteral("чп1") + bar + QStringLiteral("чп2"),
        QStringLiteral("5"),
        QStringLiteral("12") + bar + QStringLiteral("13") + bar + QStringLiteral("14"),
    };
    const std::initializer_list<int> tags = {192, 193, 194, 195, 196, 198, 199, 200};
    FileBuilder file;
    file.Tag(100, QStringLiteral("1"));
    int k = 0;
    for (int tag : tags) file.Tag(tag, values[k++]);
    ASSERT_TRUE(ParseProject(file.Lines()));
    const Servis::Project& p = Servis::project();
    EXPECT_EQ(p.strCharacteristicsOKS[3], QStringLiteral("Номер этажа\tchLevel\t-1\rАдрес\tchAddress"));
    EXPECT_EQ(p.strArchivePart, QStringLiteral("12\r13\r14"));
    EXPECT_EQ(WrittenValues(tags), values);
}
