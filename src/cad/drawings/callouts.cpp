// Callout placement: crowded points of the drawing's contours, grouped into callouts.

#include "cad/drawings/callouts.h"

#include <algorithm>

#include "cad/drawings/drawing_contours.h"
#include "cad/tav_cad.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "geometry/step_values.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"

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
    sheetHeight_ = viewport.height;
    sheetWidth_ = viewport.width;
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
    // From here on the frame is what the callout's sheet shows: its viewport at the final factor.
    frameX_ = koef_ * sheetHeight_;
    frameY_ = koef_ * sheetWidth_;
    KalkMinMax(false);
}

std::array<double, 8> tavCADvynoska::Ramka() const { return {minY, maxX, maxY, maxX, maxY, minX, minY, minX}; }

// ---- tavCADvynoski

tavCADvynoski::tavCADvynoski() : f_(DistanceFactor()) {}

void tavCADvynoski::Koef(double value) {
    koef_ = value;
    near_ = value * f_;
    smallRadius_ = value * 0.6;
}

// The candidates stand in the order of their smallest distances, a point after those of the same
// distance that were added before it. A point added (again) waits, unordered, until the
// candidates are read: sorting the waiting ones once and merging them with those already in
// order gives the order that placing each at once would have given, without moving the list
// for every point.
bool tavCADvynoski::AddCandidate(const std::shared_ptr<tavTochka>& point, double distance, qsizetype, qsizetype) {
    Found& f = found_[point.get()];
    if (f.distance > 0) {
        if (f.distance <= distance) return false;
        // The point stands once (also when its contour stands twice in the collection): it leaves
        // its place among those of its old distance.
        if (f.waiting < 0) reentered_ = true;
    }
    f.distance = distance;
    f.waiting = qsizetype(waiting_.size());
    waiting_.push_back({distance, point});
    return true;
}

void tavCADvynoski::Order() const {
    if (waiting_.empty()) return;
    // A point's last entry is its own; an earlier one it left stays behind.
    std::vector<Waiting> added;
    added.reserve(waiting_.size());
    for (qsizetype i = 0; i < qsizetype(waiting_.size()); ++i) {
        Found& f = found_[waiting_[size_t(i)].point.get()];
        if (f.waiting == i) added.push_back(std::move(waiting_[size_t(i)]));
    }
    waiting_.clear();
    std::stable_sort(added.begin(), added.end(),
                     [](const Waiting& a, const Waiting& b) { return a.distance < b.distance; });
    TochkaList merged;
    merged.Reserve(candidates_.Count() + qsizetype(added.size()));
    auto next = added.begin();
    for (const auto& p : candidates_) {
        const Found& f = found_[p.get()];
        if (reentered_ && f.waiting >= 0) continue;  // it stands at its new distance
        for (; next != added.end() && next->distance < f.distance; ++next) merged.Add(next->point);
        merged.Add(p);
    }
    for (; next != added.end(); ++next) merged.Add(next->point);
    for (const Waiting& w : added) found_[w.point.get()].waiting = -1;
    candidates_ = std::move(merged);
    reentered_ = false;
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
    const QList<std::shared_ptr<tavPolygon>>& later = coll.values();
    const QList<std::shared_ptr<tavTochka>>& own = pts.values();
    // The box pretest of IsCrossPre, with this contour's box held once.
    const double minX = C->minX, maxX = C->maxX, minY = C->minY, maxY = C->maxY;
    for (qsizetype j = i + 1; j <= later.size(); ++j) {
        const tavPolygon& D = *later[j - 1];
        if (D.minX > maxX || D.maxX < minX || D.minY > maxY || D.maxY < minY || D.IsShema()) continue;
        const QList<std::shared_ptr<tavTochka>>& other = D.objTochki->values();
        for (qsizetype k = 1; k <= n; ++k) {
            const auto& a = own[k - 1];
            const double x = a->X, y = a->Y;
            for (qsizetype m = 1; m <= other.size(); ++m) {
                const auto& b = other[m - 1];
                const double d = Zadachi::RasstXY(x, y, b->X, b->Y);
                if (d > 0 && d < near_) TestPair(a, b, d, i, k, j, m);
            }
        }
    }
}

void tavCADvynoski::Start() {
    Order();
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
