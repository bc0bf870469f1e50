// The designation of parts by the contour utilities.

#include "model/utilities.h"

namespace Utilits {

void AutoNumChasti(UtilitsSink&) {}

}  // namespace Utilits
