#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHostInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QSysInfo>
#include <QTimer>
#include <sys/wait.h>
#include <unistd.h>

#include "common/files.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "app/frm_about.h"
#include "app/tav2_file_io.h"
#include "controls/main_window.h"
#include "app/recent_files.h"
#include "app/single_instance.h"
#include "app/tav2.h"
#include "controls/frm_status.h"
#include "controls/text_file.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ScopedScriptedUi;
using testing_support::TempHome;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A project file the stand-in reader accepts.
void writeProject(const QString& path, const QByteArray& bytes = "0\r\n40108\r\n\r\n") {
    testing_support::WriteBytes(path, bytes);
}

bool visible(TAV2& w, const QString& name) { return w.Menu(name)->isVisible(); }

// The program's reader and writer, whose saves can be made to fail.
class SwitchableIO : public ProgramProjectFileIO {
public:
    static inline bool failSaves = false;
    bool SaveProject(const QString& path, QString& errorText) override {
        if (failSaves) {
            errorText = S("Ошибка сохранения файла проекта: Диск переполнен");
            platform::MsgBox(errorText, platform::vbCritical);
            return false;
        }
        return ProgramProjectFileIO::SaveProject(path, errorText);
    }
};

class MainWindowFile : public testing::Test {
protected:
    void SetUp() override {
        platform::DeleteSetting(platform::userStoreAppName(), "RecentFiles");
        SwitchableIO::failSaves = false;
        Servis::setProjectFileIO(std::make_unique<SwitchableIO>());
    }
    void TearDown() override { Servis::setProjectFileIO(nullptr); }
    TempHome home;
    QString project = home.file(S("Участок.tv3"));
};

}  // namespace

TEST(MainWindow, CaptionStatusPanelsAndTimer) {
    TAV2 w;
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Проект1"));
    EXPECT_EQ(TAV2::StatusPanelKeys(),
              (QStringList{"statusTAV", "statusPer", "statusMashtab", "statusX", "statusY", "status", "FindUchet"}));
    EXPECT_EQ(w.StatusPanel("statusTAV")->text(), S("Площадь"));
    EXPECT_EQ(w.StatusPanel("statusX")->toolTip(), S("X координата курсора"));
    EXPECT_FALSE(w.StatusPanel("FindUchet")->isVisibleTo(&w));
    w.SetStatus(S("Готово"));
    EXPECT_EQ(w.StatusPanel("status")->text(), S("Готово"));
    ASSERT_NE(w.TimerAutoSave, nullptr);
    EXPECT_EQ(w.TimerAutoSave->interval(), 60000);
    EXPECT_FALSE(w.TimerAutoSave->isActive());
    Servis::settings().lngAutoSave = 1;
    Servis::SetAutoSaveTimer(false);
    EXPECT_TRUE(w.TimerAutoSave->isActive());
    Servis::SetAutoSaveTimer(true);
    EXPECT_FALSE(w.TimerAutoSave->isActive());
    EXPECT_EQ(Servis::startup().VersionText, QStringLiteral("40108"));
    w.SetCaption(QString());
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - "));
}

TEST(MainWindow, WindowsReachItThroughTheInstalledInterface) {
    {
        TAV2 w;
        EXPECT_EQ(&controls::mainWindow(), static_cast<controls::MainWindow*>(&w));
        controls::mainWindow().SetStatus(S("Из окна"));
        EXPECT_EQ(w.StatusPanel("status")->text(), S("Из окна"));
        controls::mainWindow().SetModified(true);
        EXPECT_TRUE(Servis::project().boolSaveZapros);
    }
    // Once the window is gone the calls reach the stand-in, which does nothing.
    controls::mainWindow().SetStatus(S("никуда"));
    EXPECT_FALSE(controls::mainWindow().mnuFileSave_Click());
}

