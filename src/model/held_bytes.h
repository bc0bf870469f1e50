#pragma once
// What the project's objects take in memory, for the reads that count what they will hold before
// they start (platform/memory_room.h). Measured in a release build, with what the project's lists
// and the objects' caches add: a drawing of 274,000 two-point lines held 3.34 KB a line.

#include <QString>
#include <QtGlobal>

namespace Servis {

// A contour: an object of some 120 fields, whatever its points.
inline constexpr qint64 kContourHeldBytes = 2800;
// A point of a contour or of the point pool.
inline constexpr qint64 kPointHeldBytes = 300;
// What the project's order takes anew for each of its contours (the lists of outer and inner
// contours, the areas and the drawing order).
inline constexpr qint64 kContourOrderBytes = 400;
// The text of a point in a contour's record: a copy of a contour (an undo step) is made through
// it, and it is held beside the copy while that is read back.
inline constexpr qint64 kPointRecordBytes = 120;

// An import that memory ran short in before it was done: it takes back what it added.
inline const QString kImportMemoryShort = QStringLiteral("Недостаточно памяти: импорт прерван, проект оставлен как был");

}  // namespace Servis
