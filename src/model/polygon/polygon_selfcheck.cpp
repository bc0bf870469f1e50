// Checks of a contour that leave its geometry alone: the self-check of the contour utilities and
// the comparison of two contours.

#include <QHash>
#include <QSet>
#include <cmath>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/spatial/side_index.h"
#include "model/spatial/side_measures.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool HaveCommonPoint(const tavPolygon& a, const tavPolygon& b) {
    for (const auto& p : *a.objTochki)
        for (const auto& q : *b.objTochki)
            if (p->IsEqual(*q)) return true;
    return false;
}
}  // namespace

// Points meet only the later points of equal document coordinates (a table of coordinates), and
// sides only the later sides whose boxes meet theirs (a grid of side boxes): the findings and
// their order are those of the walk over every pair, the cost grows with the number of points.
void tavPolygon::TestCrossItself(QString& strZamech) const {
    const qsizetype n = objTochki->Count();
    if (n < 3) return;
    model_detail::RequireFinite(*this, false);
    const QString head = QStringLiteral("Контур '") + Name + QStringLiteral("': ");
    auto name = [this](qsizetype i) { return objTochki->Item(i)->NameFull(); };
    using Doc = std::pair<double, double>;
    std::vector<Doc> doc(static_cast<std::size_t>(n) + 1);
    QHash<Doc, std::vector<qsizetype>> equal;  // ascending positions of each document position
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& p = *objTochki->Item(i);
        doc[static_cast<std::size_t>(i)] = {p.X2() + 0.0, p.Y2() + 0.0};  // 0 and -0 are one value
        equal[doc[static_cast<std::size_t>(i)]].push_back(i);
    }
    for (qsizetype i = 1; i <= n; ++i) {
        if (!Servis::DoEventsStop()) {
            const auto& same = *equal.constFind(doc[static_cast<std::size_t>(i)]);
            for (auto j = same.rbegin(); j != same.rend() && *j > i; ++j)
                strZamech += head + QStringLiteral("Повтор координат точки ") + name(i) + QStringLiteral(" и точки ") +
                             name(*j) + kCrLf;
        }
        const double u = UgolVnutrI(i);
        if (u < 1 || u > 359)
            strZamech += head + QStringLiteral("Угол в точке ") + name(i) + QStringLiteral(" менее 1°") + kCrLf;
    }
    model_detail::SideIndex sides(*objTochki, n);
    for (qsizetype i = 1; i <= n; ++i) {
        if (Servis::DoEventsStop()) continue;
        const qsizetype ni = TochkaNextI(i);
        const auto& a = *objTochki->Item(i);
        const auto& b = *objTochki->Item(ni);
        const auto& candidates = sides.Query(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
        for (auto it = candidates.rbegin(); it != candidates.rend() && *it > i; ++it) {
            const qsizetype j = *it;
            if (j == ni) continue;
            const qsizetype nj = TochkaNextI(j);
            if (nj == i || nj == ni) continue;
            if (model_detail::SidesCrossing(*this, i, j))
                strZamech += head + QStringLiteral("Пересечение линий ") + name(i) + QLatin1Char('-') + name(ni) +
                             QStringLiteral(" и ") + name(j) + QLatin1Char('-') + name(nj) + kCrLf;
        }
    }
    if (!IsVnutrKonturs()) return;
    const auto& holes = VnutrKonturs->values();
    for (qsizetype h = 0; h < holes.size(); ++h) {
        const auto& hole = holes[h];
        if (!hole || !hole->ToDoc) continue;
        if (HaveCommonPoint(*this, *hole))
            strZamech += QStringLiteral("Контур '") + Name + QStringLiteral("' имеет общие точки с '") + hole->Name +
                         QLatin1Char('\'') + kCrLf;
        for (qsizetype h2 = h + 1; h2 < holes.size(); ++h2) {
            const auto& later = holes[h2];
            if (!later || !later->ToDoc) continue;
            if (HaveCommonPoint(*hole, *later))
                strZamech += QLatin1Char('\'') + later->Name + QStringLiteral("' имеет общие точки с '") + hole->Name +
                             QLatin1Char('\'') + kCrLf;
        }
    }
}

