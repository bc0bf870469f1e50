// The arithmetic of the map's construction and editing tools (see map_tools.h).

#include "model/rules/map_tools.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/spatial/buffer_zone.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"

namespace MapTools {

namespace {

XY Xy(const tavTochka& p) { return XY{p.X, p.Y}; }

// The cosines of the angles between the side and its neighbours whose ends travel.
void SideCosines(double dS, double dP, double dN, double& cos1, double& cos2) {
    cos1 = std::cos(Zadachi::DegToRad(Zadachi::Ugol360(std::fabs(dP + 180 - (dS - 90)))));
    cos2 = std::cos(Zadachi::DegToRad(Zadachi::Ugol360(dS + 90 - dN)));
}

// The new places of the moved points for the shift d (side mode: i and j; point mode: i), from
// the loaded contour's points.
void MovedPoints(const tavPolygon& old, const ShiftSpec& s, double d, qsizetype& j, XY& pi, XY& pj) {
    const auto& pts = *old.objTochki;
    if (s.i < 1 || s.i > pts.Count()) Servis::Raise(Err::OutOfRange);
    double dirr1 = s.dirr1, dirr2 = s.dirr2;
    const tavTochka& Pi = *pts.Item(s.i);
    if (s.mode == ShiftMode::Point) {
        j = 0;
        pi = Zadachi::PolarTochka(Xy(Pi), dirr1, d);
    } else {
        j = old.TochkaNextI(s.i);
        const double a = old.Dirr(s.i, true), c = old.Dirr(s.i, false), f = old.Dirr(j, true);
        double t1 = 0, t2 = 0;
        if (!SideEndTravel(a, c, f, d, t1, t2)) Servis::Raise(Err::InvalidCall, CollinearSideText());
        pj = Zadachi::PolarTochka(Xy(*pts.Item(j)), dirr2, t2);
        pi = Zadachi::PolarTochka(Xy(Pi), dirr1, t1);
    }
    const auto checked = [](const XY& p, const tavTochka& at) {
        tavTochka::CheckedCoordinate(p.X, at.Name());
        tavTochka::CheckedCoordinate(p.Y, at.Name());
    };
    checked(pi, Pi);
    if (j > 0) checked(pj, *pts.Item(j));
}

}  // namespace

std::shared_ptr<tavTochka> ParallelogramFourth(const tavTochka& A, const tavTochka& B, const tavTochka& C) {
    const double a = Zadachi::RasstDirr(A, B, true);
    const double dBA = Zadachi::RasstDirr(B, A, false), dBC = Zadachi::RasstDirr(B, C, false);
    double dirr = Zadachi::Ugol360(dBC + Zadachi::Ugol360(dBA - dBC));
    return Zadachi::PolarTochka(C, dirr, a);
}

DomerCandidate CandidateTochka(const tavTochka& A, const tavTochka& B, const tavTochka& P) {
    const double dBA = Zadachi::RasstDirr(B, A, false), dBP = Zadachi::RasstDirr(B, P, false);
    double best = 360, kept = dBA;
    for (int k = 0; k < 4; ++k) {
        const double d = dBA + 90.0 * k;
        double diff = Zadachi::Ugol360(d - dBP);
        if (diff > 180) diff = 360 - diff;
        if (diff < best) {
            best = diff;
            kept = d;
        }
    }
    DomerCandidate c;
    c.dirr = Zadachi::Ugol360(kept);
    const auto foot = Zadachi::ProekciyaDirr(P, B, c.dirr);
    c.dist = Zadachi::RasstDirr(B, *foot, true);
    double dirr = c.dirr;
    c.point = Zadachi::PolarTochka(B, dirr, c.dist);
    return c;
}

bool TwoSolutions(const tavTochka& A, const tavTochka& B, double d1, double d2, XY& S1, XY& S2) {
    const double c = Zadachi::RasstDirr(A, B, true);
    if (!(d1 > 0) || !(d2 > 0) || !(c > 0)) return false;
    const double dAB = Zadachi::RasstDirr(A, B, false);
    double f = (d1 / c + c / d1 - (d2 / d1) * (d2 / c)) / 2;
    if (!std::isfinite(f) || 1 - f * f < 0) return false;
    f = std::clamp(f, -1.0, 1.0);
    const double h = Zadachi::RadToDeg(std::acos(f));
    double left = dAB - h, right = dAB + h;
    S1 = Zadachi::PolarTochka(Xy(A), left, d1);
    S2 = Zadachi::PolarTochka(Xy(A), right, d1);
    return true;
}

std::shared_ptr<tavTochka> CrossLines(const tavTochka& A, double dA, const tavTochka& B, double dB) {
    // With the program's 15-digit pi, opposite directions are never exactly parallel in the
    // crossing's formula: their crossing would lie some 1e16 m away.
    if (!(std::fabs(std::sin(Zadachi::DegToRad(dA - dB))) >= kMinShiftCos)) return nullptr;
    auto p = Zadachi::PeresechenieDirr(A, B, dA, dB);
    if (!p || !(std::fabs(p->X) <= tavTochka::kMaxCoordinate) || !(std::fabs(p->Y) <= tavTochka::kMaxCoordinate))
        return nullptr;
    return p;
}

QString CollinearSideText() {
    return QStringLiteral("Соседняя сторона лежит на одной прямой со сдвигаемой линией: сдвинуть линию нельзя");
}

bool SideEndTravel(double dS, double dP, double dN, double d, double& t1, double& t2) {
    double cos1 = 0, cos2 = 0;
    SideCosines(dS, dP, dN, cos1, cos2);
    if (!(std::fabs(cos1) >= kMinShiftCos) || !(std::fabs(cos2) >= kMinShiftCos)) return false;
    t1 = d / std::fabs(cos1);
    t2 = d / std::fabs(cos2);
    return true;
}

std::shared_ptr<tavPolygon> ApplyShift(const tavPolygon& PolOld, const ShiftSpec& spec, double d) {
    if (spec.mode == ShiftMode::Zone) return Zadachi::BufferZone(PolOld, d, false, false, false);
    qsizetype j = 0;
    XY pi{}, pj{};
    MovedPoints(PolOld, spec, d, j, pi, pj);
    auto copy = PolOld.Clone(false, false, false);
    if (j > 0) {
        const auto& q = copy->objTochki->Item(j);
        q->X = pj.X;
        q->Y = pj.Y;
    }
    const auto& p = copy->objTochki->Item(spec.i);
    p->X = pi.X;
    p->Y = pi.Y;
    return copy;
}

ShiftArea::ShiftArea(const tavPolygon& PolOld, const ShiftSpec& spec) : old_(PolOld), spec_(spec) {
    if (spec.mode == ShiftMode::Zone) return;
    auto copy = PolOld.Clone(false, false, false);
    const qsizetype n = copy->objTochki->Count();
    tav_ = copy->IsTav() && n > 2;
    if (!tav_) return;
    x_.resize(n + 1);
    y_.resize(n + 1);
    for (qsizetype k = 1; k <= n; ++k) {
        const auto& p = copy->objTochki->Item(k);
        x_[k] = p->X;
        y_[k] = p->Y;
    }
    x_[0] = x_[n];
    y_[0] = y_[n];
}

double ShiftArea::operator()(double d) const {
    if (spec_.mode == ShiftMode::Zone) {
        auto zone = Zadachi::BufferZone(old_, d, false, false, false);
        zone->KalkMaxMin(false);
        return zone->TAVrealAbs();
    }
    if (!tav_) return 0;
    qsizetype j = 0;
    XY pi{}, pj{};
    MovedPoints(old_, spec_, d, j, pi, pj);
    const qsizetype n = x_.size() - 1;
    // The sum in the order of the contour's own area, over the coordinates OK stores.
    const auto at = [&](qsizetype k, bool wantX) {
        if (k == 0) k = n;
        if (k == spec_.i) return wantX ? pi.X : pi.Y;
        if (j > 0 && k == j) return wantX ? pj.X : pj.Y;
        return wantX ? x_[k] : y_[k];
    };
    double a = 0;
    for (qsizetype k = 1; k < n; ++k) a += at(k, false) * (at(k - 1, true) - at(k + 1, true));
    a += at(n, false) * (at(n - 1, true) - at(1, true));
    return std::fabs(a / 2);
}

AreaSearch FindShiftForArea(const std::function<double(double)>& areaAt, double A0, double A, double T, int maxRounds) {
    const auto compare = [T](double a) { return a < T ? 1 : (a > T ? 2 : 0); };
    AreaSearch r;
    int s0 = compare(A0);
    if (s0 == 0) return r;
    double step = 1, d = 1, best = std::fabs(A0 - T), dBest = 0, prevA = A0;
    const double unshifted = Servis::RoundBySetting(A, 2);
    if (!(unshifted < T) && !(unshifted > T)) {
        r.outcome = AreaSearch::Unchanged;
        return r;
    }
    for (;;) {
        if (r.rounds >= maxRounds) {
            r.outcome = AreaSearch::Capped;
            r.shift = dBest;
            return r;
        }
        ++r.rounds;
        const double a = Servis::RoundBySetting(areaAt(d), 2);
        const int s = compare(a);
        if (s == 0) {
            r.outcome = AreaSearch::Hit;
            r.shift = d;
            return r;
        }
        if (s == s0) {
            if ((s0 == 1 && a < prevA) || (s0 == 2 && a > prevA)) step = step / -2;
        } else {
            s0 = s;
            step = step / -2;
        }
        if (std::fabs(a - T) < best) {
            best = std::fabs(a - T);
            dBest = d;
        }
        d += step;
        if (std::fabs(step) < 0.000001) {
            r.outcome = AreaSearch::StepLimit;
            r.shift = dBest;
            return r;
        }
        prevA = a;
    }
}

int MaxSearchRounds(ShiftMode mode) { return mode == ShiftMode::Zone ? kMaxZoneSearchRounds : kMaxAreaSearchRounds; }

QString CappedSearchText(int rounds, double shift) {
    return QStringLiteral("Площадь не удалось подобрать за ") + QString::number(rounds) +
           QStringLiteral(" шагов. Применен лучший найденный сдвиг: ") + Servis::NumText(Servis::RoundBySetting(shift, 3)) +
           QStringLiteral(" м.");
}

std::shared_ptr<tavPolygon> DockTranslate(const tavPolygon& source, qsizetype start, const XY& P) {
    const tavTochka& S = *source.objTochki->Item(start);
    const double dX = P.X - S.X, dY = P.Y - S.Y;
    auto preview = source.Clone(false, false, false);
    for (const auto& p : *preview->objTochki) {
        p->X += dX;
        p->Y += dY;
    }
    preview->KalkMaxMin(true);
    return preview;
}

std::shared_ptr<tavPolygon> DockRotate(const tavPolygon& base, qsizetype start, const tavPolygon& target,
                                       qsizetype targetIndex, const XY& P) {
    const tavTochka& T = *target.objTochki->Item(targetIndex);
    const XY t = Xy(T);
    const double C = Zadachi::RasstDirr(t, P, false);
    const double L = target.NextOrPrevLineCur(C, targetIndex);
    const double delta = Zadachi::Ugol360(C - L);
    auto preview = base.Clone(false, false, false);
    preview->KalkMaxMin(true);
    const double A = preview->TAVreal();
    const double D1 = base.Dirr(start, !(A > 0)), D2 = base.Dirr(start, A > 0);
    const double D = delta > 180 ? D1 : D2;
    const double R = L - D;
    const auto& src = *base.objTochki;
    for (qsizetype i = 1; i <= src.Count(); ++i) {
        if (i == start) continue;
        const XY b = Xy(*src.Item(i));
        double a = Zadachi::RasstDirr(t, b, false) + R;
        const double s = Zadachi::RasstDirr(t, b, true);
        const XY moved = Zadachi::PolarTochka(t, a, s);
        const auto& q = preview->objTochki->Item(i);
        q->X = moved.X;
        q->Y = moved.Y;
    }
    preview->KalkMaxMin(true);
    return preview;
}

}  // namespace MapTools