TEST(MainWindow, FirstStartStatusWindowShowsTheProbe) {
    Servis::SetProgramFinder([](const QString& exe) {
        return exe == QStringLiteral("librecad") || exe == QStringLiteral("libreoffice") ? QStringLiteral("/usr/bin/") + exe
                                                                                         : QString();
    });
    Servis::SetScreenHeightSource([] { return 700; });
    frmStatus status(nullptr, 0);
    status.Activate();
    const QString text = status.txtStatus->toPlainText();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Обнаружен первый запуск Вемора. Будет выполнен поиск программ для экспорта.\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Программы найдены. Добро пожаловать в Вемора!")));
    EXPECT_TRUE(status.Command1[0]->isEnabled());
    Servis::SetProgramFinder(nullptr);
    Servis::SetScreenHeightSource(nullptr);
}

TEST(MainWindow, ToolbarButtonsAndKeys) {
    TAV2 w;
    const QStringList keys = w.ButtonKeys();
    ASSERT_EQ(keys.size(), 44);
    EXPECT_EQ(keys.first(), "New");
    EXPECT_EQ(keys.last(), "Servis");
    EXPECT_EQ(w.Button("new"), w.Button("NEW"));
    EXPECT_EQ(w.Button("IsNew")->toolTip(), S("Добавлять \"н\" к новым точкам на экране"));
    EXPECT_FALSE(w.Button("SaveKoor")->isVisible());
    EXPECT_FALSE(w.Button("PanelsMain")->isVisible());
    EXPECT_TRUE(w.Button("Vse")->isChecked());
    EXPECT_FALSE(w.Button("Undo")->isEnabled());
    EXPECT_TRUE(w.Button("Save")->isEnabled());
    EXPECT_EQ(w.Button("WMS")->menu()->actions().size(), 101);
    EXPECT_EQ(w.Button("WMS")->menu()->actions().first()->text(), S("[Без подложки]"));

    // menu hints and keys
    EXPECT_EQ(w.Menu("mnuFileSaveAs")->text(), S("Сохранить как...\tCtrl+Shift+S"));
    EXPECT_EQ(w.Menu("mnuJobImportFree")->text(), S("Импорт координат из произвольного файла...\tCtrl+Shift+I"));
    EXPECT_EQ(w.Menu("mnuTPcherteg(0)")->text(), S("Чертеж контура\tCtrl+G"));
    EXPECT_EQ(w.Menu("mnuObrImportCAD")->shortcut(), QKeySequence("Ctrl+D"));
    EXPECT_EQ(w.Menu("mnuFileOpen")->shortcut(), QKeySequence("Ctrl+O"));
    QList<QKeySequence> bound;
    for (QAction* a : w.findChildren<QAction*>()) bound << a->shortcut();
    for (QShortcut* s : w.findChildren<QShortcut*>()) bound << s->key();
    EXPECT_TRUE(bound.contains(QKeySequence("Ctrl+Shift+S")));
    EXPECT_TRUE(bound.contains(QKeySequence("Ctrl+T")));
    // Shift+I is a capital letter in a text field, not a command.
    EXPECT_FALSE(bound.contains(QKeySequence("Shift+I")));

    // Panel toggles keep button and menu in step and hide the panels.
    w.Button("PanelsObr")->setChecked(false);
    w.ToolbarClick("panelsobr");
    EXPECT_FALSE(w.Menu("mnuVidPanelsObr")->isChecked());
    EXPECT_FALSE(w.fraObr->isVisibleTo(&w));
    EXPECT_TRUE(w.fraMain->isVisibleTo(&w));
}

