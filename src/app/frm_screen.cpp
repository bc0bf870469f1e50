#include "app/frm_screen.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

#include "common/startup.h"

namespace {
frmScreen* g_current = nullptr;
}

frmScreen::frmScreen(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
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
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addWidget(version);
    layout->addStretch();
    resize(420, 240);
    setStyleSheet(QStringLiteral("frmScreen { background: #FEFCF0; border: 1px solid #808080; }"));
    g_current = this;
}

frmScreen::~frmScreen() {
    if (g_current == this) g_current = nullptr;
}

frmScreen* frmScreen::current() { return g_current; }
