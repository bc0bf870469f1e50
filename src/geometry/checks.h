#pragma once
// Guards of the geometry routines: a value without a finite result is reported to the caller
// as an AppError instead of travelling on as NaN or infinity.

#include <cmath>

#include "common/error.h"

namespace Zadachi::detail {

// Raises 6 ("Переполнение") for an infinite value and 5 for NaN; answers the value otherwise.
inline double Finite(double value) {
    if (std::isnan(value)) Servis::Raise(Err::InvalidCall);
    if (std::isinf(value)) Servis::Raise(Err::Overflow);
    return value;
}

}  // namespace Zadachi::detail
