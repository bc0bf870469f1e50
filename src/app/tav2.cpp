#include "app/tav2.h"
#include "online/rosreestr.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QResizeEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "common/error.h"
#include "common/files.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/text.h"
#include "app/frm_about.h"
#include "app/frm_screen.h"
#include "controls/form_utils.h"
#include "controls/help.h"
#include "project/project_defaults.h"
#include "registry/export/export_context.h"
#include "registry/export/export_run.h"
#include "app/single_instance.h"
#include "controls/contour_selection.h"
#include "controls/frm_status.h"
#include "controls/wheel.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "view/records/record_openers.h"
#include "view/buildings/building_openers.h"
#include "controls/text_file.h"
#include "model/documents/doc_selectors.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "render/map_hits.h"
#include "render/polapi.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "settings/global/global_settings.h"
#include "settings/setting_file.h"
#include "registry/import/egrn_readers.h"
#include "common/dictionaries.h"
#include "settings/xsd_dictionaries.h"
#include "view/lists/kontur_list.h"
#include "view/settings/template_archive.h"
#include "view/lists/tav2_lists.h"
#include "view/map/map_pole.h"
#include "online/rasters.h"
#include "online/find_uchet_tracking.h"
#include "online/pkk.h"
#include "online/wms.h"

namespace {

// Clears the temporary files older than a day that killed saves, packs and exports left in the
// folders the program writes to: the recovery folder, the work folder's request packages, the
// folder registry documents were last exported to, the folders projects were last opened from
// and saved to, and the drawings and reports folders; clears what killed exports left; and
// finishes a template swap cut short.
void RemoveStaleTemporaryFiles(const QString& recovery, const QStringList& projectFolders) {
    constexpr qint64 kDay = 24 * 60 * 60;
    platform::removeStaleTemporaryFiles(recovery);
    // Request packages: <work folder>/req_<GUID>/<document folder>/.
    platform::removeStaleTemporaryFiles(Servis::startup().WorkFolder, kDay, 2);
    // Registry documents: the last one went to <chosen folder>/<document folder>/<file>; the
    // chosen folder holds the earlier ones' folders too.
    const QString exported = tavXML::GetSettingXML(QStringLiteral("ExportXML"), QStringLiteral("strInitDirExpXmlMP"));
    if (!exported.isEmpty()) {
        const QString chosen = QFileInfo(QFileInfo(exported).absolutePath()).absolutePath();
        if (chosen != QDir::rootPath()) platform::removeStaleTemporaryFiles(chosen, kDay, 1);
    }
    for (const QString& folder : projectFolders)
        if (!folder.isEmpty()) platform::removeStaleTemporaryFiles(QFileInfo(folder).isDir() ? folder : QFileInfo(folder).absolutePath());
    // The drawings and text parts made from the project: <user folder>/Drawings/, Reports/, and a
    // folder below each.
    for (const char* made : {"Drawings", "Reports"})
        platform::removeStaleTemporaryFiles(platform::programPath(platform::Place::User, QString::fromLatin1(made)), kDay, 1);
    // Exports killed midway: their unfinished package folders and archives.
    RemoveAbandonedExports();
    // A restore of templates cut short: finished, or its staging removed.
    tavOffice::FinishTemplateSwaps();
}

TAV2* g_instance = nullptr;

const QString kSettings = QStringLiteral("Settings");

void writeValue(const QString& key, const QString& value) {
    platform::SaveSetting(platform::userStoreAppName(), kSettings, key, value);
}
QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
bool isTrue(const QString& s) { return s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0; }

// Positions are kept in twips, 15 to a pixel of a 96 dpi screen.
constexpr double kTwipsPerPixel = 15.0;

// The dictionaries the start left pending are read on their thread once the window's first
// picture is on the screen: the window is built and drawn without them.
class AfterFirstPicture : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { tavXSD::StartPendingDictionaries(); });
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

