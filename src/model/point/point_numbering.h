#pragma once
// Numbers of characteristic points: the next free number for the commands that create points, and
// the through numbering of the document's points, in which a point that several contours share
// (the same rounded coordinates and the same new or existing state) gets one number in all of them.

#include <QString>
#include <memory>

#include "common/collection.h"
#include "model/polygon/polygon.h"

namespace Servis {

// The next whole number above counter whose text is no point name of the project (the point
// cache PolAll, the active contour PolAc and every contour); names is built on the first call
// (null) and kept by the caller for further calls. The counter holds the number given.
qint32 NextFreePointNumber(std::shared_ptr<OrderedCollection<QString>>& names, qint32& counter);

// The settings of section "Utilits" that the through numbering reads.
struct AutoNumSettings {
    // 0 new points only, 1 all points on one counter, 2 new and existing points on counters of
    // their own (any other value acts as 1).
    quint8 bytMode = 0;
    // Also number the points of ceasing parcels.
    bool blnUtrPointName = false;
    // In technical plans, share a point's number across all contours, not only sub-objects.
    bool blnConstructionPointName = false;
    static AutoNumSettings Read();
};

// The through numbering of the document's points. Unless silent it asks first ("No" changes
// nothing). Records one undo step of the contours before any name changes, then collects the
// document's contours; every failure is shown in a message box and ends it (the names changed so
// far stay changed).
void AutoNumPoints(bool silent);
// The contours whose points AutoNumPoints numbers, in numbering order (a contour may stand more
// than once), their point names already cleared by the mode. The document's contours must be
// collected.
PolygonList AutoNumPointsTargets(const AutoNumSettings& settings);
// Numbers the points of the contours that go into the document: a point without a name that is
// new (any point when bytMode is not 0) takes the next number, and the same name goes to the
// matching points of the later contours whose boxes overlap. With blnFreeNumbers the numbers are
// the project's free ones (NextFreePointNumber).
void AutoNumPointsColl(const PolygonList& contours, quint8 bytMode, bool blnConstructionPointName, bool blnProgress,
                       bool blnFreeNumbers);
// Appends the parts that count as in the document (the outer contours of a multi-contour part)
// to target through AddPolygonForAutoNum.
void AddChastiForAutoNum(const PolygonList* chasti, PolygonList& target, quint8 bytMode);
// Appends the contour and its inner contours in the document to target, clearing their point
// names by the mode (tavPolygon::TochkiNameClear).
void AddPolygonForAutoNum(const std::shared_ptr<tavPolygon>& polygon, PolygonList& target, quint8 bytMode);

}  // namespace Servis
