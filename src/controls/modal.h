#pragma once
// Modal showing of the controls' own windows (calendar, status window) and of pop-up menus.
// The program runs the window's or the menu's event loop; tests install a runner that works the
// window and closes it, or picks a menu item, instead.

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;

namespace controls {

// Works a shown dialog to its end and answers its result code.
using ModalRunner = std::function<int(QDialog&)>;

// Shows the dialog modally through the runner in force (the dialog's own exec() by default).
int ShowModal(QDialog& dialog);
// Installs a runner (nullptr: back to exec()) and answers the one it replaces.
ModalRunner SetModalRunner(ModalRunner runner);

// Picks an item of a shown pop-up menu (nullptr: none).
using MenuRunner = std::function<QAction*(QMenu&)>;
// Pops the menu up at the global position and triggers the item chosen; answers it.
QAction* ShowPopupMenu(QMenu& menu, const QPoint& globalPos);
// Installs a menu runner (nullptr: back to the menu's own loop) and answers the one it replaces.
MenuRunner SetMenuRunner(MenuRunner runner);

}  // namespace controls
