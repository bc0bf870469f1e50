#include "geometry/tolerance.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/checks.h"

namespace Zadachi {

double DopuskFormula(double Mt, double P, double k, int Digits) {
    const auto& s = Servis::settings();
    double dP = 0;
    if (s.bytSKPtav == 0) {
        dP = Servis::RoundBySetting(detail::Finite(3.5 * Mt * std::sqrt(std::fabs(P))), Digits);
    } else if (s.bytSKPtav == 1) {
        if (!(k > 0)) Servis::Raise(Err::DivisionByZero);
        const double f = std::sqrt((k * k + 1) / (2 * k));
        dP = Servis::RoundBySetting(detail::Finite(2 * Mt * std::sqrt(std::fabs(P)) * f), Digits);
    }
    if (dP == 0 && s.blnOkruglTAV_SKP) dP = 1;
    return dP;
}

}  // namespace Zadachi
