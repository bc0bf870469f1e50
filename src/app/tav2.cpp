#include "app/tav2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "app/common/startup.h"
#include "app/common/state.h"
#include "app/frm_screen.h"
#include "controls/frm_status.h"
#include "platform/ui.h"
#include "settings/global_settings.h"
#include "settings/xsd_dictionaries.h"

namespace {
TAV2* g_instance = nullptr;
}

TAV2::TAV2(QWidget* parent) : QMainWindow(parent) {
    g_instance = this;
    setObjectName(QStringLiteral("TAV2"));
    Form_Load();
}

TAV2::~TAV2() {
    Servis::startup().TimerAutoSaveSwitch = nullptr;
    Servis::startup().StatusTextSink = nullptr;
    Servis::startup().DoEventsHook = nullptr;
    if (g_instance == this) {
        g_instance = nullptr;
        platform::setDialogParent(nullptr);
    }
}

TAV2* TAV2::instance() { return g_instance; }

QStringList TAV2::StatusPanelKeys() {
    return {QStringLiteral("status"),        QStringLiteral("statusX"),   QStringLiteral("statusY"),
            QStringLiteral("statusMashtab"), QStringLiteral("statusTAV"), QStringLiteral("statusPer")};
}

QString TAV2::ProgramCaption() { return QStringLiteral("Вемора ") + Servis::GetVersion(true); }

void TAV2::Form_Load() {
    Servis::InitGlobals();
    setWindowTitle(ProgramCaption());
    // The classifier dictionaries first: the settings and the lists they build read them.
    tavXSD::LoadDictionaries();
    tavXML::LoadSettings();
    resize(1200, 800);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBarTAV"));
    for (const QString& key : StatusPanelKeys()) {
        auto* panel = new QLabel(this);
        panel->setObjectName(key);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(key == QStringLiteral("status") ? 200 : 90);
        if (key == QStringLiteral("status")) bar->addWidget(panel, 1);
        else bar->addPermanentWidget(panel);
    }

    TimerAutoSave = new QTimer(this);
    TimerAutoSave->setObjectName(QStringLiteral("TimerAutoSave"));
    TimerAutoSave->setInterval(60000);
    Servis::startup().TimerAutoSaveSwitch = [this](bool on) {
        if (on) TimerAutoSave->start();
        else TimerAutoSave->stop();
    };
    Servis::SetAutoSaveTimer(true);
    Servis::startup().StatusTextSink = [this](const QString& text) { SetStatus(text); };
    Servis::startup().DoEventsHook = [] { QCoreApplication::processEvents(); };

    platform::setDialogParent(this);
    if (frmScreen* splash = frmScreen::current()) splash->close();
}

QLabel* TAV2::StatusPanel(const QString& key) const { return findChild<QLabel*>(key); }

void TAV2::SetStatus(const QString& text, const QString& key) {
    if (QLabel* p = StatusPanel(key)) p->setText(text);
}

void TAV2::closeEvent(QCloseEvent* event) {
    tavXML::SaveSettings();
    QMainWindow::closeEvent(event);
}

void TAV2::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ScheduleFirstStartCheck();
}

void TAV2::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager the window may never become active: the first show checks too.
    ScheduleFirstStartCheck();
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
