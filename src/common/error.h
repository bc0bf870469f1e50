#pragma once
// The standard descriptions of the program's error numbers and the command runner; the error
// type itself is platform/error.h.

#include <QString>
#include <functional>

#include "platform/error.h"

namespace Servis {

// The standard description of an error number ("Переполнение" for 6 ...); empty for unknown numbers.
QString ErrorDescription(int number);

// Throws AppError; an empty description takes the standard one.
[[noreturn]] void Raise(int number, const QString& description = QString());

// "Ошибка: " + description + "(" + number + ")"
QString ErrorText(int number, const QString& description);
QString ErrorText(const AppError& e);

// Shows an error the way a command handler does: a message box with OK;
// a cancelled dialog (32755) shows nothing. prefix replaces "Ошибка: " when given.
void ShowError(const AppError& e, const QString& prefix = QString());

// Runs one command: an error raised inside is shown like ShowError and the command is abandoned.
// Answers true when the command ran to its end.
bool RunCommand(const std::function<void()>& command, const QString& prefix = QString());

}  // namespace Servis
