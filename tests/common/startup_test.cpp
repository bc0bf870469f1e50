#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "common/startup.h"
#include "common/state.h"
#include "platform/environment.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"

using namespace Servis;

namespace {
// Installs a program finder and a screen height for one test.
struct ProbeSetup {
    // windows: whether the office suite found shows documents (a build with windows) or not.
    ProbeSetup(ProgramFinder f, int height, bool windows = true) {
        SetProgramFinder(std::move(f));
        SetScreenHeightSource([height] { return height; });
        SetWindowCheck([windows](const QString&) { return windows; });
    }
    ~ProbeSetup() {
        SetProgramFinder(nullptr);
        SetScreenHeightSource(nullptr);
        SetWindowCheck(nullptr);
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

    // No cache folder can be made and the shared temporary folder holds another user's
    // "Vemora-<uid>": the user folder's own "Work" is taken, never that one.
    const QString blocked = dir.filePath(QStringLiteral("file"));
    QFile(blocked).open(QIODevice::WriteOnly);
    Env cacheBlocked("XDG_CACHE_HOME", (blocked + QStringLiteral("/cache")).toUtf8());
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const QString foreign = tmp + QStringLiteral("/Vemora-") + QString::number(::getuid());
    ASSERT_TRUE(QDir().mkpath(foreign));
    if (::chown(QFile::encodeName(foreign).constData(), ::getuid() + 1000, ::getgid()) != 0)
        GTEST_SKIP() << "no folder of another user can be made here";
    Env tmpDir("TMPDIR", tmp.toUtf8());
    Env home("VEMORA_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    InitGlobals();
    EXPECT_EQ(startup().WorkFolder, dir.filePath(QStringLiteral("home/Work/")));
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("home/Work"))), 0700u);
    // Nothing of the user's own at all: no work folder rather than the foreign one.
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("home/Work"))).constData(), 0755);
    ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(QStringLiteral("home/Work"))).constData(), ::getuid() + 1000,
                      ::getgid()),
              0);
    InitGlobals();
    EXPECT_EQ(startup().WorkFolder, QString());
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

// A finder that knows the given executables: names at /usr/bin, absolute paths where they are.
ProgramFinder Installed(QStringList names) {
    return [names](const QString& exe) {
        if (!names.contains(exe)) return QString();
        return exe.startsWith(u'/') ? exe : QStringLiteral("/usr/bin/") + exe;
    };
}

TEST(FirstStartProbe, BothFoundOnAnOrdinaryScreen) {
    ProbeSetup setup(Installed({QStringLiteral("qcad"), QStringLiteral("soffice")}), 768);
    settings().intACad = 0;
    settings().intOffice = 0;
    QString text;
    FirstStartFindPrograms(text);
    EXPECT_EQ(text, QStringLiteral("Обнаружен первый запуск Вемора. Будет выполнен поиск программ для экспорта.\r\n"
                                   "Поиск программ для формирования графической части...\r\n"
                                   "Поиск LibreCAD... не найдено.\r\n"
                                   "Поиск QCAD... найдено (/usr/bin/qcad).\r\n"
                                   "Поиск программ для формирования текстовой части...\r\n"
                                   "Поиск LibreOffice... найдено (/usr/bin/soffice).\r\n"
                                   "Чертежи DXF и документы OpenDocument программа создаёт сама; найденные программы "
                                   "нужны, чтобы их открыть.\r\n"
                                   "Программы найдены. Добро пожаловать в Вемора!"));
    EXPECT_EQ(settings().intACad, 0);
    EXPECT_EQ(settings().intOffice, 2);
    EXPECT_FLOAT_EQ(settings().koefInterface, 1.0f);
}

