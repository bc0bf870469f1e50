#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHostInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include "view/lists/kontur_list.h"
#include "view/lists/point_list.h"
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

#include "common/files.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "app/frm_about.h"
#include "app/frm_screen.h"
#include "app/tav2_file_io.h"
#include "controls/main_window.h"
#include "app/recent_files.h"
#include "app/single_instance.h"
#include "app/tav2.h"
#include "controls/form_utils.h"
#include "controls/frm_status.h"
#include "controls/text_file.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "project/project_defaults.h"
#include "project/tv3_format.h"
#include "registry/export/export_context.h"
#include "controls/modal_runner.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ScopedScriptedUi;
using testing_support::TempHome;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray fixture(const QString& name) {
    return testing_support::ReadBytes(QStringLiteral(VEMORA_SOURCE_DIR "/tests/project/fixtures/") + name);
}

// A scripted UI that also notes, for each message box, whether the splash window was up.
class SplashWatchingUi : public testing_support::ScriptedUi {
public:
    QList<bool> splashUp;
    int messageBox(const QString& text, int buttons, const QString& title) override {
        splashUp << (frmScreen::current() != nullptr);
        return ScriptedUi::messageBox(text, buttons, title);
    }
};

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
            errorText = S("Ошибка сохранения файла проекта: Диск переполнен\r\nФайл не изменен.");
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
        // A print setting starts at the drawing kind's scale of the project.
        const auto kept = std::make_pair(Servis::project().bytProjectType, Servis::project().lngAcadMashtab);
        const auto restore = qScopeGuard([kept] {
            std::tie(Servis::project().bytProjectType, Servis::project().lngAcadMashtab) = kept;
        });
        Servis::project().bytProjectType = 0;
        Servis::project().lngAcadMashtab = 2000;
        EXPECT_EQ(Servis::DrawingDefaultScale(0, 500), 2000);
        EXPECT_EQ(Servis::DrawingDefaultScale(255, 500), 500);
    }
    EXPECT_EQ(Servis::DrawingDefaultScale(0, 500), 500);
    // Once the window is gone the calls reach the stand-in, which does nothing.
    controls::mainWindow().SetStatus(S("никуда"));
    EXPECT_FALSE(controls::mainWindow().mnuFileSave_Click());
}

TEST(MainWindow, ExportRemarksShowInTheStatusWindow) {
    struct Seen {
        int kind = -1;
        QString text;
        QString right;
        bool readOnly = false;
    } seen;
    ScopedModalRunner runner([&seen](QDialog& d) {
        auto& status = static_cast<frmStatus&>(d);
        status.Activate();  // what showing the window runs
        seen.kind = status.bytTip;
        seen.text = status.txtStatus->toPlainText();
        seen.right = status.Command1[1]->text();
        seen.readOnly = status.txtStatus->isReadOnly();
        d.reject();  // Esc
    });
    {
        TAV2 w;
        ExportContext request;
        request.IsReq = true;
        request.AddZamech(S("Не установлен кадастровый квартал"));
        EXPECT_FALSE(request.ShowZamech());
        EXPECT_EQ(seen.kind, 2);
        EXPECT_EQ(seen.right, S("Отменить отправку"));
        EXPECT_TRUE(seen.readOnly);
        EXPECT_TRUE(seen.text.startsWith(S("Не установлен кадастровый квартал")));
        ExportContext plan;
        plan.AddZamech(S("Отсутствуют сведения о средствах измерения"));
        EXPECT_FALSE(plan.ShowZamech());
        EXPECT_EQ(seen.kind, 3);
        EXPECT_EQ(seen.right, S("Отменить"));
        EXPECT_FALSE(seen.readOnly);
    }
    EXPECT_EQ(runner.shown, 2);
    EXPECT_FALSE(ExportContext::remarksWindow());  // taken away with the window
}