TEST(MainWindow, ShellFollowsTheProjectType) {
    TAV2 w;
    Servis::Project& p = Servis::project();
    // boundary plan (the defaults)
    EXPECT_TRUE(visible(w, "mnuMP"));
    EXPECT_FALSE(visible(w, "mnuTP"));
    EXPECT_TRUE(w.Menu("mnuTipPodMK(26)")->isVisible());
    EXPECT_TRUE(w.PanelButton("cmdSort(2)")->isVisibleTo(&w));

    // survey project
    p.bytProjectType = 2;
    w.SetProjectType();
    for (const char* m : {"mnuMP", "mnuOtchetEtc", "mnuKP", "mnuKKR", "mnuTP", "mnuTPenk", "mnuAI"}) EXPECT_FALSE(visible(w, m)) << m;
    EXPECT_TRUE(visible(w, "mnuPM"));
    EXPECT_FALSE(w.Menu("mnuFileToXML")->property("typeAllows").toBool());

    // map-plan: "Объект", changed kind shown, refined single land use hidden
    p.bytProjectType = 3;
    w.SetProjectType();
    EXPECT_EQ(w.Menu("mnuTipPodUch0")->text(), S("Объект"));
    EXPECT_TRUE(visible(w, "mnuTipPodUch(10)"));
    EXPECT_FALSE(visible(w, "mnuTipPodUch(3)"));
    EXPECT_EQ(w.Menu("mnuTipPodCh(8000)")->text(), S("Часть границы линейная"));

    // technical plan of a single real-estate complex; the map-plan's caption stays
    p.bytProjectType = 1;
    p.bytTipTP = 5;
    w.SetProjectType();
    EXPECT_EQ(w.Menu("mnuTipPodUch0")->text(), S("Объект"));
    EXPECT_EQ(w.Menu("mnuTP")->text(), S("Технический план блока"));
    EXPECT_TRUE(visible(w, "mnuTP"));
    EXPECT_TRUE(visible(w, "mnuTPenk"));
    EXPECT_TRUE(visible(w, "mnuFileTo3D"));
    EXPECT_TRUE(w.PanelButton("cmdENK")->isEnabled());
    EXPECT_FALSE(w.PanelButton("cmdSosedi")->isVisibleTo(&w));
    EXPECT_FALSE(visible(w, "mnuTPother(0)"));
    EXPECT_FALSE(visible(w, "mnuTPother(1)"));
    EXPECT_EQ(w.Menu("mnuTipPodCh0")->text(), S("ОКС"));
    EXPECT_TRUE(w.Menu("mnuFileToXML")->property("typeAllows").toBool());

    // premises: the three drawings and sections 3, 4 and 7 hidden
    p.bytTipTP = 4;
    w.SetProjectType();
    for (const char* m : {"mnuTPcherteg(0)", "mnuTPcherteg(1)", "mnuTPcherteg(2)", "mnuТPrazdel(3)", "mnuТPrazdel(4)",
                          "mnuТPrazdel(7)"})
        EXPECT_FALSE(visible(w, S(m))) << m;
    EXPECT_EQ(w.Menu("mnuTP")->text(), S("Технический план"));

    // inspection act
    p.bytCodeTypeTP = 3;
    p.bytTipTP = 5;
    w.SetProjectType();
    EXPECT_TRUE(visible(w, "mnuAI"));
    EXPECT_FALSE(visible(w, "mnuTP"));
    EXPECT_FALSE(visible(w, "mnuTPenk"));

    // back to a boundary plan
    p = Servis::Project();
    w.SetProjectType();
    EXPECT_EQ(w.Menu("mnuTipPodUch0")->text(), S("Участок"));
    EXPECT_EQ(w.Menu("mnuTipPodCh0")->text(), S("Часть"));
}

TEST(MainWindow, RecentFileList) {
    RecentFileList r;
    for (int i = 0; i < 8; ++i) r.paths[i] = QStringLiteral("/p/%1.tv3").arg(i);
    r.Update("/P/3.TV3", false);  // found in slot 3: to the top, 0..2 move down
    EXPECT_EQ(r.paths[0], "/P/3.TV3");
    EXPECT_EQ(r.paths[1], "/p/0.tv3");
    EXPECT_EQ(r.paths[3], "/p/2.tv3");
    EXPECT_EQ(r.paths[4], "/p/4.tv3");
    r.Update("/p/new.tv3", false);  // not listed: slot 7 drops out
    EXPECT_EQ(r.paths[0], "/p/new.tv3");
    EXPECT_EQ(r.paths[7], "/p/6.tv3");
    r.Update("/p/0.tv3", true);  // slot 2 removed, the rest moves up
    EXPECT_EQ(r.paths[2], "/p/1.tv3");
    EXPECT_TRUE(r.paths[7].isEmpty());
    r.Update("/p/none.tv3", true);
    EXPECT_EQ(r.paths[0], "/p/new.tv3");

    EXPECT_EQ(RecentFileList::Caption(0, QString(80, 'a')), "1 " + QString(80, 'a'));
    const QString longPath = QString(10, 'b') + QString(4, 'x') + QString(67, 'c');
    EXPECT_EQ(RecentFileList::Caption(2, longPath), "3 " + QString(10, 'b') + "..." + QString(67, 'c'));

    r.Save();
    RecentFileList back;
    back.Load();
    EXPECT_EQ(back.paths, r.paths);
}