TAV2::TAV2(QWidget* parent, const QString& commandLine)
    : QMainWindow(parent), plainSelection_(std::make_unique<controls::PlainContourSelection>()) {
    selection_ = plainSelection_.get();
    g_instance = this;
    controls::setMainWindow(this);
    // The record dialogs that other windows open.
    Records::InstallOpeners();
    Buildings::InstallOpeners();
    InstallLandUseLaunchers();
    InstallPrintLaunchers();
    // The registry export's remarks are shown in the status window.
    ExportContext::remarksWindow() = [this](quint8 kind, const QString& text) -> quint8 {
        frmStatus status(this, kind);
        status.bytTip = kind;
        status.strTextStatus = text;
        status.strCaption = QStringLiteral("Замечания к документу");
        status.Show();
        return status.bytCommand;
    };
    // The online lookups' reports: a table of titles and texts.
    online::SetStatusWindow([this](const QString& text) {
        frmStatus status(this, 1);
        status.bytTip = 1;
        status.blnGrid = true;
        status.strTextStatus = text;
        status.strCaption = QStringLiteral("Сведения онлайн");
        status.Show();
    });
    setObjectName(QStringLiteral("TAV2"));
    Form_Load(commandLine);
}

TAV2::~TAV2() {
    Servis::startup().TimerAutoSaveSwitch = nullptr;
    Servis::startup().StatusTextSink = nullptr;
    Servis::startup().DoEventsHook = nullptr;
    InstallModelHooks(false);
    UninstallFindUchetCommands();
    Servis::startup().SetCoordSystemProjectHook = nullptr;
    tavImportEGRN::SetProjectTypeHook() = nullptr;
    CloseProjectFile();
    if (&controls::mainWindow() == this) controls::setMainWindow(nullptr);
    Servis::openers().documents = nullptr;
    Servis::openers().address = nullptr;
    ExportContext::remarksWindow() = nullptr;
    online::SetStatusWindow(nullptr);
    Servis::openers().clients = nullptr;
    Servis::openers().kladr = nullptr;
    Servis::openers().addressOnline = nullptr;
    Servis::openers().importCAD = nullptr;
    InstallLandUseLaunchers(false);
    InstallPrintLaunchers(false);
    if (g_instance == this) {
        g_instance = nullptr;
        platform::setDialogParent(nullptr);
    }
}

TAV2* TAV2::instance() { return g_instance; }

QStringList TAV2::StatusPanelKeys() {
    return {QStringLiteral("statusTAV"), QStringLiteral("statusPer"), QStringLiteral("statusMashtab"),
            QStringLiteral("statusX"),   QStringLiteral("statusY"),   QStringLiteral("status"),
            QStringLiteral("FindUchet")};
}

QString TAV2::ProgramCaption() { return QStringLiteral("Вемора ") + Servis::GetVersion(true); }

