// The crossing check of two contours with its remark lines, and the tests that tidy a closing
// point. The side pairs and the points on sides are looked up through a grid of side boxes, and
// the shared points are met by the walk over side pairs (or looked up in a table of coordinates):
// the findings and their order are those of a walk over every pair, at a cost that grows with the
// number of points rather than its square. Each contour's coordinates are copied once per check
// into a flat array; its grid and tables are built once, when a pass first needs them.
// With remarks wanted, the loops let window events run and end early once the stop flag is set.

#include <QSet>
#include <functional>
#include <optional>

#include "common/numbers.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/spatial/side_index.h"

using namespace model_detail;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Pair tests between two looks at the window's events.
constexpr int kEventStride = 512;
// Sides of A looked at together before one by one.
constexpr qsizetype kRunOfA = 8;

Zadachi::XY Xy(const tavTochka& p) { return {p.X, p.Y}; }

qsizetype SideCount(const tavPolygon& p) {
    const qsizetype n = p.objTochki->Count();
    return p.IsTav() ? n : (n > 0 ? n - 1 : 0);
}

QString Depth(double d) { return Servis::NumText(Servis::RoundBySetting(d, 3)); }

}  // namespace

namespace model_detail {

// What the passes of one crossing check need of one contour: its coordinates copied once into a
// flat array, and, built when a pass first needs them, its point sets, the answers of which of
// the other contour's points they hold, and the grid of its sides.
class CrossData {
public:
    // Raises 5 naming the first point, of the contour or of one of its inner contours, whose
    // coordinates are not finite numbers.
    explicit CrossData(const tavPolygon& p) : m_p(p), m_xy(FiniteCoordinates(p)) {
        if (p.VnutrKonturs)
            for (const auto& v : *p.VnutrKonturs)
                if (v) RequireFinite(*v, false);
    }
    CrossData(const CrossData&) = delete;
    CrossData& operator=(const CrossData&) = delete;

    // Side k of the contour, the first point after the last.
    const Zadachi::XY& Start(qsizetype k) const { return m_xy[static_cast<std::size_t>(k - 1)]; }
    const Zadachi::XY& End(qsizetype k) const { return m_xy[EndIndex(k)]; }
    std::size_t EndIndex(qsizetype k) const {
        return k == static_cast<qsizetype>(m_xy.size()) ? 0 : static_cast<std::size_t>(k);
    }
    qsizetype Count() const { return static_cast<qsizetype>(m_xy.size()); }
    // For each point of the other contour (index i - 1 for point i), whether it is a point of
    // this contour, or, withInner, of this contour or its inner contours, as
    // tavPolygon::FindTochkaByCoor searches them. One other contour per check.
    const std::vector<char>& Shared(const CrossData& other, bool withInner) {
        if (withInner && (m_p.IsVnutr() || !m_p.VnutrKonturs || m_p.VnutrKonturs->isEmpty())) withInner = false;
        if (!m_shared[0]) {
            PointSet own;
            own.Add(m_xy.data(), Count());
            own.ContainsEach(other.m_xy.data(), other.Count(), m_shared[0].emplace());
        }
        if (!withInner) return *m_shared[0];
        if (!m_shared[1]) {
            PointSet inner;
            for (const auto& v : *m_p.VnutrKonturs) {
                if (!v) continue;
                const std::vector<Zadachi::XY> xy = FiniteCoordinates(*v);
                inner.Add(xy.data(), static_cast<qsizetype>(xy.size()));
            }
            std::vector<char>& found = m_shared[1].emplace();
            inner.ContainsEach(other.m_xy.data(), other.Count(), found);
            for (std::size_t i = 0; i < found.size(); ++i) found[i] |= (*m_shared[0])[i];
        }
        return *m_shared[1];
    }
    // The answers of Shared(other, false), found by a pass that met every pair of equal points.
    void KnowShared(std::vector<char>&& ofOther) { m_shared[0] = std::move(ofOther); }
    // The grid of sides 1..sideCount.
    SideIndex& Sides(qsizetype sideCount) {
        if (!m_sides || m_sides->Count() != sideCount)
            m_sides.emplace(m_xy.data(), static_cast<qsizetype>(m_xy.size()), sideCount);
        return *m_sides;
    }

private:
    const tavPolygon& m_p;
    std::vector<Zadachi::XY> m_xy;
    std::optional<std::vector<char>> m_shared[2];
    std::optional<SideIndex> m_sides;
};

}  // namespace model_detail