TEST(MainWindow, CommandLineDropsQuotesOnlyInPairs) {
    const QList<QPair<QString, QString>> cases = {
        {"\"/home/u/Участок.tv3\"", "/home/u/Участок.tv3"},
        {"/home/u/Участок.tv3", "/home/u/Участок.tv3"},
        {"\"/home/u/a.tv3", "\"/home/u/a.tv3"},
        {"  ", ""},
        {"\"\"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TAV2::CommandLinePath(in), out) << in.toStdString();
}

TEST_F(MainWindowFile, CommandLineOpensTheProject) {
    writeProject(project);
    TAV2 w(nullptr, "\"" + project + "\"");
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок"));
    EXPECT_EQ(w.strInitDir(), project);
    EXPECT_EQ(w.RecentFiles().paths[0], project);
    EXPECT_TRUE(w.Menu("mnuFileRecent(0)")->isVisible());
    EXPECT_TRUE(w.Menu("mnuFileSeparator4")->isVisible());
    EXPECT_EQ(w.Menu("mnuFileRecent(0)")->text(), "1 " + project);
    EXPECT_FALSE(w.boolSaveZapros());
    // the open project is held: another instance would see it locked
    EXPECT_TRUE(w.ProjectFileKept());
    EXPECT_TRUE(TextFile::IsLocked(project));
    int err = 0;
    EXPECT_TRUE(tavZIP::IsFileLocked(project, err));
    EXPECT_EQ(err, 70);
}

TEST_F(MainWindowFile, SaveAsSaveAndReopen) {
    TAV2 w;
    Servis::project().bytProjectType = 2;
    ScopedScriptedUi ui;
    ui->ExpectSaveFile(project);
    ASSERT_TRUE(w.mnuFileSaveAs_Click());
    EXPECT_TRUE(testing_support::ReadBytes(project).startsWith("0\r\n40108\r\n"));
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок"));
    EXPECT_EQ(w.RecentFiles().paths[0], project);
    EXPECT_TRUE(TextFile::IsLocked(project));

    // Re-opening the open project: its own hold is no lock.
    w.SetModified();
    w.ToolbarClick("SAVE");  // saves in place, no dialog
    EXPECT_FALSE(w.boolSaveZapros());
    Servis::project().bytProjectType = 0;
    ui->ExpectOpenFile({project});
    EXPECT_TRUE(w.OpenProject());
    EXPECT_EQ(Servis::project().bytProjectType, 2);
    EXPECT_TRUE(w.Menu("mnuPM")->isVisible());
    EXPECT_EQ(w.strInitDir(), project);
    EXPECT_TRUE(w.ProjectFileKept());
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(MainWindowFile, BadFilesKeepThePreviousProject) {
    writeProject(project);
    TAV2 w(nullptr, project);
    Servis::project().bytProjectType = 2;  // something to recognise the open project by
    const QList<QPair<QByteArray, QString>> cases = {
        {QByteArray(), S("Выбранный файл не содержит данных (пуст)")},
        {QByteArray("0"), S("Выбранный файл не содержит данных")},
        {QByteArray("0\r\nмусор\r\n"), S("Выбранный файл поврежден")},
        {QByteArray("x\r\n40108\r\n"), S("Выбранный файл поврежден")},
    };
    int n = 0;
    for (const auto& [bytes, message] : cases) {
        const QString bad = home.file(QStringLiteral("bad%1.tv3").arg(n++));
        writeProject(bad, bytes);
        ScopedScriptedUi ui;
        ui->ExpectOpenFile({bad});
        ui->ExpectMessage(message);
        EXPECT_FALSE(w.OpenProject()) << message.toStdString();
        EXPECT_EQ(w.StatusPanel("status")->text(), message);
        EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок"));
        EXPECT_EQ(w.strInitDir(), project);
        EXPECT_EQ(Servis::project().bytProjectType, 2);
        EXPECT_TRUE(w.ProjectFileKept());
        EXPECT_NE(w.RecentFiles().paths[0], bad);
    }
}

TEST_F(MainWindowFile, MissingRecentFileLeavesTheList) {
    writeProject(project);
    const QString other = home.file("Другой.tv3");
    writeProject(other);
    TAV2 w(nullptr, other);
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({project});
    ASSERT_TRUE(w.OpenProject());
    ASSERT_EQ(w.RecentFiles().paths[1], other);
    QFile::remove(other);
    ui->ExpectMessage(S("Возможно, выбранный файл удален, или перемещен"));
    w.mnuFileRecent_Click(1);
    ASSERT_FALSE(ui->shown().isEmpty());
    EXPECT_EQ(ui->shown().last().title, S("Файл отсутствует"));
    EXPECT_TRUE(w.RecentFiles().paths[1].isEmpty());
    EXPECT_EQ(w.strInitDir(), project);
}

TEST_F(MainWindowFile, OpenAsksToSaveAModifiedProjectFirst) {
    writeProject(project);
    TAV2 w(nullptr, project);
    w.SetModified();
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbCancel);
    EXPECT_FALSE(w.OpenProject());
    EXPECT_TRUE(w.boolSaveZapros());
    // Yes saves before the dialog; a cancelled dialog then changes nothing else.
    ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbYes);
    ui->ExpectOpenFile({});
    EXPECT_FALSE(w.OpenProject());
    EXPECT_FALSE(w.boolSaveZapros());
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(MainWindowFile, RecoveredCopyCountsAsModifiedUntilSaved) {
    writeProject(project);
    writeProject(project + "b", "0\r\n40108\r\n\r\nиз копии\r\n");
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({project});
    ui->ExpectMessage(S("Найден файл автоматического сохранения"), platform::vbYes);
    ASSERT_TRUE(w.OpenProject());
    EXPECT_TRUE(w.boolSaveZapros());
    EXPECT_TRUE(w.RecoveredCopyPending());
    EXPECT_TRUE(QFile::exists(project + "b"));
    // The kept file is the project file, not its copy.
    EXPECT_TRUE(TextFile::IsLocked(project));
    EXPECT_FALSE(TextFile::IsLocked(project + "b"));
    // A failed save keeps the copy.
    SwitchableIO::failSaves = true;
    ui->ExpectMessage(S("Ошибка сохранения файла проекта: Диск переполнен"));
    EXPECT_FALSE(w.mnuFileSave_Click());
    EXPECT_TRUE(QFile::exists(project + "b"));
    // Exit whose save fails keeps the window open.
    ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbYes);
    ui->ExpectMessage(S("Ошибка сохранения файла проекта"));
    EXPECT_FALSE(w.Form_Unload());
    SwitchableIO::failSaves = false;
    EXPECT_TRUE(w.boolSaveZapros());
    // A successful save ends it.
    EXPECT_TRUE(w.mnuFileSave_Click());
    EXPECT_FALSE(QFile::exists(project + "b"));
    EXPECT_FALSE(w.RecoveredCopyPending());
    EXPECT_FALSE(w.boolSaveZapros());
}

TEST_F(MainWindowFile, DeclinedCopyIsKeptAside) {
    writeProject(project);
    writeProject(project + "b");
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({project});
    ui->ExpectMessage(S("Найден файл автоматического сохранения"), platform::vbNo);
    ASSERT_TRUE(w.OpenProject());
    EXPECT_FALSE(w.boolSaveZapros());
    EXPECT_FALSE(QFile::exists(project + "b"));
    const QStringList aside = QDir(home.path()).entryList({S("Участок (автосохранение *).tv3")});
    EXPECT_EQ(aside.size(), 1);
}

TEST_F(MainWindowFile, AutomaticSaveCopies) {
    TAV2 w;
    Servis::settings().lngAutoSave = 2;
    // A project without a path: into the recovery folder of the user folder.
    w.TimerAutoSave_Timer();
    EXPECT_FALSE(QDir(TAV2::RecoveryFolder()).exists());
    w.TimerAutoSave_Timer();
    const QString recovery = w.AutoSaveCopyPath();
    EXPECT_TRUE(recovery.startsWith(platform::userFolder() + "/Recovery/"));
    EXPECT_TRUE(QFile::exists(recovery));
    // Saving ends it; a named project's copy lies beside it.
    ScopedScriptedUi ui;
    ui->ExpectSaveFile(project);
    ASSERT_TRUE(w.mnuFileSave_Click());
    EXPECT_FALSE(QFile::exists(recovery));
    EXPECT_EQ(w.AutoSaveCopyPath(), project + "b");
    w.TimerAutoSave_Timer();
    w.TimerAutoSave_Timer();
    EXPECT_TRUE(QFile::exists(project + "b"));
    EXPECT_FALSE(w.boolSaveZapros());
    // A normal exit takes it away.
    EXPECT_TRUE(w.Form_Unload());
    EXPECT_FALSE(QFile::exists(project + "b"));
}

TEST_F(MainWindowFile, ExitAnswers) {
    TAV2 w;
    w.SetModified();
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbCancel);
    EXPECT_FALSE(w.Form_Unload());
    ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbYes);
    ui->ExpectSaveFile({});  // Save As cancelled
    EXPECT_FALSE(w.Form_Unload());
    ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbNo);
    EXPECT_TRUE(w.Form_Unload());
    EXPECT_EQ(platform::GetSetting(platform::userStoreAppName(), "Settings", "VidPanelsMain"), "True");
}

