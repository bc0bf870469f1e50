#pragma once
// Program-wide state. Each piece is a plain struct named after what it holds, reached through
// one accessor; tests install fresh instances with Servis::ResetState().

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

#include "common/settings_globals.h"

namespace Servis {

// Values set once at start-up (Servis::InitGlobals) and a few run-wide flags.
struct Startup {
    QString DecimalSeparator = QStringLiteral(",");
    QString VersionText;
    QString TempFolder;
    QString WorkFolder;
    QString ComputerName;
    bool blnNewCadVersion = false;
    qint32 AutoSaveCounter = 0;
    // The main window's automatic-save timer: its state and the switch the window installs.
    bool TimerAutoSaveEnabled = false;
    std::function<void(bool enabled)> TimerAutoSaveSwitch;
    // Shows a text in the main window's status-bar panel "status" (installed by the main window).
    std::function<void(const QString& text)> StatusTextSink;
    // The XML export dialog's status: 10 while it writes the scheme of parcel layout, else 0.
    quint8 bytStatusXML = 0;
    // The settings dialog's page shown when it was last closed with OK (not stored).
    quint8 bytLastServisTab = 0;
    // The stop flag of long loops: cleared when a window starts a long operation with its Stop
    // button "Прервать", set when the button is pressed or the operation ends.
    bool blnStop = false;
    // Lets pending window events run (installed by the main window; none in tests).
    std::function<void()> DoEventsHook;
    // What the model's long operations ask of the main window (installed by it; none in tests):
    // the progress bar shown at 0, set to a value from 0 to 100, hidden; an undo snapshot of a
    // scope (1 to 9) before an operation of a kind (1 to 47), which raises when the snapshot
    // cannot be taken (the operation then ends before it changes anything); the map redrawn.
    std::function<void()> ProgressStartHook;
    std::function<void(float value)> ProgressValueHook;
    std::function<void()> ProgressEndHook;
    std::function<void(quint8 scope, quint8 kind)> AddUndoHook;
    std::function<void(bool blnPKKredraw, bool blnDownload)> DrawHook;
    // Whether the contour list's row (0-based) is selected (installed by the contour list; none:
    // no row is).
    std::function<bool(qsizetype row)> KonturRowSelected;
    // Rebuilds the project's coordinate-system and zone objects and the main window's zone
    // commands after the project's system or zone changed (installed by the main window).
    std::function<void()> SetCoordSystemProjectHook;
    // The drawing scale configured for a drawing kind in the open project's type, given the
    // fallback for kinds without one (installed by the main window over the CAD drawings; none:
    // the fallback).
    std::function<qint32(quint8 kind, qint32 fallback)> DefaultScaleHook;
    // A text with the project's tags (ADRES, DATE, KN_ALL ...) replaced by the project's values;
    // isCAD chooses the neighbours' variant (installed by the main window; none: the text as it is).
    std::function<QString(const QString& text, bool isCAD)> ReplaceCADTagsHook;
    // The main window's font size in points, stored when it loads: the label heights of a new
    // print style.
    double MainFontSize = 8;
    // Basemaps: 1 once a tile download was queued on a window's downloader, cleared by that
    // window when all its downloads have ended (it then redraws once); the source number chosen
    // in the print form.
    qint32 lngDownloadPending = 0;
    qint32 lngTilesPrint = 0;
};

// The map view's transform: world metres per screen millimetre, the anchor point on the screen
// and in the world (X northing, Y easting), the size of the drawing surface in millimetres and
// the world extent of the project.
struct ViewTransform {
    double ViewScale = 0;
    double ViewScreenX0 = 0;
    double ViewScreenY0 = 0;
    double ViewWorldX0 = 0;
    double ViewWorldY0 = 0;
    double ViewWidth = 0;
    double ViewHeight = 0;
    double ViewWorldXmax = 0;
    double ViewWorldYmax = 0;
    // The half-size of the pick band: 13 screen pixels in millimetres plus 0.4.
    double dblPickTolerance = 0;
    // Device pixels per millimetre of the drawing target, across and down: the screen's until a
    // sheet is composed, then the page's (96 dpi until the map first measures its screen).
    double dblPixelsPerMMX = 96.0 / 25.4;
    double dblPixelsPerMMY = 96.0 / 25.4;
    // The angle of the web basemap's tile layer against the view (degrees, counter-clockwise on
    // the screen), set when the tile area of a view is placed; 0 when the grid is not turned.
    double dblTileAngle = 0;
};

// The reference-list editor's calling convention and the lists it edits for other windows: the
// caller stores the list kind before it shows the editor. The lists are held in memory; the
// windows that offer them load them from Setting.xml and store them back (section "MZ": the
// boundary-mark, boundary-line and height lists; section "Smeg": the neighbour window's eight
// pick lists). Each is a multi-line text, rows by CR.
struct RefLists {
    quint8 bytGridKind = 0;
    QString strListMZ2;
    QString strListGran;
    QString strListH;
    std::array<QString, 8> arrSmegList;
};

Startup& startup();
ViewTransform& view();
RefLists& refLists();
SettingsGlobals& settings();

// Lets pending window events run between the steps of a long loop, through the installed hook.
inline void DoEvents() {
    if (startup().DoEventsHook) startup().DoEventsHook();
}
// Lets events run, then answers the stop flag.
inline bool DoEventsStop() {
    DoEvents();
    return startup().blnStop;
}
// The main window's progress bar, undo and map through the installed hooks.
inline void ProgressStart() {
    if (startup().ProgressStartHook) startup().ProgressStartHook();
}
inline void ProgressValue(float value) {
    if (startup().ProgressValueHook) startup().ProgressValueHook(value);
}
inline void ProgressEnd() {
    if (startup().ProgressEndHook) startup().ProgressEndHook();
}
inline void AddUndo(quint8 scope, quint8 kind) {
    if (startup().AddUndoHook) startup().AddUndoHook(scope, kind);
}
inline void Draw(bool blnPKKredraw, bool blnDownload) {
    if (startup().DrawHook) startup().DrawHook(blnPKKredraw, blnDownload);
}
// The configured scale denominator of a drawing kind, or the fallback.
inline qint32 DrawingDefaultScale(quint8 kind, qint32 fallback) {
    return startup().DefaultScaleHook ? startup().DefaultScaleHook(kind, fallback) : fallback;
}
// The text with the project's tags replaced (the print sheets' variant), or the text itself.
inline QString ReplaceProjectTags(const QString& text) {
    return startup().ReplaceCADTagsHook ? startup().ReplaceCADTagsHook(text, false) : text;
}
inline void SetCoordSystemProject() {
    if (startup().SetCoordSystemProjectHook) startup().SetCoordSystemProjectHook();
}

// Replaces every program-wide state object (start-up values, view, settings, project, lists)
// by a fresh one. Tests call it before each case.
void ResetState();

}  // namespace Servis
