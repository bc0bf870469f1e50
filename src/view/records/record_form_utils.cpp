#include "view/records/record_form_utils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "common/error.h"
#include "platform/ui.h"

namespace Records {

namespace {

bool KeepsOwnLook(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w);
}

}  // namespace

void Lock(QWidget* control, bool locked) {
    if (!control) return;
    control->setEnabled(!locked);
    if (qobject_cast<QGroupBox*>(control))
        for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) Lock(child, locked);
    if (KeepsOwnLook(control)) return;
    QPalette p = control->palette();
    const QPalette& base = control->window() ? control->window()->palette() : p;
    p.setColor(QPalette::Base, locked ? base.color(QPalette::Window) : base.color(QPalette::Base));
    control->setPalette(p);
}

void ShowOkError(const AppError& e) {
    if (e.number() == Err::OutOfRange)
        platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
    else if (e.number() == Err::TypeMismatch)
        platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
    else
        Servis::ShowError(e);
}

}  // namespace Records
