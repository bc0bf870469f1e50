#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "common/startup.h"
#include "common/state.h"

using namespace Servis;

namespace {
// Installs a program finder and a screen height for one test.
struct ProbeSetup {
    ProbeSetup(ProgramFinder f, int height) {
        SetProgramFinder(std::move(f));
        SetScreenHeightSource([height] { return height; });
    }
    ~ProbeSetup() {
        SetProgramFinder(nullptr);
        SetScreenHeightSource(nullptr);
    }
};
}  // namespace

TEST(Startup, InitGlobalsAndVersion) {
    InitGlobals();
    const Startup& s = startup();
    EXPECT_EQ(s.DecimalSeparator, QStringLiteral(","));
    EXPECT_EQ(s.VersionText, QStringLiteral("40108"));
    EXPECT_TRUE(s.TempFolder.endsWith(u'/'));
    EXPECT_FALSE(s.ComputerName.isEmpty());
    EXPECT_EQ(GetVersion(true), QStringLiteral("4.01.08"));
    EXPECT_EQ(GetVersion(3, 11, 6, true), QStringLiteral("3.11.06"));
    EXPECT_EQ(GetVersion(3, 11, 6, false), QStringLiteral("31106"));
}

// The work folder will hold request packages with passports and SNILS: it is the user's own,
// never the temporary folder that every user shares.
TEST(Startup, WorkFolderIsTheUsersOwn) {
    QTemporaryDir dir;
    struct Env {
        const char* name;
        QByteArray before;
        Env(const char* n, const QByteArray& value) : name(n), before(qgetenv(n)) { qputenv(n, value); }
        ~Env() { qputenv(name, before); }
    };
    const auto mode = [](const QString& path) {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    };
    const QString run = dir.filePath(QStringLiteral("run"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(run) && QDir().mkpath(cache));
    ::chmod(QFile::encodeName(run).constData(), 0700);
    Env runtime("XDG_RUNTIME_DIR", run.toUtf8());
    Env cacheHome("XDG_CACHE_HOME", cache.toUtf8());
    InitGlobals();
    EXPECT_EQ(startup().WorkFolder, run + QStringLiteral("/Vemora/"));
    EXPECT_EQ(mode(run + QStringLiteral("/Vemora")), 0700u);
    // A runtime folder open to others is not used; a work folder made by an earlier version
    // with a wider mode is closed.
    ::chmod(QFile::encodeName(run).constData(), 0777);
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/Vemora")));
    ::chmod(QFile::encodeName(cache + QStringLiteral("/Vemora")).constData(), 0755);
    InitGlobals();
    EXPECT_EQ(startup().WorkFolder, cache + QStringLiteral("/Vemora/"));
    EXPECT_EQ(mode(cache + QStringLiteral("/Vemora")), 0700u);
    // A link in the folder's place is passed over.
    ASSERT_TRUE(QDir(cache + QStringLiteral("/Vemora")).removeRecursively());
    ASSERT_TRUE(QFile::link(run, cache + QStringLiteral("/Vemora")));
    InitGlobals();
    EXPECT_FALSE(startup().WorkFolder.startsWith(cache));
    EXPECT_FALSE(startup().WorkFolder.startsWith(run));
}

TEST(Startup, NewGuidForm) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
    for (int i = 0; i < 20; ++i) {
        const QString g = NewGUID();
        EXPECT_TRUE(re.match(g).hasMatch()) << g.toStdString();
    }
}

TEST(Startup, InterfaceFactorByScreenHeight) {
    const std::pair<int, float> cases[] = {{0, 1.0f},     {863, 1.0f},  {864, 1.1f}, {1080, 1.25f},
                                           {1440, 1.5f}, {2160, 2.0f}, {4320, 2.0f}};
    for (const auto& [h, k] : cases) EXPECT_FLOAT_EQ(InterfaceFactorForScreen(h), k) << h;
}

