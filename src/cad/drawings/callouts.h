#pragma once
// Callout sheets: where boundary points lie so close that their labels would collide at the
// drawing's scale, the drawing gets callouts, each a small area shown at a larger scale on a
// sheet of its own with a frame on the main drawing. tavCADvynoski finds the crowded points of
// the drawing's contours and groups them; tavCADvynoska is one callout.
//
// What a caller may rely on:
// - The distance factor f, in millimetres of paper, is 1.5 in technical plans and 2.5 in every
//   other project type, fixed when the object is made. Near distance Koef × f, small radius
//   Koef × 0.6 (ground metres).
// - A candidate is a point closer than the near distance (never 0) to its neighbour on the contour
//   or to a point of a later contour whose box overlaps (not schemes); its smallest distance is
//   kept by the placement (TempRasst; the model's points are not written, so nothing is left for
//   the next drawing to clear), and the candidates stand in ascending order of it. Each point
//   stands once.
// - Start turns every candidate into callouts; each round removes at least its centre.
// - Points are gathered within the viewport's size less 6 mm at the first factor; once ReKalkKoef
//   has settled the factor, the window is the callout sheet's viewport at that factor (its full
//   height and width), so that the frame marks what the callout sheet shows.
// - Ramka is the window in CAD coordinates (x east, y north): (minY, maxX), (maxY, maxX),
//   (maxY, minX), (minY, minX).

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
#include "common/collection.h"
#include "model/point/point.h"

class tavCADvynoska {
public:
    tavCADvynoska();

    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double minXfact = 0, minYfact = 0, maxXfact = 0, maxYfact = 0;

    bool AddPoint(const std::shared_ptr<tavTochka>& point);
    bool AddPoint2(const std::shared_ptr<tavTochka>& point);
    // distance: the point's smallest neighbour distance.
    void TochkaCentr(const tavTochka& point, double distance);
    // The callout sheet's drawing viewport: its paper width and height.
    void Viewport(const cad::Viewport& viewport);
    double Koef() const { return koef_; }
    void ReKalkKoef();
    void KalkMinMax(bool recentre);
    std::array<double, 8> Ramka() const;
    const TochkaList& Points() const { return points_; }

    // The scale factor snapped down to the fine steps, up to the coarse steps (from the second).
    static double SnapDown(double value);
    static double SnapUp(double value);

private:
    TochkaList points_;
    double centreX_ = 0, centreY_ = 0;
    double koef_ = 0;
    double usableHeight_ = 0, usableWidth_ = 0;
    double sheetHeight_ = 0, sheetWidth_ = 0;
    double frameX_ = 0, frameY_ = 0;
    double f_ = 2.5;

    bool IsInWindow(const tavTochka& p) const;
    bool FitsFrame(const tavTochka& p) const;
    void GrowExtents(const tavTochka& p);
};

class tavCADvynoski {
public:
    tavCADvynoski();

    void Koef(double value);
    void Viewport(const cad::Viewport& viewport) { viewport_ = viewport; }
    // Contour i (1-based) of the drawing collection (tavCAD::drawing()); with KKR_NO only the
    // contour selected in the contour list is tested.
    void TestPolygon(qsizetype i, bool KKR_NO);
    bool IsTochki() const { return !candidates_.isEmpty() || !waiting_.empty(); }
    bool IsVynoski() const { return !vynoski_.isEmpty(); }
    OrderedCollection<std::shared_ptr<tavCADvynoska>>& Vynoski() { return vynoski_; }
    void Start();

    // The steps of the tests: a pair closer than the near distance makes both points candidates.
    bool TestPair(const std::shared_ptr<tavTochka>& a, const std::shared_ptr<tavTochka>& b, double distance,
                  qsizetype ia, qsizetype ka, qsizetype ib, qsizetype kb);
    bool AddCandidate(const std::shared_ptr<tavTochka>& point, double distance, qsizetype i, qsizetype k);
    const TochkaList& Candidates() const {
        Order();
        return candidates_;
    }
    // The point's smallest neighbour distance found so far; 0 for a point that is no candidate.
    double TempRasst(const tavTochka& point) const {
        const auto it = found_.constFind(&point);
        return it == found_.constEnd() ? 0 : it->distance;
    }
    double NearDistance() const { return near_; }

private:
    // A point's smallest distance, and where its entry waits among the unordered ones (-1: none).
    struct Found {
        double distance = 0;
        qsizetype waiting = -1;
    };
    struct Waiting {
        double distance;
        std::shared_ptr<tavTochka> point;
    };
    // Puts the candidates found since the last call in their places (see AddCandidate).
    void Order() const;

    mutable TochkaList candidates_;
    mutable std::vector<Waiting> waiting_;
    mutable QHash<const tavTochka*, Found> found_;
    // A point already ordered (or taken by Start) found a smaller distance since the last Order.
    mutable bool reentered_ = false;
    OrderedCollection<std::shared_ptr<tavCADvynoska>> vynoski_;
    cad::Viewport viewport_;
    double koef_ = 0;
    double near_ = 0;
    double smallRadius_ = 0;
    double f_ = 2.5;
};
