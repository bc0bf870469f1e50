// Generalisation of a contour (points at straight angles removed), its triangulation by ear
// clipping, and the choice of the side direction at a point nearest to a given direction.

#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"


namespace {

Zadachi::XY Xy(const tavTochka& p) { return {p.X, p.Y}; }

// Whether Dirr leaves point i strictly inside the clockwise sweep from the side to the next
// point to the side to the previous point; blnNeg turns the answer for a counter-clockwise
// contour, whose inside lies on the other side.
bool IsDirrInUgol(const tavPolygon& Polygon, qsizetype i, double Dirr, bool blnNeg) {
    const double A = Polygon.Dirr(i, true);
    const double B = Polygon.Dirr(i, false);
    const bool x = A <= B ? (A < Dirr && Dirr < B) : (Dirr > A || Dirr < B);
    return blnNeg ? !x : x;
}

}  // namespace

std::shared_ptr<tavPolygon> tavPolygon::Generalization() const {
    auto w = Clone(false, false);
    bool removed = true;
    while (removed) {
        removed = false;
        for (qsizetype i = w->objTochki->Count(); i >= 1; --i) {
            const double u = w->UgolVnutrI(i);
            if (u > 179.99 && u < 180.01) {
                w->objTochki->Remove(i);
                removed = true;
            }
        }
    }
    w->DeleteDubleTochki();
    return w;
}

std::optional<PolygonList> tavPolygon::Triangul(std::shared_ptr<tavPolygon>& PolGen) const {
    PolGen = Generalization();
    PolGen->KalkMaxMin(true);
    auto W = PolGen->Clone(false, false);
    W->KalkMaxMin(true);
    const bool blnNeg = W->TAVrealTemp() < 0;
    const qsizetype N = W->objTochki->Count();
    PolygonList result;
    qsizetype rounds = 0;
    while (W->objTochki->Count() > 3) {
        if (++rounds > N) break;
        const qsizetype n = W->objTochki->Count();
        qsizetype taken = 0;
        for (qsizetype b = 1; b <= n && !taken; ++b) {
            const qsizetype c = b + 2 > n ? b + 2 - n : b + 2;
            const Zadachi::XY pb = Xy(*W->objTochki->Item(b)), pc = Xy(*W->objTochki->Item(c));
            if (!IsDirrInUgol(*W, b, Zadachi::RasstDirr(pb, pc, false), blnNeg)) continue;
            bool crosses = false;
            for (qsizetype j = 1; j <= n && !crosses; ++j) {
                const qsizetype j1 = j == n ? 1 : j + 1;
                if (j == b || j == c || j1 == b || j1 == c) continue;
                std::optional<Zadachi::XY> point;
                crosses = Zadachi::PeresechenieOtrezkovT(pb, pc, Xy(*W->objTochki->Item(j)), Xy(*W->objTochki->Item(j1)),
                                                         point);
            }
            if (!crosses) taken = b;
        }
        if (!taken) continue;
        const qsizetype b = taken;
        const qsizetype m = b + 1 > n ? 1 : b + 1;
        const qsizetype c = b + 2 > n ? b + 2 - n : b + 2;
        auto triangle = std::make_shared<tavPolygon>();
        triangle->AddObjTochka(W->objTochki->Item(b));
        triangle->AddObjTochka(W->objTochki->Item(m));
        triangle->AddObjTochka(W->objTochki->Item(c));
        result.Add(triangle);
        W->objTochki->Remove(m);
        W->objTochki->Add(W->objTochki->Item(1));
        W->objTochki->Remove(1);
    }
    // A contour that could not be cut to its last triangle is not triangulated at all: a partial
    // set of triangles would cover only part of the contour.
    if (W->objTochki->Count() > 3) return std::nullopt;
    if (W->objTochki->Count() == 3) result.Add(W);
    return result;
}

double tavPolygon::NextOrPrevLineUgol(double dblDirrCur, qsizetype i) const {
    const double A = Dirr(i, true);
    const double B = Dirr(i, false);
    double best = std::abs(dblDirrCur - B) <= std::abs(dblDirrCur - A) ? B : A;
    auto reverse = [](double d) { return d + 180 >= 360 ? d + 180 - 360 : d + 180; };
    for (const double d : {reverse(A), reverse(B)})
        if (std::abs(dblDirrCur - d) < std::abs(dblDirrCur - best)) best = d;
    return best;
}

double tavPolygon::NextOrPrevLineCur(double dblDirrCur, qsizetype i, bool* blnPrev) const {
    const double A = Dirr(i, true);
    const double B = Dirr(i, false);
    auto fold = [](double v) {
        v = Zadachi::Ugol360(v);
        return v > 180 ? 360 - v : v;
    };
    const double dA = fold(dblDirrCur - A), dB = fold(dblDirrCur - B);
    const bool prev = dA >= dB;
    if (blnPrev) *blnPrev = prev;
    return prev ? B : A;
}