TEST_F(MainWindowFile, LockedProjectOpensReadOnly) {
    writeProject(project);
    TextFile other;  // another instance's hold
    other.setPath(project);
    ASSERT_TRUE(other.FileOpen());
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({project});
    ui->ExpectMessage(S("Выбранный файл заблокирован. Открыть для чтения?"), platform::vbNo);
    EXPECT_FALSE(w.OpenProject());
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Проект1"));
    ui->ExpectOpenFile({project});
    ui->ExpectMessage(S("Выбранный файл заблокирован"), platform::vbYes);
    ASSERT_TRUE(w.OpenProject());
    EXPECT_TRUE(w.blnProjectReadOnly());
    EXPECT_FALSE(w.ProjectFileKept());
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок [Только для чтения]"));
    // Its automatic save never lands beside the other instance's file.
    EXPECT_TRUE(w.AutoSaveCopyPath().startsWith(TAV2::RecoveryFolder()));
    // Save goes through Save As, and the held file itself is refused.
    ui->ExpectSaveFile(project);
    ui->ExpectMessage(S("Выбранный файл заблокирован"));
    EXPECT_FALSE(w.mnuFileSave_Click());
    const QString copy = home.file("Копия.tv3");
    ui->ExpectSaveFile(copy);
    EXPECT_TRUE(w.mnuFileSave_Click());
    EXPECT_FALSE(w.blnProjectReadOnly());
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Копия"));
}

