#pragma once
// Modal showing of the controls' own windows (calendar, status window). The program runs the
// window's event loop; tests install a runner that works the window and closes it instead.

#include <functional>

class QDialog;

namespace controls {

// Works a shown dialog to its end and answers its result code.
using ModalRunner = std::function<int(QDialog&)>;

// Shows the dialog modally through the runner in force (the dialog's own exec() by default).
int ShowModal(QDialog& dialog);
// Installs a runner (nullptr: back to exec()) and answers the one it replaces.
ModalRunner SetModalRunner(ModalRunner runner);

}  // namespace controls
