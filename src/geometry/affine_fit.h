#pragma once
// Least-squares affine transformation that carries points' old coordinates onto their current ones:
//   Y = a0 * Yold + a1 * Xold + a2,   X = b0 * Yold + b1 * Xold + b2.

#include <vector>

namespace Zadachi {

// One point of the fit: its coordinates in the source system (old) and in the target system.
struct OldNewXY {
    double Xold = 0;
    double Yold = 0;
    double X = 0;
    double Y = 0;
};

// The six parameters of a plane affine transformation.
struct AffineParams {
    double a0 = 0, a1 = 0, a2 = 0;
    double b0 = 0, b1 = 0, b2 = 0;
};

// Fits the parameters to all points with equal weight and writes them into Params.
// mp receives the mean square error of a point when there are more than three points and keeps
// its value otherwise; either way it is rounded to Digits by the rounding setting.
// When the old coordinates cannot carry a fit (no points, fewer than three, or all on one line)
// an AppError 11 is raised and neither Params nor mp is changed.
void CalcAffinByOldNew(const std::vector<OldNewXY>& Points, double& mp, int Digits, AffineParams& Params);
AffineParams CalcAffinByOldNew(const std::vector<OldNewXY>& Points, double& mp, int Digits);

}  // namespace Zadachi
