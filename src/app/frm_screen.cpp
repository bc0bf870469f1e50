#include "app/frm_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "app/svg_icon.h"
#include "common/startup.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace {
frmScreen* g_current = nullptr;
}

frmScreen::frmScreen(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::WaitCursor);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Вемора"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSize(28);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Версия ") + Servis::GetVersion(true), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    auto* note = new QLabel(QStringLiteral("Рабочее место кадастрового инженера"), this);
    note->setAlignment(Qt::AlignCenter);
    // The program's picture above its name, when the program folder has it.
    const QString picture = platform::programPath(platform::Place::Shipped, QStringLiteral("icons/vemora.svg"));
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("imgLogo"));
    image->setAlignment(Qt::AlignCenter);
    if (QFileInfo::exists(picture)) image->setPixmap(Servis::SvgIcon(picture).pixmap(96, 96));
    layout->addStretch();
    layout->addWidget(image);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addWidget(version);
    layout->addStretch();
    // 8244 x 4872 twips at 15 twips a pixel, centred on the screen.
    resize(550, 325);
    if (const QScreen* sc = screen()) move(sc->availableGeometry().center() - rect().center());
    // A light background within a grey line (painted below): a style sheet would give the same,
    // but setting one builds Qt's style sheet machinery, which costs the start more than both.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFE, 0xFC, 0xF0));
    setPalette(pal);
    setAutoFillBackground(true);
    g_current = this;
    // No message of the start-up may hide behind the splash: the first one closes it.
    platform::setBeforePrompt(&frmScreen::CloseCurrent);
}

frmScreen::~frmScreen() {
    if (g_current != this) return;
    g_current = nullptr;
    platform::setBeforePrompt(nullptr);
}

void frmScreen::CloseCurrent() {
    frmScreen* splash = g_current;
    if (!splash) return;
    g_current = nullptr;
    platform::setBeforePrompt(nullptr);
    splash->close();
}

frmScreen* frmScreen::current() { return g_current; }

void frmScreen::ShowPainted() {
    show();
    // The display server maps the window (through the window manager) and then tells the program
    // it is exposed; drawing before that is lost.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QApplication::processEvents();
        const QWindow* native = windowHandle();
        if (!native || native->isExposed() || waited.elapsed() >= 1000) break;
        QThread::usleep(500);
    }
    repaint();
    QApplication::processEvents();
}

void frmScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

#include "moc_frm_screen.cpp"