TEST(FirstStartProbe, NothingFoundOnAHighScreen) {
    // A finder that fails is a program not found; the probe itself never raises.
    ProbeSetup setup([](const QString&) -> QString { throw std::runtime_error("no such program"); }, 1080);
    settings().intACad = 0;
    settings().intOffice = 0;
    QString text;
    FirstStartFindPrograms(text);
    EXPECT_EQ(settings().intACad, 0);
    EXPECT_EQ(settings().intOffice, 0);
    for (const char* line : {"Поиск LibreCAD... не найдено.\r\n", "Поиск QCAD... не найдено.\r\n",
                             "Не найдена программа для просмотра чертежей DXF (LibreCAD, QCAD).\r\n",
                             "Поиск LibreOffice... не найдено.\r\n",
                             "Не найдена программа для просмотра текстовых частей и ведомостей (LibreOffice).\r\n",
                             "Коэффициент увеличения интерфейса установлен = 1,25. Изменить"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(text.count(QStringLiteral("не найдено.")), 3);
    // Nothing is missing for the program's own work: the report says what the missing programs are for.
    EXPECT_FALSE(text.contains(QStringLiteral("Необходимо установить")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Вемора готова к работе. Чтобы открывать созданные чертежи и документы, "
                                             "установите недостающую программу.")));
    EXPECT_FLOAT_EQ(settings().koefInterface, 1.25f);
}

TEST(FirstStartProbe, TheCadProgramNamedInTheSettingsComesFirst) {
    ProbeSetup setup(Installed({QStringLiteral("librecad"), QStringLiteral("/opt/draft/bin/draftsight")}), 700);
    settings().strCadNoHardware = QStringLiteral("\"/opt/draft/bin/draftsight\" --no-splash");
    QString text;
    EXPECT_TRUE(FindProgram(0, true, text));
    EXPECT_EQ(text, QStringLiteral("Поиск draftsight... найдено (/opt/draft/bin/draftsight).\r\n"));
    text.clear();
    FirstStartFindPrograms(text);
    EXPECT_FALSE(text.contains(QStringLiteral("LibreCAD")));
}

TEST(FirstStartProbe, DefaultFinderLooksInPath) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    QFile exe(bin.filePath(QStringLiteral("librecad")));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\n");
    exe.close();
    QFile plain(bin.filePath(QStringLiteral("soffice")));  // present but not executable
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    exe.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", bin.path().toLocal8Bit());
    SetProgramFinder(nullptr);
    QString text;
    EXPECT_TRUE(FindProgram(0, true, text));
    EXPECT_FALSE(FindProgram(0, false, text));
    qputenv("PATH", path);
    EXPECT_EQ(text, QStringLiteral("Поиск LibreCAD... найдено (%1).\r\nПоиск LibreOffice... не найдено.\r\n")
                        .arg(bin.filePath(QStringLiteral("librecad"))));
}

