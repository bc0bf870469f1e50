#pragma once
// How the project's contours relate to each other, derived from project().collPolygons: the
// collections by role, the holes and parts of parcels and parts, every contour's candidate
// parents and chosen parent, the multi-contour groups, the label anchors and the drawing order
// (largest area first, so that small contours are drawn over large ones and hit first).
//
// Every change to the contours is followed by PolygonsSort or PolygonsSortLite before the map is
// drawn again: arrDrawOrder holds positions in collPolygons.

#include <QList>
#include <QtGlobal>

namespace Servis {

// Rebuilds the role collections, the links, the groups, the label anchors and the drawing order;
// with ReKalkMaxMin every contour's caches are recomputed first. The run always completes: two
// contours of one role under one name (two inner contours, ceasing parcels, unified land uses,
// schemes, or two holes of one parcel) are all classified and linked, the later ones without a
// key, and the clash is reported once in one message box naming them. An empty project leaves
// the drawing order and the groups as they were.
void PolygonsSort(bool ReKalkMaxMin = false);
// The same for a command that takes its own change back when the order cannot be built: an error
// of the run (memory run out) reaches the caller instead of being shown, the collections then
// part rebuilt until the order is built again.
void PolygonsSortRaising(bool ReKalkMaxMin = false);
// Recomputes only the drawing order, by net area.
void PolygonsSortLite();

// The outline level of the contour list's row (0-based; row r shows collPolygons item r + 1)
// given the level already given to the row above: in technical-plan and complex-works projects
// the contour's TreeLevel, a level 2 lowered to 1 (and stored so) unless the contour is a
// sub-object under a sub-object row of level 1 or more; -1 (a plain row) in other projects.
qint32 KonturTreeLevel(qsizetype row, qint32 levelAbove);
// The levels of every row, from the top.
QList<qint32> KonturTreeLevels();

}  // namespace Servis
