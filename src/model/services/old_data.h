#pragma once
// Contours with old data: a project contour paired with the contour that holds its boundary as
// the registry has it (a ceasing parcel, kind 15; in a boundary plan a removed part, 63; in a
// map-plan a removed line, 83), merged into one contour whose points carry the new coordinates
// and, beside them, the old coordinates, name, accuracy and boundary description:
//
//   paired point    a point of the working copy whose old fields come from the old point of the
//                   same printed name ("н" marks new points)
//   new-only point  a point of the working copy without a match; its old coordinates are 0
//   old-only point  a point of the old boundary alone: X and Y are 0, the old fields filled
//
// The merged contour is a new object owned by the caller. It shares its paired and new-only point
// objects with a working copy of the project contour (never with the project contour itself or
// the stored old contour, which are not changed) and shares the project contour's Chasti. Its
// PolSmegNew is the project contour, its PolSmegOld the stored old contour.

#include <memory>

#include "model/polygon/polygon.h"

namespace Servis {

// Adds to collection what a document prints for the contour's old and new boundary, and answers
// whether anything was added; hasOld receives whether old data was found. A unified land use with
// entries is added as it is. A multi-contour contour is merged member by member. Ceasing contours
// of the same multi-contour parcel that no member took are added as empty copies of the contour
// whose PolSmegOld is the ceasing contour. Outside complex works a contour refined with
// approximate boundaries is added as it is when nothing else was. skipOldInner: holes of the old
// contour that lost their counterpart are not folded into the merged points.
bool CollectChangedPolygons(const std::shared_ptr<tavPolygon>& contour, PolygonList& collection, bool skipOldInner,
                            bool& hasOld);

// One contour and its inner contours: the merged contour (with the contour's Chasti); for a
// multi-contour contour without old data, an empty copy paired with a ceasing contour of the same
// main designation, which matched receives; then the merged inner contours, each named like the
// contour (unless it is refined with approximate boundaries and mergeApproximal is false) and
// hung under the merged contour.
bool AddPolygonWithOldData(const std::shared_ptr<tavPolygon>& contour, PolygonList& collection, bool skipOldInner,
                           bool& hasOld, std::shared_ptr<tavPolygon>& matched, bool mergeApproximal);

// The merged contour of the contour and its old contour; null when it has none. In a plan
// document a contour refined with approximate boundaries comes back as its plain working copy
// unless mergeApproximal is set.
std::shared_ptr<tavPolygon> PolygonWithOldData(const std::shared_ptr<tavPolygon>& contour, bool skipOldInner,
                                               bool mergeApproximal);

}  // namespace Servis
