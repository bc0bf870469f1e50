#pragma once
// The import of a drawing's entities as contours: polylines become area or line contours, lines
// two-point lines, points and circle centres point contours. The window "Настройки импорта из CAD"
// sets the options and shows the outcome; this is the loop itself.
//
// What a caller may rely on:
// - The entities are those of the drawing's active layout (dxf::EntityWalk), in file order, read
//   one at a time into the contours. A point's X (northing) is the drawing's y, its Y (easting) the drawing's x; entities in
//   object coordinates (LWPOLYLINE, 2D POLYLINE, CIRCLE) take the easting times their normal's Z,
//   so one drawn with extrusion (0, 0, -1) has its easting negated; LINE, POINT and 3D POLYLINE are
//   world coordinates and are taken as they are.
// - A drawing whose contours and points, with the project's order built anew at the end, would
//   take more memory than the process can still take (the machine's available memory and the
//   process's own limits, less a margin for the program beside it) is refused before anything is
//   made: AppError naming the drawing, the counts and both sizes. While it runs the import looks
//   again every few hundred entities and stops with error 7 while memory is still left.
// - Names are whole numbers from the project's next free point number on.
// - An entity with a coordinate that is no finite number within the program's range is skipped
//   and named in the status; nothing of it is added.
// - Into the project (Index 0) one undo step comes before the first contour; each contour is named
//   free and added under its name, and `Added` tells the list panel. Collecting (Index 1) only
//   fills polygonsImport. An error that ends the import midway (memory run out included, in the
//   project's order at the end too) takes the contours it added out again, from the project or
//   polygonsImport, puts the project's order back, and reaches the caller: the import never ends
//   as a success then. The stop flag keeps what was read.
// - Window events run at most every 50 ms through Servis::DoEvents; the stop flag
//   (Servis::startup().blnStop) is read before every entity.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "model/polygon/polygon.h"
#include "platform/memory_room.h"

namespace dxf {
class Document;
class EntityWalk;
}

namespace cad {

struct ImportOptions {
    quint8 Index = 0;          // 0 into the project, 1 collect only
    qint32 AreaKind = 5;       // the kind of closed polylines
    bool PointSep = false;     // one contour per point or circle
    bool Okrugl = false;       // round the coordinates
    bool TochkiN_E = false;    // points clockwise
};

struct ImportOutcome {
    bool Result = false;       // contours were added, or the import was stopped
    bool Stopped = false;
    qsizetype Added = 0;
    QString Status;            // the status line's text
};

class CadImport {
public:
    // What stays free beside an import: the drawing read, the window and its redraw.
    static constexpr qint64 kMarginBytes = platform::kMemoryMarginBytes;

    ImportOptions options;
    // What the import may add: -1 for what the process can still take (platform::MemoryLeft, less
    // a margin for the program beside it), looked at again while the import runs; a figure of its
    // own otherwise (tests).
    qint64 maxBytes = -1;
    // Receives every contour in collect-only mode.
    PolygonList* polygonsImport = nullptr;
    // Called for every contour added to the project (the contour list panel's row).
    std::function<void(const std::shared_ptr<tavPolygon>&)> Added;

    // The import of the drawing's entities; N names the drawing in the status texts.
    ImportOutcome Run(const dxf::Document& doc, const QString& N);
    // What importing the drawing into the open project would take: its contours and points, and
    // (into the project only) the project's order built anew for them and the contours it holds,
    // and the undo step, a copy of the contours it holds.
    qint64 Need(const dxf::Document& doc) const;

    // Finishes one contour and stores it: rounding, clockwise order, bounds and area, then the
    // project (named free, Counter as PrepareNewPolygon takes it) or polygonsImport.
    void AddImported(const std::shared_ptr<tavPolygon>& K, qint32 Counter = 1);

private:
    // The entity loop; what it passed over kept for the status.
    void RunEntities(dxf::EntityWalk& entities, ImportOutcome& out);
    // The status, the project's order and the drawing once every entity was read.
    void FinishRun(ImportOutcome& out, const QString& N);
    // What the import may add now (maxBytes, or what the process can still take less the
    // margin); -1 when that cannot be told.
    qint64 Room() const;
    // What the undo step recorded before the first contour takes (into the project only).
    qint64 UndoBytes(qsizetype entities) const;
    qint64 Need(const dxf::EntityWalk& entities) const;
    qint64 SortBytes(qsizetype entities) const;
    qint64 sortBytes_ = 0;  // what the project's order will take once the contours are in
    qsizetype skippedCount_ = 0;
    QStringList skipped_;
};

}  // namespace cad
