#pragma once
// What the windows below the main window (dialogs, lists, the map) ask of it. Windows cannot
// include the main window (it sits above them), so they call it through this interface: the main
// window installs itself at start and removes itself when it closes; tests install their own.
// Without an installed main window every call does nothing and answers its neutral value.
//
// Every later window adds the main-window calls it needs here, under the main window's names
// (AddUndo, Caption_Update, Draw, ProgressStart, the list refreshes, SetCoordSystemProject ...),
// with a do-nothing default, and the main window overrides it.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"

class tavPolygon;

namespace controls {

class ContourSelection;

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // A text in a status-bar panel ("status" is the message panel).
    virtual void SetStatus(const QString& text, const QString& key = QStringLiteral("status")) {
        (void)text;
        (void)key;
    }
    // The window caption for the open project (its file name when name is empty).
    virtual void SetCaption(const QString& name) { (void)name; }
    // Marks the open project modified (or saved).
    virtual void SetModified(bool modified = true) { (void)modified; }
    // Adapts menus and panels to the project type after it changed.
    virtual void SetProjectType() {}
    // Opens a project file after asking to save the current one; answers whether it opened.
    virtual bool OpenProject(const QString& path = QString()) {
        (void)path;
        return false;
    }
    // Saves the open project as the menu command does; answers whether it was saved.
    virtual bool mnuFileSave_Click() { return false; }

    // The map: the redraw after a change (blnPKKredraw: the basemap layers too; blnDownload:
    // missing basemap images may be fetched), the drawing extent, the highlight of the contours
    // selected in the contour list (blnCentr: each centred first), centring on a ground point.
    virtual void Draw(bool blnPKKredraw, bool blnDownload) {
        (void)blnPKKredraw;
        (void)blnDownload;
    }
    virtual bool KalkMaxMinAll(bool blnReKalk, bool blnMain) {
        (void)blnReKalk;
        (void)blnMain;
        return false;
    }
    virtual void ShowSelectedKontur(bool blnCentr) { (void)blnCentr; }
    virtual void SetPositionCentr(double X, double Y) {
        (void)X;
        (void)Y;
    }
    // The totals of the contours selected in the contour list, under the list.
    virtual void Caption_Update() {}
    // Disables "Контур" and re-evaluates the contour list's selection, which enables the contour
    // commands again as it allows.
    virtual void fgKontur_Click() {}
    // The contour list installs its selection here (nullptr: the main window's own).
    virtual void SetKonturSelection(ContourSelection* selection) { (void)selection; }
    // The point lists refilled from the point cache and from the active contour.
    virtual void fgAllZap() {}
    virtual void fgSelectedZap() {}
    // The progress bar along the bottom of the map, at 0.
    virtual void ProgressStart() {}
    // The contours of the rows selected in the contour list, in ascending row order; a new,
    // empty collection when nothing is selected.
    virtual OrderedCollection<std::shared_ptr<tavPolygon>> getSelectedPolygons() const { return {}; }
    // The coordinates table editor on the contour (zone: the zone its caption names).
    virtual void ShowKoorIzm(const std::shared_ptr<tavPolygon>& contour, quint8 zone) {
        (void)contour;
        (void)zone;
    }
    // Records an undo snapshot of the scope (1 to 9) before an operation of the kind (1 to 47).
    // A snapshot that cannot be taken raises the error (AppError): the operation ends there,
    // before it changes anything.
    virtual void AddUndo(quint8 scope, quint8 kind) {
        (void)scope;
        (void)kind;
    }
    // Converts every point of the project (contours, point cache, active contour, initial points)
    // by the conversion code of tavTochka::ConvertCoord, as one undo step.
    virtual void mnuToolsConvert_Click(qint16 Index) { (void)Index; }

    // Coordinate import: clones of the contour's points appended to the point pool and the
    // all-points list; the contour list rebuilt (redraw, re-sort, tree re-sort, full refill,
    // recomputed extents).
    virtual void AddToPolAll(const tavPolygon& PolCache) { (void)PolCache; }
    // The same with the contour's points themselves, which the caller made and nobody else holds:
    // no clone of each (a million imported points are not held twice). By default AddToPolAll.
    virtual void TakeIntoPolAll(const tavPolygon& points) { AddToPolAll(points); }
    virtual void fgKontur_Update(bool Redraw, bool ReSort, bool ReTreeSort, bool ReFull, bool ReKalkMaxMin) {
        (void)Redraw;
        (void)ReSort;
        (void)ReTreeSort;
        (void)ReFull;
        (void)ReKalkMaxMin;
    }
    // The contour list panel: the row of a contour just added to the project (blnIsChild: shown in
    // the technical plan's tree).
    virtual void fgKontur_AddItem(const std::shared_ptr<tavPolygon>& PolCache, bool blnIsChild) {
        (void)PolCache;
        (void)blnIsChild;
    }
    // ---- The contour properties editor
    // The program's help, as its menu item opens it.
    virtual void mnuHelpTAV_Click() {}
};

// The installed main window, or a stand-in whose calls do nothing.
MainWindow& mainWindow();
// Installs a main window (nullptr: the stand-in). The caller keeps ownership; it must remove
// itself before it is destroyed.
void setMainWindow(MainWindow* window);

}  // namespace controls