namespace {

bool Stopped(bool blnZamech) { return blnZamech && Servis::startup().blnStop; }

// The points of P that follow a point of Q and lie inside Q without being points of Q; each
// gives the remark line made of it. withInner searches Q's inner contours for the shared points
// and counts Q's holes in the document.
bool EnteringPoints(const tavPolygon& P, const tavPolygon& Q, const CrossData& dataP, CrossData& dataQ, bool withInner,
                    bool blnZamech, QString& strZamech, const std::function<QString(const tavTochka&)>& remark) {
    const std::vector<char>& shared = dataQ.Shared(dataP, withInner);
    bool result = false;
    const qsizetype n = SideCount(P);
    const qsizetype count = static_cast<qsizetype>(shared.size());
    // The stop flag changes only while events run, and none run here: it is looked at before
    // each point that has work to do.
    for (qsizetype i = 1; i <= n; ++i) {
        if (!shared[static_cast<std::size_t>(i == 1 ? count - 1 : i - 2)]) continue;
        if (Stopped(blnZamech)) break;
        const auto& p = P.objTochki->Item(i);
        if (Q.IsPointInPolygonGeo(*p, withInner, withInner, false, false) && !shared[static_cast<std::size_t>(i - 1)]) {
            result = true;
            if (blnZamech) strZamech += remark(*p) + kCrLf;
        }
    }
    return result;
}

}  // namespace

bool tavPolygon::IsCross(const tavPolygon& B, bool blnZamech, QString& strZamech) const {
    const tavPolygon& A = *this;
    CrossData dataA(A), dataB(B);
    if (A.IsTochki(true, true) || B.IsTochki(true, true)) return IsCrossCircle(B, strZamech);
    if (B.Name == A.Name) return false;
    bool result = false;

    // Side pairs, A's sides outside, B's inside. Every point of either contour is an end of one
    // of its sides, so two equal points of A and B are ends of two sides whose boxes meet: the
    // walk finds the points the contours share on the way, when it goes to the end.
    const qsizetype na = SideCount(A), nb = SideCount(B);
    if (na > 0 && nb > 0) {
        SideIndex& indexB = dataB.Sides(nb);
        const bool excluded = A.IsExclude(B);
        int stride = 0;
        bool stop = false;
        std::vector<char> sharedA(static_cast<std::size_t>(dataA.Count())), sharedB(static_cast<std::size_t>(dataB.Count()));
        auto meet = [&](const Zadachi::XY& p, std::size_t i, const Zadachi::XY& q, std::size_t j) {
            if (p.X == q.X && p.Y == q.Y) sharedA[i] = sharedB[j] = 1;
        };
        qsizetype a = 1;
        // A's sides go by runs: the sides of a run whose box meets no side of B meet none either.
        const bool byRuns = na >= 8 * kRunOfA;
        bool runApart = false;
        const std::vector<qsizetype> none;
        for (; a <= na && !stop; ++a) {
            const Zadachi::XY& a1 = dataA.Start(a);
            const Zadachi::XY& a2 = dataA.End(a);
            if (byRuns && (a - 1) % kRunOfA == 0) {
                double x0 = a1.X, y0 = a1.Y, x1 = a1.X, y1 = a1.Y;
                for (qsizetype k = a; k < std::min(a + kRunOfA, na + 1); ++k) {
                    const Zadachi::XY& e = dataA.End(k);
                    x0 = std::min(x0, e.X), y0 = std::min(y0, e.Y), x1 = std::max(x1, e.X), y1 = std::max(y1, e.Y);
                }
                runApart = indexB.Query(x0, y0, x1, y1).empty();
            }
            const auto& cand = runApart ? none
                                        : indexB.Query(std::min(a1.X, a2.X), std::min(a1.Y, a2.Y),
                                                       std::max(a1.X, a2.X), std::max(a1.Y, a2.Y));
            if (blnZamech && Servis::DoEventsStop()) break;
            const std::size_t ia1 = static_cast<std::size_t>(a - 1), ia2 = dataA.EndIndex(a);
            for (qsizetype b : cand) {
                if (blnZamech && ++stride == kEventStride) {
                    stride = 0;
                    if (Servis::DoEventsStop()) {
                        stop = true;
                        break;
                    }
                }
                const std::size_t ib1 = static_cast<std::size_t>(b - 1), ib2 = dataB.EndIndex(b);
                meet(a1, ia1, dataB.Start(b), ib1);
                meet(a1, ia1, dataB.End(b), ib2);
                meet(a2, ia2, dataB.Start(b), ib1);
                meet(a2, ia2, dataB.End(b), ib2);
                std::optional<Zadachi::XY> point;
                bool same = false;
                double depth = 0;
                if (!Zadachi::PeresechenieOtrezkov(a1, a2, dataB.Start(b), dataB.End(b), point, same, blnZamech, depth, 3))
                    continue;
                result = true;
                if (blnZamech && !excluded)
                    strZamech += QStringLiteral("Контур '") + A.Name + QStringLiteral("' (линия ") +
                                 A.objTochki->Item(a)->NameFull() + QStringLiteral(" - ") + A.TochkaNext(a)->NameFull() +
                                 QStringLiteral(") пересекает контур '") + B.Name + QStringLiteral("' (линия ") +
                                 B.objTochki->Item(b)->NameFull() + QStringLiteral(" - ") + B.TochkaNext(b)->NameFull() +
                                 QStringLiteral(") на ") + Depth(depth) + QStringLiteral("м.") + kCrLf;
            }
        }
        if (a > na && !stop) {
            dataB.KnowShared(std::move(sharedA));
            dataA.KnowShared(std::move(sharedB));
        }
    }

    // A point of A that follows a point shared with B and lies inside B.
    if (!A.IsParent(B) && !B.IsVnutr() &&
        EnteringPoints(A, B, dataA, dataB, false, blnZamech, strZamech, [&](const tavTochka& p) {
            return QStringLiteral("Контур '") + A.Name + QStringLiteral("' (точка ") + p.NameFull() +
                   QStringLiteral(") находится внутри контура '") + B.Name + QStringLiteral(".");
        }))
        result = true;
    // A point of B that follows a point shared with A and lies inside A outside its holes.
    if (!B.IsParent(A) && !A.IsVnutr() &&
        EnteringPoints(B, A, dataB, dataA, true, blnZamech, strZamech, [&](const tavTochka& p) {
            return QStringLiteral("Контур '") + B.Name + QStringLiteral("' (точка ") + p.NameFull() +
                   QStringLiteral(") находится внутри контура '") + A.Name;
        }))
        result = true;
    bool inside = IsCrossInside(B, A, dataB, dataA, blnZamech, strZamech);
    if (!inside) inside = IsCrossInside(A, B, dataA, dataB, blnZamech, strZamech);
    if (inside) result = true;

    if (!result && !A.IsParent(B) && !B.IsParent(A)) {
        const bool r1 = IsCrossOnLine(B, true, dataB, dataA, blnZamech, strZamech);
        const bool r2 = IsCrossOnLine(B, false, dataA, dataB, blnZamech, strZamech);
        if (r1 || r2) result = true;
    }
    return result;
}