void TAV2::Form_Load(const QString& commandLine) {
    Servis::InitGlobals();
    // The tile source of the basemaps is created by the basemap layer (InstallBasemaps).
    setWindowTitle(ProgramCaption());
    BuildMenus();
    BuildToolbar();
    BuildPanels();
    BuildStatusBar();
    InstallFindUchetCommands();
    RestorePlacement();

    if (Servis::IsPrevInstance()) {
        frmScreen::CloseCurrent();
        platform::MsgBox(QStringLiteral("Программа уже запущена!"), platform::vbInformation);
        ended_ = true;
        return;
    }
    platform::setDialogParent(this);
    // Every lock test of the program sees the holds of the project-file reader.
    tavZIP::SetHoldTest(&TextFile::IsLocked);
    // The default texts ask whether the document has a changed parcel.
    Servis::SetChangedParcelTest([] { return Servis::FindIzmenUch() > 0; });

    // Panels.
    const platform::SettingsReader stored(platform::userStoreAppName());
    const auto storedValue = [&stored](const QString& key, const QString& def = QString()) {
        return stored.value(kSettings, key, def);
    };
    Menu(QStringLiteral("mnuVidPanelsMain"))->setChecked(isTrue(storedValue(QStringLiteral("VidPanelsMain"), QStringLiteral("True"))));
    Menu(QStringLiteral("mnuVidPanelsObr"))->setChecked(isTrue(storedValue(QStringLiteral("VidPanelsObr"), QStringLiteral("True"))));
    Button(QStringLiteral("PanelsMain"))->setChecked(Menu(QStringLiteral("mnuVidPanelsMain"))->isChecked());
    Button(QStringLiteral("PanelsObr"))->setChecked(Menu(QStringLiteral("mnuVidPanelsObr"))->isChecked());
    Menu(QStringLiteral("mnuVidVse"))->setChecked(true);
    Button(QStringLiteral("Vse"))->setChecked(true);
    AddShortcutHints();
    initDirOpen_ = storedValue(QStringLiteral("InitDirOpen"));
    initDirSave_ = storedValue(QStringLiteral("InitDirSave"));
    initDirPan_ = storedValue(QStringLiteral("InitDirPan"));

    // Settings an earlier version kept beside the executable move to the user folder once.
    QStringList startMessages{platform::moveOldUserFiles(platform::executableFolder())};
    // The classifier dictionaries first: the settings and the lists they build read them. A project
    // named on the command line is opened before the window is shown and reads them all; else only
    // the few tables the settings, the new project and the missing-schemas line read are read here,
    // the others once the window is on the screen, and a reader before that waits for them.
    if (!CommandLinePath(commandLine).isEmpty()) {
        tavXSD::LoadDictionaries(tavXSD::kCurrent, tavXSD::kCurrent, tavXSD::kCurrent);
    } else {
        tavXSD::LoadStartDictionaries();
        installEventFilter(new AfterFirstPicture(this));
    }
    {
        const tavXSD::StartTablesScope firstTables;
        tavXML::LoadSettings();
        startMessages << tavXSD::MissingSchemasMessage();
    }
    if (Servis::startup().WorkFolder.isEmpty())
        startMessages << QStringLiteral("Нет личной рабочей папки: временные файлы работы не могут быть созданы.");
    startMessages.removeAll(QString());

    ScaleToInterfaceFactor();

    const SettingsGlobals& g = Servis::settings();
    CheckItem(QStringLiteral("mnuVidIsNew"), g.blnAddNpole);
    CheckItem(QStringLiteral("mnuVidZalivka"), g.blnZalivka);
    Servis::view().dblPickTolerance = MapView::PickTolerance(pole->logicalDpiX(), pole->logicalDpiY());
    PolAPI::InitPixelsPerMM(*pole);

    recent_.Load();
    RecentFiles_Refresh();

    for (const char* tool : {"mnuVidMove", "mnuVidUvel", "mnuToolsSelect", "mnuVidNewPoint", "mnuToolsOGZ", "mnuToolsUgol",
                             "mnuToolsIzmLine", "mnuToolsIzmTochka", "mnuToolsIzmZon", "mnuToolsStyk", "mnuToolsRazbivka",
                             "mnuToolsCrossLine", "mnuToolsCrossPerp", "mnuToolsParallelogram", "mnuToolsDomer", "mnuToolsAbris"})
        Menu(QString::fromLatin1(tool))->setChecked(false);

    {
        const tavXSD::StartTablesScope firstTables;
        SetProjectDefaults();
    }
    InstallBasemaps();
    ResetViewTools();
    ResetEditTools();
    ResetTools();
    SetCursorDefault();
    if (g.blnSelectSave) ToolClick(QStringLiteral("mnuToolsSelect"));
    Wheel::HookWheel(pole, this, this);

    TimerAutoSave = new QTimer(this);
    TimerAutoSave->setObjectName(QStringLiteral("TimerAutoSave"));
    TimerAutoSave->setInterval(60000);
    connect(TimerAutoSave, &QTimer::timeout, this, &TAV2::TimerAutoSave_Timer);
    Servis::startup().TimerAutoSaveSwitch = [this](bool on) {
        if (on) TimerAutoSave->start();
        else TimerAutoSave->stop();
    };
    Servis::SetAutoSaveTimer(false);
    Servis::startup().StatusTextSink = [this](const QString& text) { SetStatus(text); };
    Servis::startup().DoEventsHook = [] { QCoreApplication::processEvents(); };
    InstallModelHooks(true);
    if (!startMessages.isEmpty()) SetStatus(startMessages.join(QStringLiteral(" ")));

    // Temporary files of saves, packs and exports a crash cut short hold personal data: gone after a day.
    RemoveStaleTemporaryFiles(RecoveryFolder(), {initDirOpen_, initDirSave_});
    // A project named on the command line.
    const QString path = CommandLinePath(commandLine);
    if (!path.isEmpty()) {
        blnOpenNoDialog_ = true;
        // Before the event loop runs, nothing else catches what the open lets escape (memory
        // run out): told here, the window starts with what it holds.
        Servis::RunCommand([&] { OpenProject(QFileInfo(path).absoluteFilePath()); });
    } else {
        // Unnamed projects of runs that ended without the shutdown (a crash, a kill).
        OfferRecoveryCopies();
    }
    UpdateCheckAuto();
    if (!RecoveredCopyPending()) SetModified(false);
    Layout();
    frmScreen::CloseCurrent();
}

