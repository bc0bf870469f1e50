#pragma once
// Errors of any kind told as the program's own: running out of memory is told where a command's
// other errors are, and nothing a command lets escape ends the program.

#include <functional>

#include "common/error.h"

namespace Servis {

// The exception being handled, as the program's error: an AppError as it is, memory run out
// (std::bad_alloc) as error 7 "Недостаточно памяти: команда прервана", any other exception with
// its text. Only inside a catch block: a command's handler catches (...) and reports this.
AppError CurrentError();

// One delivery of the event loop (the application's notify): an error no command caught is shown
// like ShowError and the loop goes on, instead of the program ending with the project unsaved.
// Answers the delivery's result, false after an error.
bool DeliverGuarded(const std::function<bool()>& deliver);

}  // namespace Servis
