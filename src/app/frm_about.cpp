#include "app/frm_about.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>

#include "common/startup.h"
#include "common/state.h"
#include "platform/ui.h"

frmAbout::frmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    const QString title = QStringLiteral("Вемора");
    setWindowTitle(QStringLiteral("О программе ") + title);
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    f.setUnderline(true);
    lblTitle->setFont(f);
    grid->addWidget(lblTitle, 0, 1);
    lblVersion = new QLabel(QStringLiteral("Версия ") + Servis::GetVersion(true), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    grid->addWidget(lblVersion, 1, 1);
    lblDescription = new QLabel(
        QStringLiteral("Программа подготовки Межевого плана, Технического плана, Акта обследования, Проекта межевания, "
                       "Карты (Плана) и Комплексных кадастровых работ"),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setMinimumWidth(360);
    lblDescription->installEventFilter(this);
    grid->addWidget(lblDescription, 2, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&О системе..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    const float factor = Servis::settings().koefInterface;
    if (factor > 1.0f) {
        QFont base = font();
        base.setPointSizeF(base.pointSizeF() * factor);
        setFont(base);
    }
}

void frmAbout::StartSysInfo() {
    // The platform has no system information program; the box tells what the program knows.
    const QString text = QSysInfo::prettyProductName() + QStringLiteral("\n") + QSysInfo::kernelType() + u' ' +
                         QSysInfo::kernelVersion() + QStringLiteral("\n") + QSysInfo::currentCpuArchitecture() +
                         QStringLiteral("\n") + QSysInfo::machineHostName();
    platform::MsgBox(text, platform::vbOKOnly + platform::vbInformation, QStringLiteral("О системе"));
}

void frmAbout::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    accept();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblDescription && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_frm_about.cpp"
