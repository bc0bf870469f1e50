// The crossing check of two contours with its remark lines, and the tests that tidy a closing
// point. The side pairs and the points on sides are looked up through a grid of side boxes, and
// the shared points through a set of coordinates: the findings and their order are those of a
// walk over every pair, at a cost that grows with the number of points rather than its square.
// Each contour's sets and grid are built once per check, when a pass first needs them.
// With remarks wanted, the loops let window events run and end early once the stop flag is set.

#include <QSet>
#include <functional>
#include <optional>

#include "common/numbers.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon.h"
#include "model/side_index.h"

using namespace model_detail;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Pair tests between two looks at the window's events.
constexpr int kEventStride = 512;

Zadachi::XY Xy(const tavTochka& p) { return {p.X, p.Y}; }

qsizetype SideCount(const tavPolygon& p) {
    const qsizetype n = p.objTochki->Count();
    return p.IsTav() ? n : (n > 0 ? n - 1 : 0);
}

QString Depth(double d) { return Servis::NumText(Servis::RoundBySetting(d, 3)); }

}  // namespace

namespace model_detail {

// What the passes of one crossing check need of one contour.
class CrossData {
public:
    explicit CrossData(const tavPolygon& p) : m_p(p) {}
    CrossData(const CrossData&) = delete;
    CrossData& operator=(const CrossData&) = delete;

    // Coordinates of the contour's points, with or without those of its inner contours, as
    // tavPolygon::FindTochkaByCoor searches them.
    const PointSet& Points(bool withInner) {
        if (withInner && (m_p.IsVnutr() || !m_p.VnutrKonturs || m_p.VnutrKonturs->isEmpty())) withInner = false;
        std::optional<PointSet>& set = withInner ? m_withInner : m_own;
        if (!set) {
            set.emplace();
            set->Add(*m_p.objTochki);
            if (withInner)
                for (const auto& v : *m_p.VnutrKonturs) set->Add(*v->objTochki);
        }
        return *set;
    }
    // The grid of sides 1..sideCount.
    SideIndex& Sides(qsizetype sideCount) {
        if (!m_sides || m_sides->Count() != sideCount) m_sides.emplace(*m_p.objTochki, sideCount);
        return *m_sides;
    }

private:
    const tavPolygon& m_p;
    std::optional<PointSet> m_own, m_withInner;
    std::optional<SideIndex> m_sides;
};

}  // namespace model_detail

namespace {

bool Stopped(bool blnZamech) { return blnZamech && Servis::startup().blnStop; }

// The points of P that follow a point of Q and lie inside Q without being points of Q; each
// gives the remark line made of it. withInner searches Q's inner contours for the shared points
// and counts Q's holes in the document.
bool EnteringPoints(const tavPolygon& P, const tavPolygon& Q, CrossData& dataQ, bool withInner, bool blnZamech,
                    QString& strZamech, const std::function<QString(const tavTochka&)>& remark) {
    const PointSet& pointsQ = dataQ.Points(withInner);
    bool result = false;
    const qsizetype n = SideCount(P);
    for (qsizetype i = 1; i <= n && !Stopped(blnZamech); ++i) {
        const auto& p = P.objTochki->Item(i);
        if (pointsQ.Contains(*P.TochkaPrev(i)) && Q.IsPointInPolygonGeo(*p, withInner, withInner, false, false) &&
            !pointsQ.Contains(*p)) {
            result = true;
            if (blnZamech) strZamech += remark(*p) + kCrLf;
        }
    }
    return result;
}

}  // namespace

