#pragma once
// What the utilities window asks of the main window that sits above it: the three commands of
// the tools menu it runs by code (each with its question suppressed when silent) and the full
// rebuild of the contour list after contours were added or removed. The main
// window installs them at start and clears them when it closes; tests install their own.
// A command left unset does nothing.

#include <functional>

namespace Utilits {

struct Hooks {
    // Rounds the coordinates of every point of the project to the setting's decimals.
    std::function<void(bool silent)> ToolsOkrugl;
    // Rebuilds every contour from its north-west point, clockwise.
    std::function<void(bool silent)> ToolsTochkiN_E;
    // Renames the contours from their designations.
    std::function<void(bool silent)> ToolsAutoNumPolygons;
    // The contour list rebuilt in full: re-sort, bounds, tree levels, refill and redraw.
    std::function<void()> fgKontur_Update;
};

Hooks& hooks();

}  // namespace Utilits
