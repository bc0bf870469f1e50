// Callout placement: crowded points of the drawing's contours, grouped into callouts.

#include "cad/drawings/callouts.h"

#include <algorithm>

#include "cad/drawings/drawing_contours.h"
#include "cad/tav_cad.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "geometry/step_values.h"
#include "model/polygon.h"
#include "model/zadachi_points.h"

namespace {

double DistanceFactor() { return Servis::project().bytProjectType == 1 ? 1.5 : 2.5; }

}  // namespace

// ---- tavCADvynoska

tavCADvynoska::tavCADvynoska() : f_(DistanceFactor()) {}

double tavCADvynoska::SnapDown(double value) {
    static const std::vector<double> fine = Zadachi::GetStepValuesFine();
    if (value == 0) return fine.front();
    for (auto it = fine.rbegin(); it != fine.rend(); ++it)
        if (*it < value) return *it;
    return value;
}

double tavCADvynoska::SnapUp(double value) {
    static const std::vector<double> coarse = Zadachi::GetStepValues();
    for (size_t i = 1; i < coarse.size(); ++i)
        if (coarse[i] > value) return coarse[i];
    return value;
}

void tavCADvynoska::Viewport(const cad::Viewport& viewport) {
    usableHeight_ = viewport.height - 6;
    usableWidth_ = viewport.width - 6;
}

void tavCADvynoska::TochkaCentr(const tavTochka& point, double distance) {
    centreX_ = point.X;
    centreY_ = point.Y;
    koef_ = SnapDown(distance / f_);
    frameX_ = koef_ * usableHeight_;
    frameY_ = koef_ * usableWidth_;
    KalkMinMax(false);
    minXfact = maxXfact = centreX_;
    minYfact = maxYfact = centreY_;
}

void tavCADvynoska::KalkMinMax(bool recentre) {
    if (recentre) {
        centreX_ = (minXfact + maxXfact) / 2;
        centreY_ = (minYfact + maxYfact) / 2;
    }
    minX = centreX_ - frameX_ / 2;
    maxX = centreX_ + frameX_ / 2;
    minY = centreY_ - frameY_ / 2;
    maxY = centreY_ + frameY_ / 2;
}

bool tavCADvynoska::IsInWindow(const tavTochka& p) const {
    return minX < p.X && p.X < maxX && minY < p.Y && p.Y < maxY;
}

bool tavCADvynoska::FitsFrame(const tavTochka& p) const {
    return maxXfact - frameX_ < p.X && p.X < minXfact + frameX_ && maxYfact - frameY_ < p.Y &&
           p.Y < minYfact + frameY_;
}

void tavCADvynoska::GrowExtents(const tavTochka& p) {
    if (p.X < minXfact) minXfact = p.X;
    else if (p.X > maxXfact) maxXfact = p.X;
    if (p.Y < minYfact) minYfact = p.Y;
    else if (p.Y > maxYfact) maxYfact = p.Y;
}

bool tavCADvynoska::AddPoint(const std::shared_ptr<tavTochka>& point) {
    if (!IsInWindow(*point)) return false;
    points_.Add(point);
    GrowExtents(*point);
    return true;
}

bool tavCADvynoska::AddPoint2(const std::shared_ptr<tavTochka>& point) {
    if (!FitsFrame(*point)) return false;
    points_.Add(point);
    GrowExtents(*point);
    return true;
}

void tavCADvynoska::ReKalkKoef() {
    const double need = std::max((maxXfact - minXfact) / usableHeight_, (maxYfact - minYfact) / usableWidth_);
    const double candidate = SnapUp(2 * need);
    if (candidate < koef_) koef_ = candidate;
}

std::array<double, 8> tavCADvynoska::Ramka() const { return {minY, maxX, maxY, maxX, maxY, minX, minY, minX}; }

// ---- tavCADvynoski

tavCADvynoski::tavCADvynoski() : f_(DistanceFactor()) {}

void tavCADvynoski::Koef(double value) {
    koef_ = value;
    near_ = value * f_;
    smallRadius_ = value * 0.6;
}