bool tavPolygon::IsEqual(const tavPolygon& PolCache) const {
    if (Servis::RoundBySetting(std::abs(dblAreaTemp), 3) != Servis::RoundBySetting(std::abs(PolCache.dblAreaTemp), 3))
        return false;
    // Two contours of different lengths are different figures even when one runs over the other.
    const qsizetype n = objTochki->Count();
    if (n != PolCache.objTochki->Count()) return false;
    if (n == 0) return true;
    const auto& other = *PolCache.objTochki;
    qsizetype j = 0;
    for (qsizetype k = 1; k <= n; ++k)
        if (other.Item(k)->IsEqual(*objTochki->Item(1))) {
            j = k;
            break;
        }
    if (j == 0) return false;
    for (qsizetype k = 2; k <= n; ++k) {
        j = j == n ? 1 : j + 1;
        if (!other.Item(j)->IsEqual(*objTochki->Item(k))) return false;
    }
    return true;
}

bool tavPolygon::IsChangeBorder(bool& blnEqual, bool& blnEqualSKP, qsizetype& StartPoint) const {
    blnEqual = blnEqualSKP = false;
    StartPoint = 0;
    const qsizetype n = objTochki->Count();
    qsizetype j = 0, s = 0;
    bool found = false;
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& p = *objTochki->Item(i);
        if (!p.IsNewAsOldKoord(true)) continue;
        ++j;
        if (p.IsNewAsOldSKP()) ++s;
        const qsizetype next = TochkaNextI(i);
        if (!objTochki->Item(next)->IsNewAsOldKoord(false)) continue;
        if (next == 1 && found) continue;
        StartPoint = next;
        found = true;
    }
    if (j > 1 && j == n) {
        blnEqual = true;
        blnEqualSKP = s == n;
    }
    return found;
}

QString tavPolygon::TestTochkiNames() const {
    QStringList repeated;
    QSet<QString> oldNames, printed;
    for (const auto& p : *objTochki) {
        if (!p->NameOld().isEmpty()) {
            if (oldNames.contains(p->NameOld()))
                repeated << p->NameOld();
            else
                oldNames.insert(p->NameOld());
        }
        const QString full = p->NameFull();
        if (printed.contains(full))
            repeated << full;
        else
            printed.insert(full);
    }
    return repeated.join(QLatin1Char(','));
}

void tavPolygon::TestLandDispute() {
    std::shared_ptr<tavLandDispute> S;
    for (const auto& p : *objTochki) {
        if (!p->LandDispute) {
            p->SetObjLandDispute(nullptr);
            if (S) {
                S->objTochkaEnd = p;
                S = nullptr;
            }
        } else if (S) {
            p->SetObjLandDispute(S);
        } else {
            S = std::make_shared<tavLandDispute>();
            S->objTochkaStart = p;
            p->SetObjLandDispute(S);
        }
    }
    if (!S) return;
    const auto& first = objTochki->Item(1);
    const auto S1 = first->objLandDispute();
    if (!first->LandDispute || !S1 || S1 == S) {
        S->objTochkaEnd = first;
        return;
    }
    S1->objTochkaStart = S->objTochkaStart;
    S->objTochkaEnd = S1->objTochkaEnd;
}

// An inner contour is asked with the mark test on and without inner contours of its own. Its
// answer cannot change between the points of this contour, so it is asked once, at the first
// point that carries no mark.
bool tavPolygon::IsKNcross(bool blnKNcross, bool blnAddVnutr, qsizetype& pointIndex) const {
    if (!blnKNcross) return false;
    bool innerAsked = false;
    for (qsizetype i = 1; i <= objTochki->Count(); ++i) {
        if (objTochki->Item(i)->IsKNcross()) {
            pointIndex = i;
            return true;
        }
        if (innerAsked || !blnAddVnutr || !IsVnutrKonturs()) continue;
        innerAsked = true;
        for (const auto& inner : *VnutrKonturs)
            if (inner && inner->IsKNcross(true, false, pointIndex)) return true;
    }
    return false;
}

bool tavPolygon::IsDirrInsidePol(qsizetype iTochka, double iDirr, bool& IsSmegn) {
    const double dNext = Dirr(iTochka, true);
    const double dPrev = Dirr(iTochka, false);
    return IsPoChasovoy() ? Zadachi::IsUgolMezhdu(dNext, dPrev, iDirr, IsSmegn, false)
                          : Zadachi::IsUgolMezhdu(dPrev, dNext, iDirr, IsSmegn, false);
}