TEST(MainWindow, FirstStartStatusWindowShowsTheProbe) {
    Servis::SetProgramFinder([](const QString& exe) {
        return exe == QStringLiteral("librecad") || exe == QStringLiteral("libreoffice") ? QStringLiteral("/usr/bin/") + exe
                                                                                         : QString();
    });
    Servis::SetScreenHeightSource([] { return 700; });
    Servis::SetWindowCheck([](const QString&) { return true; });  // an office suite with windows
    frmStatus status(nullptr, 0);
    status.Activate();
    const QString text = status.txtStatus->toPlainText();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Обнаружен первый запуск Вемора. Будет выполнен поиск программ для экспорта.\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Программы найдены. Добро пожаловать в Вемора!")));
    EXPECT_TRUE(status.Command1[0]->isEnabled());
    Servis::SetProgramFinder(nullptr);
    Servis::SetScreenHeightSource(nullptr);
    Servis::SetWindowCheck(nullptr);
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
    EXPECT_TRUE(bound.contains(QKeySequence("Shift+I")));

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
    // Shown, and enabled for the single real-estate complex.
    EXPECT_TRUE(w.PanelButton("cmdENK")->isVisibleTo(&w));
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

// A project file far larger than any project (a sparse one of 3 GB) is refused before a byte of
// it is read: said so, the open project kept. A process that may take only half a gigabyte more
// would not survive reading it.
TEST_F(MainWindowFile, AFileFarTooLargeIsRefusedBeforeItIsRead) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    writeProject(project);
    TAV2 w(nullptr, project);
    Servis::project().bytProjectType = 2;
    const QString big = home.file(S("большой.tv3"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\r\n40108\r\n");
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    testing_support::MemoryLimit limit(qint64(512) << 20);
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({big});
    const QString message = S("Файл ") + big + S(" не прочитан: файл больше 1024 МБ");
    ui->ExpectMessage(message);
    bool opened = true;
    qint64 ms = 0;
    const qint64 read = testing_support::BytesReadBy([&] { ms = testing_support::ProcessorMs([&] { opened = w.OpenProject(); }); });
    EXPECT_FALSE(opened);
    std::printf("open of a sparse 3 GB project: %lld ms of processor, %lld bytes read, peak %ld MB\n", ms, read,
                testing_support::PeakMegabytes());
    // Refused by its size: none of its 3 GB is read.
    EXPECT_LT(read, qint64(1) << 20);
    EXPECT_EQ(w.StatusPanel("status")->text(), message);
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок"));
    EXPECT_EQ(w.strInitDir(), project);
    EXPECT_EQ(Servis::project().bytProjectType, 2);
    EXPECT_TRUE(w.ProjectFileKept());
}

TEST_F(MainWindowFile, BadFilesKeepThePreviousProject) {
    writeProject(project);
    TAV2 w(nullptr, project);
    Servis::project().bytProjectType = 2;  // something to recognise the open project by
    const QList<QPair<QByteArray, QString>> cases = {
        {QByteArray(), S("Выбранный файл не содержит данных (пуст)")},
        {QByteArray("0"), S("Выбранный файл не содержит данных")},
        // Lines end at CR LF only: a file of lone CRs is one line.
        {QByteArray("0\r40108\r241\r\r"), S("Выбранный файл не содержит данных")},
        {platform::toCp1251(S("0\r\nмусор\r\n")), S("Выбранный файл поврежден")},
        {QByteArray("x\r\n40108\r\n"), S("Выбранный файл поврежден")},
        // Saved again in UTF-8 by a text editor: said so, not opened with its Cyrillic garbled.
        {QByteArray("0\r\n40108\r\n152\r\nЗона\r\n\r\n"),
         S("Выбранный файл не в кодировке файлов проекта (Windows-1251): похоже, он сохранён в UTF-8")},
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

// The window reads a project as the project reader does: a lone CR inside a text stays in that
// text and starts no line, in an opened file as in an offered recovery copy.
TEST_F(MainWindowFile, OpenKeepsALoneCarriageReturnInItsLine) {
    const QByteArray bytes = platform::toCp1251(S("0\r\n40108\r\n241\r\nпервая\rвторая\n\r\n100\r\n2\r\n\r\n"));
    ASSERT_TRUE(ProjectFile::ParseProject(bytes));
    const QString notes = Servis::project().strNotes;
    ASSERT_EQ(notes, S("первая\rвторая\n"));
    writeProject(project, bytes);
    {
        TAV2 w;
        ScopedScriptedUi ui;
        ui->ExpectOpenFile({project});
        ASSERT_TRUE(w.OpenProject());
        EXPECT_EQ(Servis::project().strNotes, notes);
        EXPECT_EQ(Servis::project().bytProjectType, 2);
        EXPECT_TRUE(w.Form_Unload());
    }
    const QString copy = TAV2::RecoveryFolder() + S("/Заметки_2026-01-01_10-00-00_4242.tv3b");
    ASSERT_TRUE(QDir().mkpath(TAV2::RecoveryFolder()));
    writeProject(copy, bytes);
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Найдена копия автоматического сохранения проекта \"Заметки\""), platform::vbYes);
    TAV2 w;
    EXPECT_EQ(Servis::project().strNotes, notes);
    EXPECT_TRUE(ui->shown().value(0).text.contains(S("контуров: 0")));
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
    writeProject(project + "b", platform::toCp1251(S("0\r\n40108\r\n241\r\nиз копии\r\n\r\n")));
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({project});
    ui->ExpectMessage(S("Найден файл автоматического сохранения"), platform::vbYes);
    ASSERT_TRUE(w.OpenProject());
    EXPECT_EQ(Servis::project().strNotes, S("из копии"));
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
    ASSERT_EQ(aside.size(), 1);
    // The open's own text does not hide where the copy went.
    EXPECT_EQ(w.StatusPanel("status")->text(),
              S("Файл проекта загружен корректно. Файл автоматического сохранения сохранен как ") + aside.first());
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

// A new project file gets the mode the umask gives (colleagues on a shared folder open it); a
// save over an existing file keeps that file's mode; the program's own copies stay the user's.
TEST_F(MainWindowFile, ProjectFilesFollowTheUmaskAndCopiesStayPrivate) {
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const mode_t before = ::umask(022);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    for (const auto& [mask, expected] : {std::pair<mode_t, unsigned>{022, 0644}, {077, 0600}}) {
        ::umask(mask);
        QFile::remove(project);
        QFile::remove(project + "b");
        TAV2 w;
        ScopedScriptedUi ui;
        ui->ExpectSaveFile(project);
        ASSERT_TRUE(w.mnuFileSaveAs_Click());
        EXPECT_EQ(modeOf(project), expected) << std::oct << mask;
        Servis::settings().lngAutoSave = 1;
        w.TimerAutoSave_Timer();
        EXPECT_EQ(modeOf(project + "b"), 0600u) << std::oct << mask;
        // Saved again over a file a colleague's group may write: its mode stays.
        ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0664), 0);
        w.SetModified();
        ASSERT_TRUE(w.mnuFileSave_Click());
        EXPECT_EQ(modeOf(project), 0664u) << std::oct << mask;
        Servis::settings().lngAutoSave = 0;
    }
}

// An unnamed project's automatic-save copy outlives a run that ends without its shutdown and
// is offered at the next start, newest first; "Нет" keeps it, the offer can delete it, and an
// opened copy is the same project, unnamed and modified, until a save ends the copy.
TEST_F(MainWindowFile, RecoveryCopiesOfUnnamedProjectsAreOfferedAtStart) {
    const QByteArray fixture = testing_support::ReadBytes(testing_support::SourceDir() + "/tests/project/fixtures/project_tp.tv3");
    QByteArray saved;
    QString newer;
    {
        TAV2 w;
        bool cut = false;
        ASSERT_TRUE(Servis::projectFileIO().ParseProject(fixture, cut));
        ASSERT_FALSE(cut);
        // As an open leaves it: the list's sort links holes and parts to their contours.
        w.fgKontur_Update(false, true, true, true, false);
        saved = ProjectFile::ProjectFileBytes();
        w.SetModified();
        Servis::settings().lngAutoSave = 1;
        w.TimerAutoSave_Timer();
        newer = w.AutoSaveCopyPath();
        ASSERT_TRUE(QFile::exists(newer));
        EXPECT_EQ(QFile::permissions(newer) & 0x0077, 0);
        EXPECT_EQ(QFile::permissions(TAV2::RecoveryFolder()) & 0x0077, 0);
        // While this run writes it, a start of another instance does not offer it.
        TAV2 other;
        // The run is killed: the window goes without its shutdown.
    }
    // The copy of an earlier killed run, a day older.
    const QString older = TAV2::RecoveryFolder() + S("/Старый_2026-01-01_10-00-00_4242.tv3b");
    ASSERT_TRUE(QFile::copy(newer, older));
    ASSERT_TRUE(testing_support::SetFileAge(older, 1));
    const qsizetype contours = [&] {
        std::unique_ptr<Servis::Project> open = Servis::SwapProject(std::make_unique<Servis::Project>());
        bool cut = false;
        EXPECT_TRUE(Servis::projectFileIO().ParseProject(saved, cut));
        const qsizetype n = Servis::project().collPolygons.Count();
        Servis::SwapProject(std::move(open));
        return n;
    }();
    ASSERT_GT(contours, 0);
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Найдена копия автоматического сохранения проекта \"Проект1\""), platform::vbNo);
        ui->ExpectMessage(S("Удалить копию проекта \"Проект1\"?"), platform::vbNo);
        ui->ExpectMessage(S("Найдена копия автоматического сохранения проекта \"Старый\""), platform::vbNo);
        ui->ExpectMessage(S("Удалить копию проекта \"Старый\"?"), platform::vbYes);
        TAV2 w;
        ASSERT_EQ(ui->shown().size(), 4);
        EXPECT_TRUE(ui->shown()[0].text.contains(QFileInfo(newer).lastModified().toString("dd.MM.yyyy HH:mm")));
        EXPECT_TRUE(ui->shown()[0].text.contains(S("контуров: ") + QString::number(contours)));
        EXPECT_TRUE(ui->shown()[2].text.contains(QFileInfo(older).lastModified().toString("dd.MM.yyyy HH:mm")));
        EXPECT_FALSE(w.RecoveredCopyPending());
        EXPECT_TRUE(w.Form_Unload());
    }
    EXPECT_TRUE(QFile::exists(newer));
    EXPECT_FALSE(QFile::exists(older));
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Найдена копия автоматического сохранения проекта"), platform::vbYes);
        TAV2 w;
        EXPECT_TRUE(w.RecoveredCopyPending());
        EXPECT_TRUE(w.boolSaveZapros());
        EXPECT_TRUE(w.strInitDir().isEmpty());
        EXPECT_EQ(Servis::project().collPolygons.Count(), contours);
        EXPECT_EQ(ProjectFile::ProjectFileBytes(), saved);
        // A normal exit without saving keeps it for the next start.
        ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbNo);
        EXPECT_TRUE(w.Form_Unload());
        EXPECT_TRUE(QFile::exists(newer));
    }
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Найдена копия автоматического сохранения проекта"), platform::vbYes);
        TAV2 w;
        ui->ExpectSaveFile(project);
        ASSERT_TRUE(w.mnuFileSave_Click());
        EXPECT_FALSE(QFile::exists(newer));
        EXPECT_FALSE(w.RecoveredCopyPending());
        EXPECT_TRUE(w.Form_Unload());
    }
    EXPECT_TRUE(QDir(TAV2::RecoveryFolder()).entryList({"*.tv3b"}, QDir::Files).isEmpty());

    // The exit of a run that wrote no copy leaves the copies of other runs alone, even those
    // named as this run would name its own (the same second and process id, as after a reboot).
    std::vector<std::unique_ptr<TextFile>> others;  // held, as by instances that still run
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 3; ++s) {
        const QString path = TAV2::RecoveryFolder() + S("/Проект1_") + now.addSecs(s).toString("yyyy-MM-dd_HH-mm-ss") + "_" +
                             QString::number(getpid()) + ".tv3b";
        writeProject(path);
        others.push_back(std::make_unique<TextFile>());
        others.back()->setPath(path);
        ASSERT_TRUE(others.back()->FileOpen());
    }
    {
        TAV2 w;
        EXPECT_TRUE(w.Form_Unload());
    }
    for (const auto& held : others) EXPECT_TRUE(QFile::exists(held->Path())) << held->Path().toStdString();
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

