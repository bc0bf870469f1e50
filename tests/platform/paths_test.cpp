#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/user_settings.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <sys/stat.h>

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

TEST(Paths, FolderRule) {
    QTemporaryDir prefix;  // an installed layout: bin/ beside share/vemora/
    QDir().mkpath(prefix.filePath(QStringLiteral("share/vemora")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString installed = prefix.filePath(QStringLiteral("share/vemora"));
    struct Case {
        platform::FolderInputs in;
        QString user, program;
    } cases[] = {
        // VEMORA_HOME is both folders, whatever else is set
        {{"/port/", "/x", "/h", bin}, "/port", "/port"},
        // the XDG data folder; a build tree reads the data laid out beside the executable
        {{"", "/x/data", "/h", "/src/build"}, "/x/data/Vemora", "/src/build"},
        // no XDG_DATA_HOME, or a relative one: ~/.local/share
        {{"", "", "/h", "/src/build"}, "/h/.local/share/Vemora", "/src/build"},
        {{"", "rel/data", "/h", "/src/build"}, "/h/.local/share/Vemora", "/src/build"},
        // installed: <prefix>/share/vemora beside <prefix>/bin
        {{"", "", "/h", bin}, "/h/.local/share/Vemora", installed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::userFolderFor(c.in), c.user) << c.in.exeFolder.toStdString();
        EXPECT_EQ(platform::programFolderFor(c.in), c.program) << c.in.exeFolder.toStdString();
    }
}

TEST(Paths, OneHomeHoldsEverything) {
    testing_support::TempHome home;
    EXPECT_EQ(platform::programFolder(), home.path());
    EXPECT_EQ(platform::userFolder(), home.path());
    EXPECT_EQ(platform::programPath(platform::Place::User, QStringLiteral("Settings\\BackUp")),
              home.path() + QStringLiteral("/Settings/BackUp"));
    EXPECT_EQ(platform::programPath(platform::Place::Shipped, QStringLiteral("XSD/a.xsd")), home.file(QStringLiteral("XSD/a.xsd")));
    EXPECT_EQ(platform::shippedFolders(), QStringList{home.path()});
}

TEST(Paths, UserFolderWritesAndOverridesTheShippedFiles) {
    testing_support::SplitHome split;
    EXPECT_EQ(platform::programFolder(), split.program());
    // Written files go to the user folder, which is made on first use for the user alone.
    EXPECT_EQ(platform::programPath(platform::Place::User, QStringLiteral("Setting.xml")), split.user() + "/Setting.xml");
    EXPECT_EQ(QFileInfo(split.user()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(platform::shippedFolders(), (QStringList{split.user(), split.program()}));
    // Shipped files: the program folder's until the user folder holds its own copy.
    testing_support::WriteBytes(split.program() + "/Templates/plan.odt", "shipped");
    EXPECT_EQ(platform::programPath(platform::Place::Shipped, QStringLiteral("Templates\\plan.odt")),
              split.program() + "/Templates/plan.odt");
    testing_support::WriteBytes(split.user() + "/Templates/plan.odt", "own");
    EXPECT_EQ(platform::programPath(platform::Place::Shipped, QStringLiteral("Templates/plan.odt")),
              split.user() + "/Templates/plan.odt");
}

TEST(Paths, OldSettingsBesideTheExecutableMoveOnce) {
    testing_support::SplitHome split;
    const QString old = split.root() + "/build";
    testing_support::WriteBytes(old + "/Setting.xml", "<root/>");
    testing_support::WriteBytes(old + "/Settings/BackUp/Setting_01.01.2026.xml", "<old/>");
    testing_support::WriteBytes(old + "/Recovery/copy.tv3", "x");
    testing_support::WriteBytes(old + "/XSD/a.xsd", "shipped");

    const QString message = platform::moveOldUserFiles(old);
    EXPECT_TRUE(message.contains(old) && message.contains(split.user())) << message.toStdString();
    EXPECT_EQ(testing_support::ReadBytes(split.user() + "/Setting.xml"), "<root/>");
    EXPECT_EQ(testing_support::ReadBytes(split.user() + "/Settings/BackUp/Setting_01.01.2026.xml"), "<old/>");
    EXPECT_EQ(testing_support::ReadBytes(split.user() + "/Recovery/copy.tv3"), "x");
    EXPECT_FALSE(QFileInfo::exists(old + "/Setting.xml"));
    EXPECT_TRUE(QFileInfo::exists(old + "/XSD/a.xsd"));  // what ships stays

    // Once: a later old file never replaces the user's own.
    testing_support::WriteBytes(old + "/Setting.xml", "<stale/>");
    EXPECT_EQ(platform::moveOldUserFiles(old), QString());
    EXPECT_EQ(testing_support::ReadBytes(split.user() + "/Setting.xml"), "<root/>");
    EXPECT_TRUE(QFileInfo::exists(old + "/Setting.xml"));
}

TEST(Paths, NothingMovesIntoAPortableFolder) {
    testing_support::TempHome home;
    QTemporaryDir old;
    testing_support::WriteBytes(old.filePath(QStringLiteral("Setting.xml")), "<root/>");
    EXPECT_EQ(platform::moveOldUserFiles(old.path()), QString());
    EXPECT_TRUE(QFileInfo::exists(old.filePath(QStringLiteral("Setting.xml"))));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Setting.xml"))));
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

// The store holds the recent projects' paths: the user's alone from its first write, and a file
// an earlier version left open to others is closed.
TEST(UserSettings, TheStoreIsReadableByTheUserOnly) {
    const QString app = QStringLiteral("Вемора проверка прав");
    const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vemora"), app).fileName();
    QFile::remove(file);
    const QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto bits = [&] {
        return (QFile::permissions(file) & ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser)).toInt();
    };
    platform::SaveSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("0"), QStringLiteral("/tmp/Участок.tv3"));
    EXPECT_EQ(bits(), kOwner.toInt());
    QFile::setPermissions(file, kOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    platform::SaveSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("1"), QStringLiteral("/tmp/Б.tv3"));
    EXPECT_EQ(bits(), kOwner.toInt());
    EXPECT_EQ(platform::GetSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("0")),
              QStringLiteral("/tmp/Участок.tv3"));
    QFile::remove(file);
}

// One opening of the store answers many keys with what GetSetting answers for each, a key
// missing from a section and a store without a file included.
TEST(UserSettings, OneReaderGivesWhatEachGetSettingGives) {
    const QString app = QStringLiteral("Вемора проверка чтения");
    const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vemora"), app).fileName();
    QFile::remove(file);
    const auto S = [](const char* s) { return QString::fromUtf8(s); };
    {
        const platform::SettingsReader none(app);
        EXPECT_EQ(none.value(S("Settings"), S("strKIfam"), S("Иванов")), S("Иванов"));
        EXPECT_EQ(none.value(S("Settings"), S("strKIfam")), QString());
    }
    platform::SaveSetting(app, S("Settings"), S("strKIfam"), S("Петров"));
    platform::SaveSetting(app, S("Settings"), S("KodCredo5"), S("50:30:00\t0\t1\t\t"));
    platform::SaveSetting(app, S("RecentFiles"), S("0"), S("/tmp/Участок 1.tv3"));
    const platform::SettingsReader reader(app);
    const struct {
        const char* section;
        const char* key;
        const char* def;
    } cases[] = {{"Settings", "strKIfam", "Иванов"}, {"Settings", "KodCredo5", ""}, {"RecentFiles", "0", ""},
                 {"RecentFiles", "1", "нет"},        {"Settings", "0", "x"},        {"Other", "strKIfam", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(reader.value(S(c.section), S(c.key), S(c.def)), platform::GetSetting(app, S(c.section), S(c.key), S(c.def)))
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(reader.value(S("Settings"), S("strKIfam")), S("Петров"));
    QFile::remove(file);
}

// What stands in the store's place and is no file of it (a FIFO nobody writes to, a device, a
// file of gigabytes) is never handed to the store's reader, which would wait or read it whole: it
// is named, renamed aside as it is, and the store starts empty and works again.
TEST(UserSettings, AStoreThatIsNoFileIsSetAsideAndTheStoreStartsAnew) {
    const QString app = QStringLiteral("Вемора проверка места");
    const QString file = platform::userStoreFile(app);
    ASSERT_EQ(file, QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vemora"), app).fileName());
    const QString folder = QFileInfo(file).path();
    QDir().mkpath(folder);
    struct Case {
        const char* what;
        std::function<bool()> make;
        const char* why;
        mode_t kind;  // of what is set aside
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; },
         "это не файл, а устройство, канал или папка", S_IFIFO},
        {"device", [&] { return QFile::link(QStringLiteral("/dev/zero"), file); }, "это не файл, а устройство, канал или папка",
         S_IFLNK},
        {"3 GB", [&] {
             QFile big(file);
             return big.open(QIODevice::WriteOnly) && big.resize(qint64(3) << 30);  // sparse
         },
         "файл больше 1 МБ", S_IFREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto aside = [&] { return QDir(folder).entryList({app + QStringLiteral("_damaged_*.ini")}, QDir::System | QDir::AllEntries); };
        for (const QString& name : aside()) QFile::remove(folder + u'/' + name);
        QFile::remove(file);
        ASSERT_TRUE(c.make());
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Файл пользовательских настроек ") + file + QStringLiteral(" не прочитан: ") +
                          QString::fromUtf8(c.why) + QStringLiteral(".\r\nОн отложен под именем ") + app + QStringLiteral("_damaged_"));
        // The start's read: the defaults.
        const platform::SettingsReader start(app);
        EXPECT_EQ(start.value(QStringLiteral("Settings"), QStringLiteral("TAV2Max"), QStringLiteral("True")), QStringLiteral("True"));
        EXPECT_EQ(ui->pending(), 0);
        // Kept aside as it was.
        ASSERT_EQ(aside().size(), 1);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder + u'/' + aside().first()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
        if (c.kind == S_IFREG) EXPECT_EQ(st.st_size, qint64(3) << 30);
        // The store works again, in a file of its own.
        platform::SaveSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("0"), QStringLiteral("/tmp/Участок.tv3"));
        EXPECT_EQ(platform::GetSetting(app, QStringLiteral("RecentFiles"), QStringLiteral("0")), QStringLiteral("/tmp/Участок.tv3"));
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        for (const QString& name : aside()) QFile::remove(folder + u'/' + name);
    }
    QFile::remove(file);
}