QString TAV2::CommandLinePath(const QString& commandLine) {
    QString path = commandLine.trimmed();
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) path = path.mid(1, path.size() - 2);
    return path;
}

void TAV2::SetProjectDefaults() {
    // A failing step is reported; the steps before it keep their values.
    Servis::RunCommand([this] {
        strFileTitle_ = QStringLiteral("Проект1");
        SetCaption(strFileTitle_);
        Servis::SwapProject(ProjectFile::NewProject(Servis::project()));
        Servis::project().objRasters = std::make_shared<tavRasters>();
        SetCoordSystemProject();
        SetProjectType();
    });
}

void TAV2::BuildPanels() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);

    fraMain = new QGroupBox(QStringLiteral("Главная"), central);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    fraMain->setFixedWidth(300);
    fraObr = new QGroupBox(QStringLiteral("Обработка"), central);
    fraObr->setObjectName(QStringLiteral("fraObr"));
    fraObr->setFixedWidth(300);

    pole = new MapView::MapPole(central);
    connect(pole, &MapView::MapPole::MouseDown, this, &TAV2::pole_MouseDown);
    connect(pole, &MapView::MapPole::MouseMove, this, &TAV2::pole_MouseMove);
    connect(pole, &MapView::MapPole::MouseUp, this, &TAV2::pole_MouseUp);
    connect(pole, &MapView::MapPole::DblClick, this, &TAV2::pole_DblClick);
    connect(pole, &MapView::MapPole::FilesDropped, this, &TAV2::pole_OLEDragDrop);
    connect(pole, &MapView::MapPole::Resized, this, &TAV2::pole_Resized);

    // The contour list, the point lists and their buttons.
    lists_ = new TAV2Lists(this, pole);
    lists_->BuildMain(fraMain);
    lists_->BuildObr(fraObr);
    fgKontur = lists_->fgKontur;
    fgAll = lists_->fgAll;
    fgSelected = lists_->fgSelected;
    lblTAV = lists_->lblTAV;
    for (auto it = lists_->Buttons().cbegin(); it != lists_->Buttons().cend(); ++it) panelButtons_.insert(it.key(), it.value());
    SetKonturSelection(fgKontur);
    InstallPremisesLaunchers();
    InstallContourLaunchers();
    InstallPointHooks();
    InstallProjectLauncher();
    BuildKindMenuCommands();
    InstallCoordToolHooks();
    InstallNeighboursLauncher();
    BuildImportCommands();
    BuildCadCommands();
    InstallXmlExportLauncher();
    InstallSettingsFileCommands();
    InstallUpdateCommands();
    InstallExchangeLauncher();
    BuildExportTextCommands();
    InstallReportCommands();

    row->addWidget(fraMain);
    row->addWidget(fraObr);
    row->addWidget(pole, 1);
    setCentralWidget(central);
}

void TAV2::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBarTAV"));
    const QHash<QString, QPair<QString, QString>> texts = {
        {QStringLiteral("statusTAV"), {QStringLiteral("Площадь"), QStringLiteral("Площадь активного контура")}},
        {QStringLiteral("statusPer"), {QStringLiteral("Периметр"), QStringLiteral("Периметр обработанного контура")}},
        {QStringLiteral("statusMashtab"), {QStringLiteral("Масштаб"), QStringLiteral("Масштаб отображения в графическом окне")}},
        {QStringLiteral("statusX"), {QStringLiteral("X:"), QStringLiteral("X координата курсора")}},
        {QStringLiteral("statusY"), {QStringLiteral("Y:"), QStringLiteral("Y координата курсора")}},
        {QStringLiteral("FindUchet"),
         {QString(), QStringLiteral("Найдены обновления в списке отслеживания кадастрового учета")}},
    };
    for (const QString& key : StatusPanelKeys()) {
        auto* panel = new QLabel(texts.value(key).first, this);
        panel->setObjectName(key);
        // What the panel shows while it holds no value (ClearStatusPanels).
        panel->setProperty("idleText", texts.value(key).first);
        panel->setToolTip(texts.value(key).second);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(key == QStringLiteral("status") ? 200 : 90);
        bar->addWidget(panel, key == QStringLiteral("status") ? 1 : 0);
        if (key == QStringLiteral("FindUchet")) panel->setVisible(false);
    }
}

