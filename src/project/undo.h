#pragma once
// Undo and redo of the project's editing operations. A snapshot (tavUndo) holds deep copies of
// the parts of the project an operation is about to change, chosen by a scope code, and the kind
// of the operation, whose text names it in the commands' tooltips. UndoStacks keeps the undo and
// redo stacks of the main window with their budget of points; the refreshes of a restore (point
// lists, contour list, extent, redraw) reach the window through callbacks it installs.
//
// Scopes: 1 the all-points contour; 2 all-points and active contour; 3 the active contour;
// 4 the active contour and the contours; 5 the contours; 6 all-points and the contours; 7
// all-points, active, contours and the source points; 8 the contours and the neighbours; 9 the
// single real-estate complex contour.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "common/collection.h"

class tavPolygon;
class tavSmegnik;

class tavUndo {
public:
    // Copies of the project's contours, in order and without keys; setting them copies every
    // contour (points and inner contours not shared) and counts their points.
    const OrderedCollection<std::shared_ptr<tavPolygon>>& polygons() const { return polygons_; }
    OrderedCollection<std::shared_ptr<tavPolygon>>& polygons() { return polygons_; }
    void SetPolygons(const OrderedCollection<std::shared_ptr<tavPolygon>>& source);
    // Copies of the active, the all-points and the single real-estate complex contour (a missing
    // contour stays missing); each setting counts the source's points.
    const std::shared_ptr<tavPolygon>& PolAc() const { return PolAc_; }
    void SetPolAc(const std::shared_ptr<tavPolygon>& source);
    const std::shared_ptr<tavPolygon>& PolAll() const { return PolAll_; }
    void SetPolAll(const std::shared_ptr<tavPolygon>& source);
    const std::shared_ptr<tavPolygon>& PolENK() const { return PolENK_; }
    void SetPolENK(const std::shared_ptr<tavPolygon>& source);
    // Copies of the neighbours, one counted for each.
    const OrderedCollection<std::shared_ptr<tavSmegnik>>& Smegniki() const { return Smegniki_; }
    void SetSmegniki(const OrderedCollection<std::shared_ptr<tavSmegnik>>& source);

    // A dialog's own description when CtrlName is set; otherwise the text of the kind IndexT
    // (empty outside 1 to 47).
    QString ToolTip() const;
    void SetToolTip(const QString& text) { ToolTip_ = text; }

    QString ValueStr, ValueStr2, ValueStr3;
    QString CtrlName;
    quint8 Index = 0;
    quint8 IndexT = 0;
    qint32 IndexCtrl = -1;
    bool IsIndexCtrl() const { return IndexCtrl >= 0; }
    qint32 ListIndex = -1;
    bool IsArj = false;
    // The points of every copied contour (its own list only) plus one per copied neighbour.
    qint32 Count() const { return Count_; }

    // The description of an operation kind 1 to 47; empty for any other.
    static QString KindText(int kind);

private:
    OrderedCollection<std::shared_ptr<tavPolygon>> polygons_;
    std::shared_ptr<tavPolygon> PolAc_, PolAll_, PolENK_;
    OrderedCollection<std::shared_ptr<tavSmegnik>> Smegniki_;
    QString ToolTip_;
    qint32 Count_ = 0;
};

namespace Undo {

// The largest sum of snapshot sizes the undo stack keeps after a recording.
constexpr qint32 kUndoBudget = 100000;

// What a restore asks of the main window, in the order the restore calls them; a missing one
// is passed over.
struct Refresh {
    std::function<void()> fgAllZap;
    std::function<void()> fgSelectedZap;
    // The contour list rebuilt with every option (redraw, sorting, tree, full refill, extents).
    std::function<void()> fgKontur_Update;
    // The project's extent recomputed without recomputing the contours.
    std::function<void()> KalkMaxMinAll;
    // The map redrawn with the basemap and its download.
    std::function<void()> Draw;
    // The commands and their tooltips after the stacks changed.
    std::function<void()> UndoRedo_Update;
};

// A new snapshot of the open project for the scope (empty outside 1 to 9); IndexT is left 0.
std::unique_ptr<tavUndo> UndoSnapshot(quint8 scope);
// What a snapshot of the scope would copy from the open project now: its contours (inner ones
// included) and their points. Nothing when recording is off. A command that must leave room for
// its undo step before it starts counts it in (the import of a drawing).
struct SnapshotSize {
    qint64 contours = 0;
    qint64 points = 0;
};
SnapshotSize SnapshotSizeOf(quint8 scope);
// The bytes such a snapshot takes while it is made: its copies, each made through its record's
// text.
qint64 SnapshotBytesOf(quint8 scope);
// Puts the snapshot's objects in place of the project's by its scope and runs the refreshes. The
// snapshot's objects are handed over, not copied. When any step fails the project's objects are
// put back as they were (the refreshes run again for them) and the error is raised again.
void UndoRestore(tavUndo& s, const Refresh& refresh);

class UndoStacks {
public:
    // Records a snapshot of the scope before an operation of the kind: nothing when recording is
    // off (blnUseUndo). Beyond the budget the oldest snapshot goes (one per recording). The redo
    // stack is emptied. Errors are raised to the caller.
    void AddUndo(quint8 scope, quint8 kind, const Refresh& refresh);
    // The same with a snapshot taken before (UndoSnapshot), which the caller may keep too.
    void Push(const std::shared_ptr<tavUndo>& s, quint8 kind, const Refresh& refresh);
    // One step back or forth; nothing when that stack is empty. Either the whole step is done or
    // the project and both stacks stay as they were (the error is raised to the caller).
    void Undo(const Refresh& refresh);
    void Redo(const Refresh& refresh);
    // Both stacks emptied (a new project, or before one is read).
    void Clear(const Refresh& refresh);

    const OrderedCollection<std::shared_ptr<tavUndo>>& collUndo() const { return collUndo_; }
    const OrderedCollection<std::shared_ptr<tavUndo>>& collRedo() const { return collRedo_; }
    qint64 lngUndoSize() const { return lngUndoSize_; }
    // "Отменить: " / "Восстановить: " and the newest snapshot's description; empty for an empty stack.
    QString UndoToolTip() const;
    QString RedoToolTip() const;

private:
    OrderedCollection<std::shared_ptr<tavUndo>> collUndo_;
    OrderedCollection<std::shared_ptr<tavUndo>> collRedo_;
    qint64 lngUndoSize_ = 0;
};

}  // namespace Undo