bool tavPolygon::IsCrossInside(const tavPolygon& P, const tavPolygon& Q, const CrossData& dataP, CrossData& dataQ,
                               bool blnZamech, QString& strZamech) const {
    if (P.IsParent(Q) || Q.IsVnutr()) return false;
    return EnteringPoints(P, Q, dataP, dataQ, true, blnZamech, strZamech, [&](const tavTochka& p) {
        return QStringLiteral("Контур '") + P.Name + QStringLiteral("' (точка ") + p.NameFull() +
               QStringLiteral(") находится внутри контура '") + Q.Name + QStringLiteral("'");
    });
}

bool tavPolygon::IsCrossOnLine(const tavPolygon& PolCacheZ, bool blnSwap, const CrossData& dataP, CrossData& dataS,
                               bool blnZamech, QString& strZamech) const {
    const tavPolygon& S = blnSwap ? *this : PolCacheZ;
    const tavPolygon& P = blnSwap ? PolCacheZ : *this;
    const qsizetype ns = S.objTochki->Count();
    if (ns == 0) return false;
    const std::vector<char>& shared = dataS.Shared(dataP, false);
    SideIndex& indexS = dataS.Sides(ns);
    // Zero-length sides of P already reported, by their first point.
    QSet<qsizetype> zeroReported;
    bool result = false;
    constexpr double kNear = 0.001;  // beyond the 0.0001 m of the side test
    for (qsizetype i = 1; i <= P.objTochki->Count() && !Stopped(blnZamech); ++i) {
        if (shared[static_cast<std::size_t>(i - 1)]) continue;
        const Zadachi::XY& xy = dataP.Start(i);
        qsizetype v = 0;
        for (qsizetype k : indexS.Query(xy.X - kNear, xy.Y - kNear, xy.X + kNear, xy.Y + kNear)) {
            if (Zadachi::IsTochkaNaOtrezke(xy, dataS.Start(k), dataS.End(k), 0.0001, 0.0001)) {
                v = k;
                break;
            }
        }
        if (v == 0) continue;
        const double d = S.Dirr(v, true);
        const double out = P.Dirr(i, true);
        const double back = P.Dirr(i, false);
        bool equal = false;
        const bool between1 = Zadachi::IsUgolMezhdu(d, d + 180, out, equal, false);
        const bool between2 = Zadachi::IsUgolMezhdu(d, d + 180, back, equal, false);
        if ((!between1 && !between2) || equal) continue;
        // A side of P without length has no direction to compare: it is reported on its own
        // and the point is passed over.
        const double lenOut = P.Rasst(i, true), lenBack = P.Rasst(i, false);
        if (lenOut == 0 || lenBack == 0) {
            for (const qsizetype first : {lenOut == 0 ? i : qsizetype(0), lenBack == 0 ? P.TochkaPrevI(i) : qsizetype(0)}) {
                if (first == 0 || zeroReported.contains(first)) continue;
                zeroReported.insert(first);
                if (blnZamech)
                    strZamech += QStringLiteral("Контур '") + P.Name + QStringLiteral("' (линия ") +
                                 P.objTochki->Item(first)->NameFull() + QStringLiteral(" - ") +
                                 P.TochkaNext(first)->NameFull() + QStringLiteral(") имеет нулевую длину.") + kCrLf;
            }
            continue;
        }
        if (Zadachi::IsParallelDirr(out, d, lenOut, 0.001, true)) continue;
        if (Zadachi::IsParallelDirr(back, d, lenBack, 0.001, true)) continue;
        result = true;
        if (blnZamech)
            strZamech += QStringLiteral("Контур '") + P.Name + QStringLiteral("' (в точке ") + P.objTochki->Item(i)->NameFull() +
                         QStringLiteral(") пересекает контур '") + S.Name + QStringLiteral("' (линия ") +
                         S.objTochki->Item(v)->NameFull() + QStringLiteral(" - ") + S.TochkaNext(v)->NameFull() +
                         QStringLiteral(")") + kCrLf;
    }
    return result;
}

