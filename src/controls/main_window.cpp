#include "controls/main_window.h"

namespace controls {

namespace {
MainWindow g_none;
MainWindow* g_window = nullptr;
}  // namespace

MainWindow& mainWindow() { return g_window ? *g_window : g_none; }

void setMainWindow(MainWindow* window) { g_window = window; }

}  // namespace controls