QLabel* TAV2::StatusPanel(const QString& key) const { return statusBar()->findChild<QLabel*>(key); }

void TAV2::SetStatus(const QString& text, const QString& key) {
    QLabel* p = StatusPanel(key);
    if (!p) return;
    // A panel holds one line: a text of several lines shows its first. The message panel's
    // tooltip holds the whole text, which a narrow window would otherwise cut.
    // A status may carry a server's or a file's text: each line loses its control and hiding
    // characters, the line breaks stay.
    QString shown;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
        shown += Servis::ShownText(text.mid(from, i - from));
        if (i < text.size()) shown += text[i];
        from = i + 1;
    }
    const qsizetype lineEnd = shown.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    p->setText(lineEnd < 0 ? shown : shown.left(lineEnd));
    if (key == QStringLiteral("status")) p->setToolTip(shown);
}

QString TAV2::StatusText() const {
    const QLabel* p = StatusPanel(QStringLiteral("status"));
    return p ? p->toolTip() : QString();
}

void TAV2::ClearStatusPanels() {
    for (const QString& key : StatusPanelKeys()) SetStatus(StatusPanel(key)->property("idleText").toString(), key);
}

void TAV2::SetCaption(const QString& name) {
    QString shown = name;
    if (shown.isEmpty() && !strInitDir().isEmpty()) shown = QFileInfo(strInitDir()).completeBaseName();
    QString caption = ProgramCaption() + QStringLiteral(" - ") + shown;
    if (readOnly_) caption += QStringLiteral(" [Только для чтения]");
    setWindowTitle(caption);
}

void TAV2::Layout() {
    if (!fraMain) return;
    fraMain->setVisible(Menu(QStringLiteral("mnuVidPanelsMain"))->isChecked());
    fraObr->setVisible(Menu(QStringLiteral("mnuVidPanelsObr"))->isChecked());
}

void TAV2::ScaleToInterfaceFactor() {
    double k = Servis::settings().koefInterface;
    if (k == 1.0 || !(k > 0.0)) return;
    // Qt has already scaled for the screen's pixel density: the factor applies only as far as
    // each half of the toolbar still fits the screen's width, so no button hides behind an overflow.
    const int width = Servis::AvailableScreenArea(this).width();
    const int toolbar = std::max(ToolbarTAV->sizeHint().width(), ToolbarTAV2->sizeHint().width());
    if (k > 1 && width > 0 && toolbar > 0) k = std::max(1.0, std::min(k, static_cast<double>(width) / toolbar));
    // The map surface keeps its own font: its texts are sized in the map's millimetres.
    QFont poleFont = pole->font();
    poleFont.setResolveMask(QFont::AllPropertiesResolved);
    Servis::ScaleFormBy(this, false, k);
    pole->setFont(poleFont);
    ToolbarTAV->setIconSize(ToolbarTAV->iconSize() * k);
    ToolbarTAV2->setIconSize(ToolbarTAV2->iconSize() * k);
    ArrangeToolbars();
}

void TAV2::ArrangeToolbars() {
    if (!ToolbarTAV || !ToolbarTAV2) return;
    const bool oneRow = ToolbarTAV->sizeHint().width() + ToolbarTAV2->sizeHint().width() <= width();
    if (oneRow == !toolBarBreak(ToolbarTAV2)) return;
    if (oneRow)
        removeToolBarBreak(ToolbarTAV2);
    else
        insertToolBarBreak(ToolbarTAV2);
}

void TAV2::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ArrangeToolbars();
}