// An office suite built without windows (the one the tests install) converts documents but shows
// none: the report names it and says that nothing shows the documents; they are still written for it.
TEST(FirstStartProbe, AnOfficeSuiteWithoutWindowsDoesNotCountForShowingDocuments) {
    ProbeSetup setup(Installed({QStringLiteral("qcad"), QStringLiteral("soffice")}), 768, false);
    settings().intOffice = 0;
    QString text;
    FirstStartFindPrograms(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Поиск LibreOffice... найдено (/usr/bin/soffice), но без окон: показать "
                                             "документ не может.\r\n"
                                             "Не найдена программа для просмотра текстовых частей и ведомостей "
                                             "(LibreOffice).\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("установите недостающую программу.")));
    EXPECT_EQ(settings().intOffice, 2);
}

// The suite's folder tells: a build with windows has a window plug-in beside the program the
// command leads to.
TEST(FirstStartProbe, AnOfficeSuiteShowsWindowsWhenItHasAWindowPlugIn) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("lib/office/program")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
    QFile program(root.filePath(QStringLiteral("lib/office/program/soffice")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    const QString command = root.filePath(QStringLiteral("bin/soffice"));
    ASSERT_TRUE(QFile::link(program.fileName(), command));
    EXPECT_FALSE(OfficeShowsWindows(command));
    QFile plugIn(root.filePath(QStringLiteral("lib/office/program/libvclplug_genlo.so")));
    ASSERT_TRUE(plugIn.open(QIODevice::WriteOnly));
    plugIn.close();
    EXPECT_TRUE(OfficeShowsWindows(command));
    EXPECT_FALSE(OfficeShowsWindows(root.filePath(QStringLiteral("bin/нет"))));
}

// Without a desktop viewer a written document opens in the office suite, a drawing in a CAD
// program, as the first start found them; the viewer, where there is one, comes first.
TEST(OpenWrittenFile, WithoutAViewerTheProgramsOfTheFirstStartOpenIt) {
    ProbeSetup setup(Installed({QStringLiteral("soffice"), QStringLiteral("qcad")}), 700);
    bool viewer = false;
    QStringList viewed;
    const auto previousViewer = platform::setViewer([&](const QString& path) {
        viewed << path;
        return viewer;
    });
    QStringList started;
    const auto previousStarter = platform::setProgramStarter([&](const QString& exe, const QStringList& args) {
        started << exe + u' ' + args.join(u' ');
        return true;
    });
    EXPECT_TRUE(OpenWrittenFile(QStringLiteral("/tmp/Отчёт.ods")));
    EXPECT_TRUE(OpenWrittenFile(QStringLiteral("/tmp/Текст.odt")));
    EXPECT_TRUE(OpenWrittenFile(QStringLiteral("/tmp/Чертёж.DXF")));
    EXPECT_FALSE(OpenWrittenFile(QStringLiteral("/tmp/Лист.pdf")));  // nothing else is tried
    EXPECT_EQ(started, QStringList({QStringLiteral("/usr/bin/soffice /tmp/Отчёт.ods"),
                                    QStringLiteral("/usr/bin/soffice /tmp/Текст.odt"),
                                    QStringLiteral("/usr/bin/qcad /tmp/Чертёж.DXF")}));
    EXPECT_EQ(viewed.size(), 4);
    viewer = true;
    started.clear();
    EXPECT_TRUE(OpenWrittenFile(QStringLiteral("/tmp/Отчёт.ods")));
    EXPECT_TRUE(started.isEmpty());
    // An office suite without windows shows nothing: false, so the caller says where the file is.
    viewer = false;
    started.clear();
    SetWindowCheck([](const QString&) { return false; });
    EXPECT_FALSE(OpenWrittenFile(QStringLiteral("/tmp/Отчёт.ods")));
    EXPECT_TRUE(OpenWrittenFile(QStringLiteral("/tmp/Чертёж.dxf")));
    EXPECT_EQ(started, QStringList{QStringLiteral("/usr/bin/qcad /tmp/Чертёж.dxf")});
    started.clear();
    // No program found: false, so the caller says so.
    SetProgramFinder([](const QString&) { return QString(); });
    EXPECT_FALSE(OpenWrittenFile(QStringLiteral("/tmp/Отчёт.ods")));
    EXPECT_TRUE(started.isEmpty());
    platform::setProgramStarter(previousStarter);
    platform::setViewer(previousViewer);
}

// What nothing can show is named in a box with a line on what is missing; an address is never
// handed to the programs the first start found, which open files only.
TEST(ShowOrSay, WhatNothingShowsIsNamedInABox) {
    ProbeSetup setup(Installed({QStringLiteral("soffice")}), 700);
    QStringList started;
    const auto previousStarter = platform::setProgramStarter([&](const QString& exe, const QStringList& args) {
        started << exe + u' ' + args.join(u' ');
        return true;
    });
    struct Case {
        const char* shown;
        const char* said;
        const char* box;  // nullptr: shown, nothing said
    } const cases[] = {
        {"/tmp/Лист.pdf", "Лист: /tmp/Лист.pdf", "Лист: /tmp/Лист.pdf\nНе найдена программа для его просмотра."},
        {"https://example.org/Текст.odt", "Страница: https://example.org/Текст.odt",
         "Страница: https://example.org/Текст.odt\nНе найдена программа для открытия адреса."},
        {"/tmp/Текст.odt", "Текст: /tmp/Текст.odt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        testing_support::ScopedScriptedUi ui;
        if (c.box) ui->ExpectMessage(QString::fromUtf8(c.box));
        EXPECT_EQ(ShowOrSay(QString::fromUtf8(c.shown), QString::fromUtf8(c.said)), c.box == nullptr);
        EXPECT_EQ(ui->pending(), 0);
        if (c.box) {
            ASSERT_EQ(ui->shown().size(), 1);
            EXPECT_EQ(ui->shown()[0].text, QString::fromUtf8(c.box));
        }
    }
    EXPECT_EQ(started, QStringList{QStringLiteral("/usr/bin/soffice /tmp/Текст.odt")});
    platform::setProgramStarter(previousStarter);
    // A desktop viewer shows the address itself.
    testing_support::ViewerSpy viewer;
    EXPECT_TRUE(ShowOrSay(QStringLiteral("https://example.org/"), QStringLiteral("Страница")));
    EXPECT_EQ(viewer.opened, QStringList{QStringLiteral("https://example.org/")});
}
