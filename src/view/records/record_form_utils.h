#pragma once
// What the record dialogs share: the locked look and the error boxes of an OK step.

#include <QString>

class AppError;
class QAction;
class QWidget;

namespace Records {

// Locks a control: disabled and drawn with the dialog's background; unlocking enables it and
// gives it a text box's background again. Command buttons, check boxes, combo boxes, option
// buttons and labels keep their own look. A frame passes it to everything inside it.
void Lock(QWidget* control, bool locked);

// An OK step's failure: a missing value (9) "Введите значение" and a failed conversion (13)
// "Некорректное значение", both with the exclamation icon; any other the standard error box.
void ShowOkError(const AppError& e);

}  // namespace Records
