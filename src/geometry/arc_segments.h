#pragma once
// The number of chords that approximate a full circle within the survey accuracy.

#include <QtGlobal>

namespace Zadachi {

// Chords per full circle of radius Radius: 360 over the angle of a chord whose sagitta is
// s = max(dblSKPuch / 2, 0.01) m, at least 16 and at most MaxSegments, rounded halves to even.
// A radius of 0 or less, and one so small that no chord angle exists (up to s / 2), give 16
// before the cap.
qint32 ArcSegmentCount(double Radius, qint32 MaxSegments);

}  // namespace Zadachi