void TAV2::RestorePlacement() {
    const platform::SettingsReader stored(platform::userStoreAppName());
    if (isTrue(stored.value(kSettings, QStringLiteral("TAV2Max"), QStringLiteral("True")))) {
        setWindowState(windowState() | Qt::WindowMaximized);
        resize(1200, 800);
        return;
    }
    auto px = [&stored](const QString& key, double def) {
        bool ok = false;
        const double twips = stored.value(kSettings, key).toDouble(&ok);
        return qRound((ok ? twips : def) / kTwipsPerPixel);
    };
    setGeometry(px(QStringLiteral("TAV2Left"), 1000), px(QStringLiteral("TAV2Top"), 1000),
                qMax(200, px(QStringLiteral("TAV2Width"), 6500)), qMax(200, px(QStringLiteral("TAV2Height"), 6500)));
}

void TAV2::SavePlacement() {
    const bool maximised = isMaximized();
    writeValue(QStringLiteral("TAV2Max"), boolText(maximised));
    if (!maximised && !isMinimized()) {
        const QRect r = geometry();
        writeValue(QStringLiteral("TAV2Left"), QString::number(r.x() * kTwipsPerPixel));
        writeValue(QStringLiteral("TAV2Top"), QString::number(r.y() * kTwipsPerPixel));
        writeValue(QStringLiteral("TAV2Width"), QString::number(r.width() * kTwipsPerPixel));
        writeValue(QStringLiteral("TAV2Height"), QString::number(r.height() * kTwipsPerPixel));
    }
    writeValue(QStringLiteral("VidPanelsMain"), boolText(Menu(QStringLiteral("mnuVidPanelsMain"))->isChecked()));
    writeValue(QStringLiteral("VidPanelsObr"), boolText(Menu(QStringLiteral("mnuVidPanelsObr"))->isChecked()));
    writeValue(QStringLiteral("InitDirOpen"), initDirOpen_);
    writeValue(QStringLiteral("InitDirSave"), initDirSave_);
    writeValue(QStringLiteral("InitDirPan"), initDirPan_);
}

bool TAV2::Form_Unload() {
    if (ended_) return true;
    if (Servis::findUchet().blnFindUchetRunning) {
        if (platform::MsgBox(QStringLiteral("Прервать процесс отслеживания кадастрового учёта?"),
                             platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
            return false;
        Servis::findUchet().blnFindUchetRunning = false;
    }
    if (boolSaveZapros()) {
        const int answer = platform::MsgBox(QStringLiteral("Сохранить текущий проект?"), platform::vbYesNoCancel + platform::vbQuestion);
        if (answer == platform::vbCancel) return false;
        // A save that fails or is cancelled keeps the window and the project open.
        if (answer == platform::vbYes && !mnuFileSave_Click()) return false;
    }
    CloseProjectFile();
    DeleteAutoSaveCopy(QString());
    SavePlacement();
    tavXML::SaveSettings();
    recent_.Save();
    Servis::SetAutoSaveTimer(true);
    return true;
}

void TAV2::closeEvent(QCloseEvent* event) {
    if (Form_Unload()) event->accept();
    else event->ignore();
}

void TAV2::mnuFileExit_Click() { close(); }

void TAV2::mnuHelpTAV_Click() { controls::ShowHelp(); }

void TAV2::mnuHelpAbout_Click() {
    frmAbout about(this);
    controls::ShowModal(about);
}

void TAV2::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ScheduleFirstStartCheck();
        ScheduleFindUchetCheck();
    }
}

void TAV2::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager the window may never become active: the first show checks too.
    ScheduleFirstStartCheck();
    ScheduleFindUchetCheck();
    // A view fitted before the window was shown is fitted again once its size is settled.
    if (refitWhenShown_) QTimer::singleShot(0, this, &TAV2::RefitWhenShown);
}

void TAV2::ScheduleFirstStartCheck() {
    if (firstStartPending_ || Servis::settings().intACad != -1) return;
    firstStartPending_ = true;
    QTimer::singleShot(0, this, &TAV2::FirstStartCheck);
}

void TAV2::FirstStartCheck() {
    firstStartPending_ = false;
    SettingsGlobals& g = Servis::settings();
    if (g.intACad != -1) return;
    g.intACad = 0;
    g.intOffice = 0;
    frmStatus status(this, 0);
    status.Show();
}

#include "moc_tav2.cpp"