// A project named up to the file system's limit (240 bytes) keeps its copies: the recovery copy
// of a read-only open, named after it with a time stamp, takes the name's start.
TEST_F(MainWindowFile, ALongProjectNameKeepsItsRecoveryCopy) {
    const QString longProject = home.file(QString(118, u'Ж') + S(".tv3"));
    ASSERT_EQ(QFile::encodeName(QFileInfo(longProject).fileName()).size(), 240);
    writeProject(longProject);
    TextFile other;
    other.setPath(longProject);
    ASSERT_TRUE(other.FileOpen());
    TAV2 w;
    Servis::settings().lngAutoSave = 1;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({longProject});
    ui->ExpectMessage(S("Выбранный файл заблокирован"), platform::vbYes);
    ASSERT_TRUE(w.OpenProject());
    const QString copy = w.AutoSaveCopyPath();
    EXPECT_TRUE(copy.startsWith(TAV2::RecoveryFolder() + u'/' + QString(100, u'Ж')));
    EXPECT_LE(QFile::encodeName(QFileInfo(copy).fileName()).size(), 255);
    w.SetModified(true);
    w.TimerAutoSave_Timer();
    EXPECT_TRUE(QFile::exists(copy));
}

TEST_F(MainWindowFile, HoldOfACrashedInstanceIsTakenOver) {
    writeProject(project);
    // A hold recorded by a process of this computer that is gone.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 child = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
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

// The second process of SecondInstanceIsRefused (this test program run again): takes the instance
// lock of the program folder it is given, says whether it got it, and holds it until its input
// closes. Not run on its own.
TEST(MainWindow, DISABLED_HoldTheInstanceLock) {
    const QByteArray home = qgetenv("VEMORA_TEST_LOCK_HOME");
    if (home.isEmpty()) GTEST_SKIP() << "started by SecondInstanceIsRefused";
    qputenv("VEMORA_HOME", home);
    Servis::ReleaseInstanceLock();
    std::printf("\nlock:%s\n", Servis::IsPrevInstance() ? "refused" : "taken");
    std::fflush(stdout);
    QFile in;
    ASSERT_TRUE(in.open(stdin, QIODevice::ReadOnly));
    in.readAll();
    Servis::ReleaseInstanceLock();
}

TEST(MainWindow, SecondInstanceIsRefused) {
    // Another process of the same user folder holds the instance lock.
    Servis::ReleaseInstanceLock();
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEMORA_TEST_LOCK_HOME"), platform::programFolder());
    // The child runs its one case whole: under sharding the parent's shard would leave it none
    // (and its status file and report are the parent's own).
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        env.remove(QString::fromLatin1(name));
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=MainWindow.DISABLED_HoldTheInstanceLock"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    QByteArray said;
    while (!said.contains("lock:") && holder.waitForReadyRead(30000)) said += holder.readAllStandardOutput();
    ASSERT_TRUE(said.contains("lock:taken")) << said.toStdString();
    EXPECT_TRUE(Servis::IsPrevInstance());
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(S("Программа уже запущена!"));
        TAV2 w;
        EXPECT_TRUE(w.Ended());
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown().first().buttons, platform::vbInformation);
    }
    // The lock of an instance that was killed is taken over.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_FALSE(Servis::IsPrevInstance());
}

