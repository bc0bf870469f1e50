#include "app/frm_status.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/startup.h"

frmStatus::frmStatus(QWidget* parent, int kind) : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Вемора"));
    auto* layout = new QVBoxLayout(this);
    txtStatus = new QPlainTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(txtStatus);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    resize(560, 320);
}

void frmStatus::Activate() {
    if (activated_) return;
    activated_ = true;
    if (kind_ == 0) {
        cmdOK->setEnabled(false);
        QString text;
        Servis::FirstStartFindPrograms(text);
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        txtStatus->setPlainText(shown);
        cmdOK->setEnabled(true);
    }
}

void frmStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &frmStatus::Activate);
}
