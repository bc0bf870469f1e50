#pragma once
// Small contour tests the measures and tolerances share.

#include "app/common/text.h"
#include "model/polygon.h"

namespace model_detail {

// The name has the multi-contour form: it ends in a number in parentheses.
inline bool HasNameMK(const tavPolygon& p) { return Servis::HasContourNumber(p.Name); }

// An entry of a unified land use: a parcel whose parcel kind is 3 ("Обособленный участок") or
// 4 ("Условный участок").
inline bool IsEntryOfEZ(const tavPolygon& p) { return p.IsUch(false) && (p.KodUch == 3 || p.KodUch == 4); }

}  // namespace model_detail
