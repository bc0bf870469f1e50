#include "geometry/arc_segments.h"

#include <algorithm>
#include <cmath>

#include "common/state.h"
#include "geometry/numeric.h"
#include "geometry/plane_geodesy.h"

namespace Zadachi {

qint32 ArcSegmentCount(double Radius, qint32 MaxSegments) {
    const double s = std::max(Servis::settings().dblSKPuch / 2, 0.01);
    double b = 0;
    // Below s / 2 the sine 1 - s / r reaches -1 and has no angle: the fewest chords serve.
    if (Radius > s / 2) b = 360 / (180 - 2 * RadToDeg(ArcSin(1 - s / Radius)));
    if (b < 16) b = 16;
    if (b > MaxSegments) b = MaxSegments;
    return static_cast<qint32>(std::nearbyint(b));
}

}  // namespace Zadachi
