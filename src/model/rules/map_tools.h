#pragma once
// The arithmetic of the map's construction and editing tools, over points and contours and
// without a window: the fourth corner of a parallelogram, the by-measurement candidate, the two
// solutions of a linear intersection, the travel of a side's ends when it is shifted parallel to
// itself, the working copy of the line-shift dialog for a shift, the search of the shift that
// gives a required area, and the two moves of docking (translation, turn about the target).

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "geometry/xy.h"

class tavTochka;
class tavPolygon;

namespace MapTools {

using Zadachi::XY;

// ---- Construction tools

// D of the parallelogram A B C D (the corner opposite B): C moved by the vector B->A. A = B gives
// a copy of C.
std::shared_ptr<tavTochka> ParallelogramFourth(const tavTochka& A, const tavTochka& B, const tavTochka& C);

// The by-measurement candidate from the orienting point A, the base B and the cursor P: the
// direction from B snapped to the nearest of B->A turned by 0, 90, 180 or 270 degrees (ties to
// the smaller turn), the foot of P on that ray, its distance from B.
struct DomerCandidate {
    std::shared_ptr<tavTochka> point;
    double dirr = 0;  // the snapped direction, 0 to 360
    double dist = 0;  // from B to the candidate
};
DomerCandidate CandidateTochka(const tavTochka& A, const tavTochka& B, const tavTochka& P);

// The two points at d1 from A and d2 from B: S1 left of A->B, S2 right of it (equal for touching
// circles). False when the circles do not meet, and for the cases without an answer: a distance
// of 0 or less, or A on B.
bool TwoSolutions(const tavTochka& A, const tavTochka& B, double d1, double d2, XY& S1, XY& S2);

// The crossing of the line through A in direction dA with the line through B in direction dB;
// null when the lines run (nearly) parallel or the crossing lies beyond the range of plane
// coordinates.
std::shared_ptr<tavTochka> CrossLines(const tavTochka& A, double dA, const tavTochka& B, double dB);

// ---- Line shift

// The smallest |cos| of the angle between a side and its neighbour that a shift accepts; below
// it the neighbour runs along the side and its end would travel without bound.
inline constexpr double kMinShiftCos = 1e-6;
// The refusal of such a side.
QString CollinearSideText();

// How far the ends of a side travel along their neighbour sides so that the side moves by d
// perpendicular to itself: dS the side's direction, dP from its first end to the previous point,
// dN from its second end to the next point. False (t1, t2 untouched) when a neighbour runs
// along the side.
bool SideEndTravel(double dS, double dP, double dN, double d, double& t1, double& t2);

// The three ways of the line-shift dialog.
enum class ShiftMode { Zone, Side, Point };

struct ShiftSpec {
    ShiftMode mode = ShiftMode::Side;
    qsizetype i = 0;   // the side's first point, or the shifted point (from 1)
    double dirr1 = 0;  // travel of point i
    double dirr2 = 0;  // travel of the side's second point
};

// The working copy for the shift d, always built from PolOld (never accumulating): the zone at
// distance d round it, or a copy whose side or point has moved. Raises AppError 5 with
// CollinearSideText for a side with a collinear neighbour, and 6 when a moved point would leave
// the range of plane coordinates; PolOld never changes.
std::shared_ptr<tavPolygon> ApplyShift(const tavPolygon& PolOld, const ShiftSpec& spec, double d);

// The absolute area of ApplyShift(PolOld, spec, d) over the very coordinates that contour keeps
// (the moved points are not rounded, so neither is the area: measured on rounded coordinates
// the search would stop on a contour other than the one stored), with only the moved points
// replaced, so that each round of the search costs one pass over the coordinates and no copy.
// Zone mode builds the zone and measures it as the contour measures itself.
class ShiftArea {
public:
    ShiftArea(const tavPolygon& PolOld, const ShiftSpec& spec);
    double operator()(double d) const;

private:
    const tavPolygon& old_;
    ShiftSpec spec_;
    bool tav_ = false;
    QList<double> x_, y_;  // the coordinates, index 0 = the last point
};

// The search of the shift for the required area T ends at most after these rounds: a side or a
// point moves 10 km at the first step of 1 m before the cap; a zone is built anew every round,
// so its search stops sooner.
inline constexpr int kMaxAreaSearchRounds = 10000;
inline constexpr int kMaxZoneSearchRounds = 1000;
int MaxSearchRounds(ShiftMode mode);
struct AreaSearch {
    enum Outcome {
        Equal,        // the loaded area is T exactly: shift 0
        Unchanged,    // the unshifted area rounds to T: nothing to apply
        Hit,          // a shift whose area rounds to T
        StepLimit,    // the step fell below 1e-6 m: the best shift seen
        Capped,       // kMaxAreaSearchRounds rounds without an end: the best shift seen
    };
    Outcome outcome = Equal;
    double shift = 0;
    int rounds = 0;
};
// areaAt(d): the absolute area for the shift d. A0 the loaded contour's absolute area, A the
// working copy's before the search (the unshifted area). Areas of the rounds are rounded to 2
// decimals by the rounding setting; the step starts at 1 m and reverses and halves whenever the
// area crosses T or moves away from it.
AreaSearch FindShiftForArea(const std::function<double(double)>& areaAt, double A0, double A, double T,
                            int maxRounds = kMaxAreaSearchRounds);
QString CappedSearchText(int rounds, double shift);

// ---- Docking

// A copy of source (points not shared) moved so that its point `start` lies on P.
std::shared_ptr<tavPolygon> DockTranslate(const tavPolygon& source, qsizetype start, const XY& P);
// A copy of base (whose point `start` lies on the target point T = target's point targetIndex)
// turned about T so that one of its sides at T lies along the target side at T nearer to the
// direction T->P, on the side of that target side where P lies.
std::shared_ptr<tavPolygon> DockRotate(const tavPolygon& base, qsizetype start, const tavPolygon& target,
                                       qsizetype targetIndex, const XY& P);

}  // namespace MapTools
