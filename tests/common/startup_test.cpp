#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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
    EXPECT_EQ(s.WorkFolder, s.TempFolder + QStringLiteral("Vemora/"));
    EXPECT_FALSE(s.ComputerName.isEmpty());
    EXPECT_EQ(GetVersion(true), QStringLiteral("4.01.08"));
    EXPECT_EQ(GetVersion(3, 11, 6, true), QStringLiteral("3.11.06"));
    EXPECT_EQ(GetVersion(3, 11, 6, false), QStringLiteral("31106"));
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
                             "Программа для формирования графической части не найдена!\r\n",
                             "Поиск LibreOffice... не найдено.\r\n",
                             "Программа для формирования текстовой части не найдена!\r\n",
                             "Коэффициент увеличения интерфейса установлен = 1,25. Изменить"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(text.count(QStringLiteral("не найдено.")), 3);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Необходимо установить недостающие программы!")));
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
