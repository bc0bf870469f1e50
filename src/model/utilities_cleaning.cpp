// The removals and the parts for redistribution of the contour utilities.

#include "model/utilities.h"

namespace Utilits {

qint32 DeleteDouble(bool, PolygonList*, bool, UtilitsSink&) { return 0; }
void DeleteLittle(bool, const UtilitsOptions&, UtilitsSink&) {}
void DeleteFar(bool, UtilitsSink&) {}
void ChastiProtocol(UtilitsSink&) {}

}  // namespace Utilits