// The candidates stand in the order of their smallest distances, a new one after those of the
// same distance; the first position whose point lies farther than distance (or, with orEqual, not
// nearer), Count() + 1 past them all.
qsizetype tavCADvynoski::FirstFartherThan(double distance, bool orEqual) const {
    qsizetype lo = 1, hi = candidates_.Count() + 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        const double d = TempRasst(*candidates_.Item(mid));
        if (d > distance || (orEqual && d == distance)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

bool tavCADvynoski::AddCandidate(const std::shared_ptr<tavTochka>& point, double distance, qsizetype, qsizetype) {
    const double known = TempRasst(*point);
    if (known > 0) {
        if (known <= distance) return false;
        // The point stands once (also when its contour stands twice in the collection): it leaves
        // its place among those of its old distance.
        for (qsizetype j = FirstFartherThan(known, true), end = FirstFartherThan(known, false); j < end; ++j)
            if (candidates_.Item(j) == point) {
                candidates_.Remove(j);
                break;
            }
    }
    const qsizetype before = FirstFartherThan(distance, false);
    tempRasst_.insert(point.get(), distance);
    if (before <= candidates_.Count()) candidates_.AddBefore(point, before);
    else candidates_.Add(point);
    return true;
}

bool tavCADvynoski::TestPair(const std::shared_ptr<tavTochka>& a, const std::shared_ptr<tavTochka>& b, double distance,
                             qsizetype ia, qsizetype ka, qsizetype ib, qsizetype kb) {
    if (!(distance > 0 && distance < near_)) return false;
    const bool first = AddCandidate(a, distance, ia, ka);
    const bool second = AddCandidate(b, distance, ib, kb);
    return first || second;
}

void tavCADvynoski::TestPolygon(qsizetype i, bool KKR_NO) {
    const PolygonList& coll = *tavCAD::drawing().collPolygonsCherteg;
    const auto& C = coll.Item(i);
    if (KKR_NO) {
        const auto selected = tavCAD::GetSelectedContour();
        if (!selected || selected->Name != C->Name) return;
    }
    if (C->IsSmegn()) return;
    const TochkaList& pts = *C->objTochki;
    const qsizetype n = pts.Count();
    if (n == 1) {
        if (C->r < smallRadius_) {
            double north = 0;
            const auto extra = Zadachi::PolarTochka(*pts.Item(1), north, C->r);
            TestPair(pts.Item(1), extra, C->r, i, 1, i, 2);
        }
        return;
    }
    for (qsizetype k = 1; k <= n; ++k) {
        const qsizetype next = k == n ? 1 : k + 1;
        TestPair(pts.Item(k), pts.Item(next), C->Rasst(k, true), i, k, i, next);
    }
    for (qsizetype j = i + 1; j <= coll.Count(); ++j) {
        const auto& D = coll.Item(j);
        if (D->IsShema() || !C->IsCrossPre(*D)) continue;
        const TochkaList& other = *D->objTochki;
        for (qsizetype k = 1; k <= n; ++k) {
            const auto& a = pts.Item(k);
            for (qsizetype m = 1; m <= other.Count(); ++m) {
                const auto& b = other.Item(m);
                const double d = Zadachi::RasstXY(a->X, a->Y, b->X, b->Y);
                if (d > 0 && d < near_) TestPair(a, b, d, i, k, j, m);
            }
        }
    }
}

void tavCADvynoski::Start() {
    while (!candidates_.isEmpty()) {
        const auto centre = candidates_.Item(1);
        candidates_.Remove(1);
        auto callout = std::make_shared<tavCADvynoska>();
        callout->Viewport(viewport_);
        vynoski_.Add(callout);
        callout->TochkaCentr(*centre, TempRasst(*centre));
        for (qsizetype j = candidates_.Count(); j >= 1; --j)
            if (callout->AddPoint(candidates_.Item(j))) candidates_.Remove(j);
        for (qsizetype j = candidates_.Count(); j >= 1; --j)
            if (callout->AddPoint2(candidates_.Item(j))) candidates_.Remove(j);
        callout->ReKalkKoef();
    }
}
