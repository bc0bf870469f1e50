#pragma once
// The opener of the coordinate transformation dialog, which the main window's command
// "Конвертировать координаты проекта..." runs; the dialog's OK converts the project through
// controls::MainWindow::mnuToolsConvert_Click(10).

#include <functional>

namespace CoordTools {

// Empty until the dialog is in the build: the command then does nothing.
std::function<void()>& TransKoorOpener();

}  // namespace CoordTools