bool tavPolygon::IsCross(const tavPolygon& B, bool blnZamech, QString& strZamech) const {
    const tavPolygon& A = *this;
    RequireFinite(A, true);
    RequireFinite(B, true);
    if (A.IsTochki(true, true) || B.IsTochki(true, true)) return IsCrossCircle(B, strZamech);
    if (B.Name == A.Name) return false;
    bool result = false;
    CrossData dataA(A), dataB(B);

    // Side pairs, A's sides outside, B's inside.
    const qsizetype na = SideCount(A), nb = SideCount(B);
    if (na > 0 && nb > 0) {
        SideIndex& indexB = dataB.Sides(nb);
        const bool excluded = A.IsExclude(B);
        int stride = 0;
        bool stop = false;
        for (qsizetype a = 1; a <= na && !stop; ++a) {
            const auto& a1 = A.objTochki->Item(a);
            const auto& a2 = A.TochkaNext(a);
            const auto& cand = indexB.Query(std::min(a1->X, a2->X), std::min(a1->Y, a2->Y), std::max(a1->X, a2->X),
                                            std::max(a1->Y, a2->Y));
            if (blnZamech && Servis::DoEventsStop()) break;
            for (qsizetype b : cand) {
                if (blnZamech && ++stride == kEventStride) {
                    stride = 0;
                    if (Servis::DoEventsStop()) {
                        stop = true;
                        break;
                    }
                }
                const auto& b1 = B.objTochki->Item(b);
                const auto& b2 = B.TochkaNext(b);
                std::optional<Zadachi::XY> point;
                bool same = false;
                double depth = 0;
                if (!Zadachi::PeresechenieOtrezkov(Xy(*a1), Xy(*a2), Xy(*b1), Xy(*b2), point, same, blnZamech, depth, 3))
                    continue;
                result = true;
                if (blnZamech && !excluded)
                    strZamech += QStringLiteral("Контур '") + A.Name + QStringLiteral("' (линия ") + a1->NameFull() +
                                 QStringLiteral(" - ") + a2->NameFull() + QStringLiteral(") пересекает контур '") +
                                 B.Name + QStringLiteral("' (линия ") + b1->NameFull() + QStringLiteral(" - ") +
                                 b2->NameFull() + QStringLiteral(") на ") + Depth(depth) + QStringLiteral("м.") + kCrLf;
            }
        }
    }

    // A point of A that follows a point shared with B and lies inside B.
    if (!A.IsParent(B) && !B.IsVnutr() &&
        EnteringPoints(A, B, dataB, false, blnZamech, strZamech, [&](const tavTochka& p) {
            return QStringLiteral("Контур '") + A.Name + QStringLiteral("' (точка ") + p.NameFull() +
                   QStringLiteral(") находится внутри контура '") + B.Name + QStringLiteral(".");
        }))
        result = true;
    // A point of B that follows a point shared with A and lies inside A outside its holes.
    if (!B.IsParent(A) && !A.IsVnutr() &&
        EnteringPoints(B, A, dataA, true, blnZamech, strZamech, [&](const tavTochka& p) {
            return QStringLiteral("Контур '") + B.Name + QStringLiteral("' (точка ") + p.NameFull() +
                   QStringLiteral(") находится внутри контура '") + A.Name;
        }))
        result = true;
    bool inside = IsCrossInside(B, A, dataA, blnZamech, strZamech);
    if (!inside) inside = IsCrossInside(A, B, dataB, blnZamech, strZamech);
    if (inside) result = true;

    if (!result && !A.IsParent(B) && !B.IsParent(A)) {
        const bool r1 = IsCrossOnLine(B, true, dataA, blnZamech, strZamech);
        const bool r2 = IsCrossOnLine(B, false, dataB, blnZamech, strZamech);
        if (r1 || r2) result = true;
    }
    return result;
}

bool tavPolygon::IsCrossInside(const tavPolygon& P, const tavPolygon& Q, CrossData& dataQ, bool blnZamech,
                               QString& strZamech) const {
    if (P.IsParent(Q) || Q.IsVnutr()) return false;
    return EnteringPoints(P, Q, dataQ, true, blnZamech, strZamech, [&](const tavTochka& p) {
        return QStringLiteral("Контур '") + P.Name + QStringLiteral("' (точка ") + p.NameFull() +
               QStringLiteral(") находится внутри контура '") + Q.Name + QStringLiteral("'");
    });
}

bool tavPolygon::IsCrossOnLine(const tavPolygon& PolCacheZ, bool blnSwap, CrossData& dataS, bool blnZamech,
                               QString& strZamech) const {
    const tavPolygon& S = blnSwap ? *this : PolCacheZ;
    const tavPolygon& P = blnSwap ? PolCacheZ : *this;
    const qsizetype ns = S.objTochki->Count();
    if (ns == 0) return false;
    const PointSet& pointsS = dataS.Points(false);
    SideIndex& indexS = dataS.Sides(ns);
    // Zero-length sides of P already reported, by their first point.
    QSet<qsizetype> zeroReported;
    bool result = false;
    constexpr double kNear = 0.001;  // beyond the 0.0001 m of the side test
    for (qsizetype i = 1; i <= P.objTochki->Count() && !Stopped(blnZamech); ++i) {
        const auto& p = P.objTochki->Item(i);
        if (pointsS.Contains(*p)) continue;
        qsizetype v = 0;
        for (qsizetype k : indexS.Query(p->X - kNear, p->Y - kNear, p->X + kNear, p->Y + kNear)) {
            if (Zadachi::IsTochkaNaOtrezke(Xy(*p), Xy(*S.objTochki->Item(k)), Xy(*S.TochkaNext(k)), 0.0001, 0.0001)) {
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
            strZamech += QStringLiteral("Контур '") + P.Name + QStringLiteral("' (в точке ") + p->NameFull() +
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
