#pragma once
// Perpendiculars, points on segments and the crossing of lines and segments.
// Parallel lines are answered by the results (no point, false), never as errors.
// Where a result is the source point itself (a step of exactly 0 from it), sourceCopy, when
// given, is set so that a caller holding point objects can hand out a copy of the source.

#include <optional>

#include "geometry/xy.h"

namespace Zadachi {

// Foot of the perpendicular from Tochka on the line A-B (a line with A equal to B runs east-west).
XY Proekciya(const XY& Tochka, const XY& TochkaA, const XY& TochkaB, bool* sourceCopy = nullptr);
// Foot of the perpendicular from Tochka on the line through A with direction Dirr.
XY ProekciyaDirr(const XY& Tochka, const XY& TochkaA, double Dirr, bool* sourceCopy = nullptr);
// Distance of Tochka from the line A-B.
double RasstDoPryamoy(const XY& Tochka, const XY& TochkaA, const XY& TochkaB);
// Whether Tochka lies within MaxRasst of the line A-B with its foot inside the segment up to Dopusk.
bool IsTochkaNaOtrezke(const XY& Tochka, const XY& TochkaA, const XY& TochkaB, double MaxRasst, double Dopusk);
XY SeredinaOtrezka(const XY& TochkaA, const XY& TochkaB, bool* sourceCopy = nullptr);

// Intersection of the line through Tochka1 with direction Dirr1 and the line through Tochka2
// with direction Dirr2; none for parallel lines. Dirr2 comes back normalised (unless the
// intersection is Tochka2 itself; sourceCopy then names Tochka2).
std::optional<XY> PeresechenieDirr(const XY& Tochka1, const XY& Tochka2, double Dirr1, double& Dirr2,
                                   bool* sourceCopy = nullptr);

// Whether segment A1-A2 crosses segment B1-B2 at least 0.0001 m inside both. Tochka receives the
// crossing point of the two lines once the boxes overlap (none for parallel lines); blnSame is set
// for two segments with both ends in common. With blnRasst, Rasst receives how far the end
// nearest to the crossing reaches past the other segment's line, rounded to Digits.
bool PeresechenieOtrezkov(const XY& A1, const XY& A2, const XY& B1, const XY& B2, std::optional<XY>& Tochka,
                          bool& blnSame, bool blnRasst, double& Rasst, int Digits);

// Parametric crossing strictly inside both segments; segments with a common end never cross.
// Tochka (created when none) receives A1 + t (A2 - A1) once the boxes overlap.
bool PeresechenieOtrezkovT(const XY& A1, const XY& A2, const XY& B1, const XY& B2, std::optional<XY>& Tochka);

// Crossing of two segments given by coordinates, ends included. X, Y receive the crossing of the
// two lines whenever they are not parallel.
bool PeresechenieXY(double XA1, double YA1, double XA2, double YA2, double XB1, double YB1, double XB2,
                    double YB2, double& X, double& Y);

}  // namespace Zadachi