bool tavPolygon::IsCrossCircle(const tavPolygon& B, QString& strZamech) const {
    const tavPolygon& A = *this;
    if (!A.IsTochki(true, true) || !A.IsConstruction(false, nullptr) || A.objTochki->isEmpty()) return false;
    const Zadachi::XY centre = Xy(*A.objTochki->Item(1));
    bool result = false;
    if (B.IsTochki(true, true)) {
        if (!B.IsConstruction(false, nullptr) || B.objTochki->isEmpty()) return false;
        const double d = A.r + B.r - Zadachi::RasstDirr(centre, Xy(*B.objTochki->Item(1)), true);
        if (d > 0) {
            result = true;
            strZamech += QStringLiteral("Контур '") + A.Name + QStringLiteral(" пересекает контур '") + B.Name +
                         QStringLiteral(" на ") + Depth(d) + QStringLiteral("м.") + kCrLf;
        }
        return result;
    }
    const qsizetype n = B.objTochki->Count() - (B.IsLine(true, true) ? 1 : 0);
    for (qsizetype i = 1; i <= n; ++i) {
        const Zadachi::XY p1 = Xy(*B.objTochki->Item(i));
        const Zadachi::XY p2 = Xy(*B.TochkaNext(i));
        const Zadachi::XY foot = Zadachi::ProekciyaDirr(centre, p1, B.Dirr(i, true));
        const double d = A.r - Zadachi::RasstDirr(centre, foot, true);
        if (d > 0 && Zadachi::RasstDirr(foot, p1, true) + Zadachi::RasstDirr(foot, p2, true) <=
                         Zadachi::RasstDirr(p1, p2, true) + 0.001) {
            result = true;
            strZamech += QStringLiteral("Контур '") + A.Name + QStringLiteral(" пересекает контур '") + B.Name +
                         QStringLiteral("' (линия ") + B.objTochki->Item(i)->NameFull() + QStringLiteral(" - ") +
                         B.TochkaNext(i)->NameFull() + QStringLiteral(") на ") + Depth(d) + QStringLiteral("м.") + kCrLf;
        }
    }
    return result;
}

void tavPolygon::TestZamyk(bool isAcad) {
    const qsizetype n = objTochki->Count();
    if (n < 2) return;
    const auto& first = objTochki->Item(1);
    const auto& last = objTochki->Item(n);
    if (isAcad) {
        if (Zadachi::RasstXY(last->X, last->Y, first->X, first->Y) * 100 <= Servis::settings().intAcadRasstMin) {
            objTochki->Remove(n);
            if (objTochki->Count() > 2) SetTipPod(40);
        }
        return;
    }
    if (Zadachi::RasstDirrRound({last->X2(0), last->Y2(0)}, {first->X2(0), first->Y2(0)}, true, false) == 0)
        objTochki->Remove(n);
}

bool tavPolygon::IsLastAsFirstCoord(bool IsRemove) {
    const qsizetype n = objTochki->Count();
    if (n <= 1) return false;
    if (!objTochki->Item(1)->IsEqual(*objTochki->Item(n))) return false;
    if (IsRemove) objTochki->Remove(n);
    return true;
}

// The contour is left as it is whatever IsRemove says: which points a removal would take is not
// settled, and the callers only read the answer.
bool tavPolygon::IsLastAsAnyCoord(bool /*IsRemove*/) const {
    const qsizetype n = objTochki->Count();
    if (n < 2) return false;
    const auto& last = objTochki->Item(n);
    for (qsizetype i = n - 1; i >= 1; --i)
        if (objTochki->Item(i)->IsEqual(*last)) return true;
    return false;
}