TEST_F(MainWindowFile, HoldOfACrashedInstanceIsTakenOver) {
    writeProject(project);
    // A hold recorded by a process of this computer that is gone.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    QString host = QSysInfo::machineHostName();
    host.replace(u'@', u'_').replace(u'/', u'_');
    if (host.isEmpty()) host = "localhost";
    const QString folder = TextFile::LockFolder(project);
    QDir().mkpath(folder);
    writeProject(folder + QStringLiteral("/%1.1.1@%2").arg(child).arg(host), QByteArray());
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({project});
    ASSERT_TRUE(w.OpenProject());
    EXPECT_FALSE(w.blnProjectReadOnly());
    EXPECT_TRUE(w.ProjectFileKept());
}

TEST(MainWindow, SecondInstanceIsRefused) {
    // Another process of the same user folder holds the instance lock.
    Servis::ReleaseInstanceLock();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const char took = Servis::IsPrevInstance() ? 'n' : 'y';
        (void)!write(ready[1], &took, 1);
        sleep(30);
        _exit(0);
    }
    char took = 0;
    ASSERT_EQ(read(ready[0], &took, 1), 1);
    ASSERT_EQ(took, 'y');
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(Servis::IsPrevInstance());
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Программа уже запущена!"));
        TAV2 w;
        EXPECT_TRUE(w.Ended());
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown().first().buttons, platform::vbInformation);
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // The lock of the killed instance is taken over.
    EXPECT_FALSE(Servis::IsPrevInstance());
}