TEST(Startup, AutoSaveTimerFollowsTheSetting) {
    bool switchedOn = true;
    startup().TimerAutoSaveSwitch = [&](bool on) { switchedOn = on; };
    settings().lngAutoSave = 0;
    SetAutoSaveTimer(false);
    EXPECT_FALSE(switchedOn);
    settings().lngAutoSave = 5;
    startup().AutoSaveCounter = 3;
    SetAutoSaveTimer(false);
    EXPECT_TRUE(switchedOn);
    EXPECT_EQ(startup().AutoSaveCounter, 0);
    SetAutoSaveTimer(true);
    EXPECT_FALSE(switchedOn);
    EXPECT_FALSE(startup().TimerAutoSaveEnabled);
}

TEST(Startup, CadVersionYear) {
    EXPECT_EQ(GetCadVersionYear(QStringLiteral("2021.1")), 2021);
    EXPECT_TRUE(startup().blnNewCadVersion);
    startup().blnNewCadVersion = false;
    EXPECT_EQ(GetCadVersionYear(QStringLiteral("2015")), 2015);
    EXPECT_FALSE(startup().blnNewCadVersion);
    EXPECT_EQ(GetCadVersionYear(QStringLiteral("R18.1")), 0);
    EXPECT_EQ(GetCadVersionYear(QStringLiteral("201")), 0);
    EXPECT_TRUE(IsCadVersion2010(QStringLiteral("2010")));
    EXPECT_FALSE(IsCadVersion2010(QStringLiteral("2009")));
}

TEST(FirstStartProbe, BothFoundOnAnOrdinaryScreen) {
    ProbeSetup setup([](int index, bool isCad) { return isCad ? index == 0 : index == 2; }, 768);
    QString text;
    FirstStartFindPrograms(text);
    EXPECT_EQ(text, QStringLiteral("Обнаружен первый запуск Вемора. Будет выполнен поиск программ для экспорта.\r\n"
                                   "Поиск программ для формирования графической части...\r\n"
                                   "Поиск AutoCAD... найдено.\r\n"
                                   "Поиск программ для формирования текстовой части...\r\n"
                                   "Поиск MicroSoft Excel... не найдено.\r\n"
                                   "Поиск SoftMaker PlanMaker... не найдено.\r\n"
                                   "Поиск OpenOffice Calc... найдено.\r\n"
                                   "Программы найдены. Добро пожаловать в Вемора!"));
    EXPECT_EQ(settings().intACad, 0);
    EXPECT_EQ(settings().intOffice, 2);
    EXPECT_FLOAT_EQ(settings().koefInterface, 1.0f);
}

TEST(FirstStartProbe, OnlyZwcadPlusAndAHighScreen) {
    ProbeSetup setup([](int index, bool isCad) { return isCad && index == 5; }, 1080);
    settings().intACad = 0;
    QString text;
    FirstStartFindPrograms(text);
    EXPECT_EQ(settings().intACad, 5);
    EXPECT_FALSE(text.contains(QStringLiteral("графической части не найдена")));
    EXPECT_TRUE(text.contains(QStringLiteral("Поиск ZWCAD+... найдено.\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Программа для формирования текстовой части не найдена!\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Коэффициент увеличения интерфейса установлен = 1,25. Изменить")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Необходимо установить недостающие программы!")));
    EXPECT_FLOAT_EQ(settings().koefInterface, 1.25f);
}

TEST(FirstStartProbe, NothingFound) {
    ProbeSetup setup([](int, bool) -> bool { throw std::runtime_error("no automation"); }, 600);
    settings().intACad = 0;
    settings().intOffice = 0;
    QString text;
    FirstStartFindPrograms(text);
    EXPECT_EQ(settings().intACad, 0);
    EXPECT_EQ(settings().intOffice, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Программа для формирования графической части не найдена!")));
    EXPECT_EQ(text.count(QStringLiteral("не найдено.")), 9);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Необходимо установить недостающие программы!")));
}