TEST(MainWindow, LockFilesPlantedByOthersDoNotStopTheProgram) {
    testing_support::TempHome home;
    Servis::ReleaseInstanceLock();
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtimeBefore); });
    // The user's runtime folder holds the lock; one that others may write into does not.
    QDir(home.path()).mkdir("run");
    QFile::setPermissions(home.file("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.file("run").toUtf8());
    EXPECT_TRUE(Servis::InstanceLockPath().startsWith(home.file("run/vemora-" + QString::number(getuid()) + "-")));
    QFile::setPermissions(home.file("run"), QFileDevice::Permissions(0x7777));
    EXPECT_TRUE(Servis::InstanceLockPath().startsWith(platform::userFolder() + "/vemora-"));
    qputenv("XDG_RUNTIME_DIR", home.file("run").toUtf8());
    QFile::setPermissions(home.file("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A file in the shared temporary folder naming a live process, as the lock was once kept,
    // and the lock's own file with a live pid in it but no lock on it.
    const QByteArray folder = QDir(platform::userFolder()).absolutePath().toUtf8();
    const QString key = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
    const QString shared = QDir::tempPath() + "/vemora-" + qEnvironmentVariable("USER") + "-" + key + ".lock";
    testing_support::WriteBytes(Servis::InstanceLockPath(), QByteArray::number(getppid()) + "\n");
    testing_support::WriteBytes(shared, QByteArray::number(getpid()) + "\n" + QCoreApplication::applicationName().toUtf8() +
                                            "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_FALSE(Servis::IsPrevInstance());
    Servis::ReleaseInstanceLock();
    QFile::remove(shared);
    // A lock file of another owner where this user's should be is not taken for a running instance.
    if (getuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(Servis::InstanceLockPath()).constData(), 4242, 4242), 0);
        EXPECT_FALSE(Servis::IsPrevInstance());
    }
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
    // A screen with room for the toolbar at 1,5 (on a smaller one the factor stops where it fits).
    Servis::SetAvailableScreenAreaForTests(QRect(0, 0, 3840, 2120));
    const auto restore = qScopeGuard([] { Servis::SetAvailableScreenAreaForTests(std::nullopt); });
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

// A boundary plan written by an earlier Windows version opens from the command line with no
// message (the strict scripted UI fails on any), and the window shows it.
TEST_F(MainWindowFile, WindowsProjectOpensFromTheCommandLine) {
    testing_support::WriteBytes(project, fixture(S("boundary_plan.tv3")));
    TAV2 w(nullptr, "\"" + project + "\"");
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок"));
    EXPECT_FALSE(w.blnProjectReadOnly());
    EXPECT_TRUE(w.ProjectFileKept());
    EXPECT_EQ(Servis::project().collPolygons.Count(), 6);
    EXPECT_EQ(w.StatusPanel("status")->text(), S("Файл проекта загружен корректно"));
    EXPECT_EQ(w.StatusPanel("statusMashtab")->text(), S("M 1:500"));  // a view scale of 0,5
    EXPECT_EQ(w.StatusPanel("statusX")->text(), S("X:"));
}

// Files before 3103 kept no reference point of the view: it is fitted to the contours' extent,
// so the map shows them; later files keep the one they stored.
TEST_F(MainWindowFile, AnOldFilesViewIsFittedToItsContours) {
    for (const int version : {369, 3103}) {
        QByteArray bytes = "0\r\n" + QByteArray::number(version) + "\r\n2\r\n0,5\r\n4\r\n20\r\n5\r\n120\r\n";
        bytes += "13\r\n29\r\n51\r\n1\r\n58\r\n5\r\n";  // the record and its 28 lines
        for (const auto& [n, x, y] : {std::tuple{"1", "1000", "2000"}, {"2", "1100", "2000"}, {"3", "1100", "2080"}})
            bytes += QByteArray("57\r\n7\r\n81\r\n") + n + "\r\n82\r\n" + x + "\r\n83\r\n" + y + "\r\n";
        bytes += "\r\n";
        writeProject(project, bytes);
        TAV2 w(nullptr, "\"" + project + "\"");
        ASSERT_EQ(Servis::project().collPolygons.Count(), 1) << version;
        const auto& v = Servis::view();
        EXPECT_EQ(v.ViewWorldX0, version < 3103 ? 1000 : 0) << version;
        EXPECT_EQ(v.ViewWorldY0, version < 3103 ? 2000 : 0) << version;
        EXPECT_EQ(v.ViewScale, 0.5) << version;
    }
}

// A cut file opens read-only with a warning: Save goes through Save As, and the file stays as it was.
TEST_F(MainWindowFile, CutFileOpensReadOnlyWithAWarning) {
    const QByteArray cut = fixture(S("boundary_plan.tv3")).left(100);
    testing_support::WriteBytes(project, cut);
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({project});
    ui->ExpectMessage(ProjectFile::kCutFile);
    ASSERT_TRUE(w.OpenProject());
    EXPECT_EQ(ui->shown().last().buttons, platform::vbExclamation);
    EXPECT_TRUE(w.blnProjectReadOnly());
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок [Только для чтения]"));
    EXPECT_EQ(w.StatusPanel("status")->text(), ProjectFile::kCutFile);
    EXPECT_EQ(Servis::project().lngAcadMashtab, 500);
    w.SetModified();
    ui->ExpectSaveFile(QString());  // Save asks where; cancelled
    EXPECT_FALSE(w.mnuFileSave_Click());
    EXPECT_EQ(testing_support::ReadBytes(project), cut);
    // A whole file opens as usual.
    testing_support::WriteBytes(project, fixture(S("boundary_plan.tv3")));
    ui->ExpectMessage(S("Сохранить текущий проект?"), platform::vbNo);
    ui->ExpectOpenFile({project});
    ASSERT_TRUE(w.OpenProject());
    EXPECT_FALSE(w.blnProjectReadOnly());
    EXPECT_EQ(w.windowTitle(), S("Вемора 4.01.08 - Участок"));
}

// Ctrl+N asks every time, for a changed project and for one just saved alike; "Нет" keeps it.
TEST_F(MainWindowFile, NewProjectKeepsThePanelCaptionsAndItsSections) {
    testing_support::WriteBytes(project, fixture(S("boundary_plan.tv3")));
    TAV2 w(nullptr, project);
    ScopedScriptedUi ui;
    w.SetModified(true);
    ui->ExpectMessage(S("Создать новый проект без сохранения текущего?"), platform::vbNo);
    w.mnuFileNew_Click();
    EXPECT_EQ(w.strInitDir(), project);
    ASSERT_TRUE(w.mnuFileSave_Click());
    ui->ExpectMessage(S("Создать новый проект без сохранения текущего?"), platform::vbNo);
    w.mnuFileNew_Click();
    EXPECT_EQ(w.strInitDir(), project);
    ui->ExpectMessage(S("Создать новый проект без сохранения текущего?"), platform::vbYes);
    w.mnuFileNew_Click();
    EXPECT_EQ(ui->shown().size(), 3);
    EXPECT_TRUE(w.strInitDir().isEmpty());
    EXPECT_EQ(w.StatusPanel("statusX")->text(), S("X:"));
    EXPECT_EQ(w.StatusPanel("statusY")->text(), S("Y:"));
    EXPECT_EQ(w.StatusPanel("statusMashtab")->text(), S("Масштаб"));
    EXPECT_EQ(w.StatusPanel("status")->text(), QString());
    EXPECT_EQ(Servis::project().strRazdelMP, S("1\r1\r1\r1\r0\r0\r0\r1\r0\r1\r1\r1\r1\r\r1\r"));
}

// A new project saved with Ctrl+S is the first of the recent files, in the menu and in the store
// at once.
TEST_F(MainWindowFile, ANewProjectSavedJoinsTheRecentFiles) {
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectSaveFile(project);
    w.activateWindow();
    w.Menu("mnuFileSave")->trigger();
    EXPECT_EQ(w.strInitDir(), project);
    EXPECT_EQ(w.RecentFiles().paths[0], project);
    EXPECT_FALSE(w.Menu("mnuFileRecent(0)")->text().isEmpty());
    EXPECT_EQ(w.Menu("mnuFileRecent(0)")->text(), "1 " + project);
    RecentFileList stored;
    stored.Load();
    EXPECT_EQ(stored.paths[0], project);
}

// A save error of two lines: the panel shows the first, its tooltip the whole text.
TEST_F(MainWindowFile, SaveErrorOfTwoLinesInTheStatusPanel) {
    TAV2 w;
    SwitchableIO::failSaves = true;
    ScopedScriptedUi ui;
    ui->ExpectSaveFile(project);
    ui->ExpectMessage(S("Ошибка сохранения файла проекта"));
    EXPECT_FALSE(w.mnuFileSave_Click());
    EXPECT_EQ(w.StatusPanel("status")->text(), S("Ошибка сохранения файла проекта: Диск переполнен"));
    EXPECT_EQ(w.StatusPanel("status")->toolTip(), S("Ошибка сохранения файла проекта: Диск переполнен\r\nФайл не изменен."));
}

TEST(MainWindow, HelpWithoutItsFileNamesTheFile) {
    testing_support::TempHome home;
    TAV2 w;
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Ошибка: Файл не найден: ") + QDir::toNativeSeparators(platform::programFolder() + "/Help/index.html") + "(53)");
    w.mnuHelpTAV_Click();
}

// The splash: its size, centred on the screen, and gone before the first question of the start-up.
TEST_F(MainWindowFile, SplashIsCentredAndClosesBeforeAnyMessage) {
    auto* splash = new frmScreen();
    EXPECT_EQ(splash->size(), QSize(550, 325));
    ASSERT_NE(splash->screen(), nullptr);
    EXPECT_LE((splash->geometry().center() - splash->screen()->availableGeometry().center()).manhattanLength(), 1);
    splash->ShowPainted();

    writeProject(project);
    TextFile other;  // another instance holds the project named on the command line
    other.setPath(project);
    ASSERT_TRUE(other.FileOpen());
    auto watching = std::make_unique<SplashWatchingUi>();
    SplashWatchingUi* ui = watching.get();
    auto previous = platform::setUi(std::move(watching));
    ui->ExpectMessage(S("Выбранный файл заблокирован"), platform::vbNo);
    {
        TAV2 w(nullptr, project);
        EXPECT_EQ(ui->splashUp, QList<bool>{false});
        EXPECT_EQ(frmScreen::current(), nullptr);
    }
    platform::setUi(std::move(previous));
}