TEST(MainWindow, AboutBox) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), S("О программе Вемора"));
    EXPECT_EQ(about.lblVersion->text(), S("Версия 4.01.08"));
    EXPECT_TRUE(about.lblTitle->font().underline());
    EXPECT_TRUE(about.lblDescription->text().startsWith(S("Программа подготовки Межевого плана")));
    EXPECT_EQ(about.cmdSysInfo->text(), S("&О системе..."));
    EXPECT_TRUE(about.cmdOK->isDefault());
}

TEST(MainWindow, LoadsTheSettingsAtStartAndSavesThemOnClose) {
    testing_support::TempHome home;
    {
        TAV2 w;
        EXPECT_EQ(Servis::settings().strKNdefault, QStringLiteral("50:30:00"));
        EXPECT_EQ(Servis::settings().KI.strKIfam[0], QStringLiteral("Иванов"));
        EXPECT_FALSE(QFile::exists(tavXML::SettingFilePath()));
        w.close();
    }
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Global"), QStringLiteral("intACad")), QStringLiteral("0"));
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Global"), QStringLiteral("koefInterface")), QStringLiteral("1"));
    // the next start reads what the last one wrote
    Servis::ResetState();
    tavXML::SaveSettingXML(QStringLiteral("Global"), QStringLiteral("intOkruglCount"), QStringLiteral("3"));
    TAV2 again;
    EXPECT_EQ(Servis::settings().intOkruglCount, 3);
    EXPECT_EQ(Servis::settings().intACad, 0);
}

TEST(MainWindow, StartsWithTheUserFolderApartFromTheProgramFolder) {
    // An earlier version's settings beside the executable, and a program folder without schemas.
    testing_support::SplitHome split;
    testing_support::WriteBytes(split.exe() + S("/Setting.xml"),
                                "<?xml version='1.0' encoding='windows-1251' ?><root><Setting>"
                                "<Global intOkruglCount=\"3\" intACad=\"0\"/></Setting></root>");
    TAV2 w;
    EXPECT_EQ(Servis::settings().intOkruglCount, 3);
    EXPECT_TRUE(QFile::exists(split.user() + S("/Setting.xml")));
    EXPECT_FALSE(QFile::exists(split.exe() + S("/Setting.xml")));
    const QString status = w.StatusPanel("status")->text();
    EXPECT_TRUE(status.contains(S("Перенесено из папки программы ") + split.exe())) << status.toStdString();
    EXPECT_TRUE(status.contains(S("нет XSD-схем Росреестра"))) << status.toStdString();
    EXPECT_TRUE(status.contains(split.program() + S("/XSD"))) << status.toStdString();
    // What the program writes stays in the user folder.
    w.close();
    EXPECT_EQ(QDir(split.exe()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(tavXML::GetSettingXML(S("Global"), S("intOkruglCount")), S("3"));
}

TEST(MainWindow, InterfaceFactorEnlargesTheWindow) {
    testing_support::TempHome home;
    const auto measure = [] {
        TAV2 w;
        return std::tuple{w.fgKontur->font().pointSizeF(), w.fraMain->width(), w.pole->font().pointSizeF()};
    };
    const auto [font1, panel1, pole1] = measure();
    Servis::ResetState();
    tavXML::SaveSettingXML(S("Global"), S("koefInterface"), S("1,5"));
    const auto [font15, panel15, pole15] = measure();
    EXPECT_DOUBLE_EQ(font15, font1 * 1.5);
    EXPECT_EQ(panel15, qRound(panel1 * 1.5));
    EXPECT_DOUBLE_EQ(pole15, pole1);  // the map keeps its own font
}
