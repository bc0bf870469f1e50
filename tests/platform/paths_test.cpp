#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/user_settings.h"
#include "support/test_env.h"

#include <QRegularExpression>

TEST(Paths, ProgramFolderFollowsVemoraHome) {
    testing_support::TempHome home;
    EXPECT_EQ(platform::programFolder(), home.path());
    EXPECT_EQ(platform::programPath(QStringLiteral("Settings\\BackUp")), home.path() + QStringLiteral("/Settings/BackUp"));
}

TEST(Paths, StoredPathsConvertBothWays) {
    EXPECT_EQ(platform::fromStoredPath(QStringLiteral("Templates\\Text\\Акт.odt")), QStringLiteral("Templates/Text/Акт.odt"));
    EXPECT_EQ(platform::toStoredPath(QStringLiteral("XSD/MP/a.xsd")), QStringLiteral("XSD\\MP\\a.xsd"));
    EXPECT_EQ(platform::joinPath(QStringLiteral("/a/"), QStringLiteral("/b")), QStringLiteral("/a/b"));
}

TEST(Environment, GuidHasTheRegistryForm) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
    const QString a = platform::newGuid();
    EXPECT_TRUE(re.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, platform::newGuid());
}

TEST(UserSettings, ValuesRoundTripUnderTheApplicationName) {
    const QString app = platform::userStoreAppName();
    EXPECT_EQ(platform::GetSetting(app, QStringLiteral("Settings"), QStringLiteral("Top"), QStringLiteral("d")),
              QStringLiteral("d"));
    platform::SaveSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("0"), QStringLiteral("/tmp/Участок.tv3"));
    EXPECT_EQ(platform::GetSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("0")),
              QStringLiteral("/tmp/Участок.tv3"));
    platform::DeleteSetting(app, QStringLiteral("RecentFiles"));
    EXPECT_FALSE(platform::HasSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("0")));
}
