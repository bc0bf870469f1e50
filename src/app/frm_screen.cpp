#include "app/frm_screen.h"

#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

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
    setStyleSheet(QStringLiteral("frmScreen { background: #FEFCF0; border: 1px solid #808080; }"));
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

#include "moc_frm_screen.cpp"
