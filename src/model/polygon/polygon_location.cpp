// Where a point lies with respect to a contour: inside its outline or its holes, on one of its
// points or sides, in the pick band of a side; contours sharing a stretch of boundary; inner
// contours excluded from their parents.

#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"

namespace {
Zadachi::XY Xy(const tavTochka& p) { return {p.X, p.Y}; }
}  // namespace

bool tavPolygon::IsPointInPolygon(double eX, double eY, bool blnGeoKoor, bool IsLight) const {
    double X = eX, Y = eY;
    if (!blnGeoKoor) {
        X = Servis::ScreenWorldX(eY, true);
        Y = Servis::ScreenWorldY(eX, true);
    }
    if (tochkiXPI.isEmpty()) return false;
    const qsizetype n = tochkiXPI.size() - 1;
    if (IsLine()) return false;
    if (IsTochki(false, true)) {
        if (n != 1 || objTochki->isEmpty()) return false;
        const auto& c = objTochki->Item(1);
        return Zadachi::RasstXY(c->X, c->Y, X, Y) <= r;
    }
    if (X < minX || X > maxX || Y < minY || Y > maxY) return false;
    if (IsLight) return true;
    bool inside = false;
    for (qsizetype k = 0; k < n; ++k) {
        const double xk = tochkiXPI[k], yk = tochkiYPI[k];
        const double xk1 = tochkiXPI[k + 1], yk1 = tochkiYPI[k + 1];
        if ((yk < Y && Y <= yk1) || (yk1 < Y && Y <= yk)) {
            if (xk + (xk1 - xk) * (Y - yk) / (yk1 - yk) > X) inside = !inside;
        }
    }
    return inside;
}

bool tavPolygon::IsPointInPolygonGeo(const tavTochka& Tochka, bool blnVnutr, bool IsVnutrToDoc, bool IsLight,
                                     bool IsTestSame, bool* IsSame) const {
    bool same = false;
    bool result = IsPointInPolygon(Tochka.X, Tochka.Y, true, IsLight);
    if (blnVnutr && IsVnutrKonturs()) {
        for (const auto& h : *VnutrKonturs) {
            if (h->IsPointInPolygon(Tochka.X, Tochka.Y, true, false)) {
                if (!IsVnutrToDoc || (h->ToDoc && !h->IsExclude(*this))) {
                    result = false;
                    break;
                }
            }
            if (IsTestSame && !same) same = h->IsSmegTochka(Tochka);
        }
    }
    if (IsTestSame && !same) same = IsSmegTochka(Tochka);
    if (IsSame) *IsSame = same;
    return result;
}

bool tavPolygon::IsSmegTochka(const tavTochka& Tochka) const {
    for (const auto& p : *objTochki)
        if (p->IsEqual(Tochka)) return true;
    return false;
}

bool tavPolygon::IsSmegLine(const tavTochka& Tochka1, const tavTochka& Tochka2) const {
    for (qsizetype i = 1; i <= objTochki->Count(); ++i) {
        if (!objTochki->Item(i)->IsEqual(Tochka1)) continue;
        if (TochkaNext(i)->IsEqual(Tochka2) || TochkaPrev(i)->IsEqual(Tochka2)) return true;
    }
    return false;
}

bool tavPolygon::IsPointOnPolygon(const tavTochka& objTochka, const tavPolygon& PolSmeg, qsizetype& jSmeg,
                                  bool IsSearchOnLine) const {
    const qsizetype n = PolSmeg.objTochki->Count();
    for (qsizetype j = 1; j <= n; ++j) {
        if (PolSmeg.objTochki->Item(j)->IsEqual(objTochka)) {
            jSmeg = j;
            return true;
        }
    }
    if (IsSearchOnLine) {
        for (qsizetype j = 1; j <= n; ++j) {
            if (Zadachi::IsTochkaNaOtrezke(Xy(objTochka), Xy(*PolSmeg.objTochki->Item(j)), Xy(*PolSmeg.TochkaNext(j)),
                                           0.01, 0.001)) {
                jSmeg = j;
                return true;
            }
        }
    }
    jSmeg = n + 1;
    return false;
}

bool tavPolygon::IsSmegnPolygonByLine(const tavPolygon& PolSmeg) const {
    const qsizetype n = objTochki->Count();
    qsizetype j = 0;
    qsizetype i = 1;
    for (; i <= n; ++i)
        if (IsPointOnPolygon(*objTochki->Item(i), PolSmeg, j, true)) break;
    if (i > n) return false;
    qsizetype k = 0;
    return IsPointOnPolygon(*TochkaNext(i), PolSmeg, k, true) ||
           IsPointOnPolygon(*PolSmeg.TochkaPrev(j), *this, k, true) ||
           IsPointOnPolygon(*TochkaPrev(i), PolSmeg, k, true) ||
           IsPointOnPolygon(*PolSmeg.TochkaNext(j), *this, k, true);
}

qint32 tavPolygon::PtInLine(double X, double Y, bool CreatePolP, double koefPrint) const {
    const double h = (Servis::view().dblPickTolerance - 0.4) * Servis::view().ViewScale / koefPrint;
    const qsizetype c = objTochki->Count();
    if (CreatePolP ? c <= 2 : c <= 1) return 0;
    if (tochkiXPI.size() != c + 1) return 0;
    const qsizetype m = (IsLine() && c > 2) ? c - 1 : c;
    qint32 picked = 0;
    for (qsizetype i = 1; i <= m && !picked; ++i) {
        const qsizetype f = i == c ? 1 : i + 1;
        const double xi = tochkiXPI[i], yi = tochkiYPI[i], xf = tochkiXPI[f], yf = tochkiYPI[f];
        const double dNext = Zadachi::DirrXY(xi, yi, xf, yf);
        const double dBack = Zadachi::DirrXY(xf, yf, xi, yi);
        auto turn = [](double d) { return d >= 360 ? d - 360 : d; };
        tavPolygon band;
        const struct {
            const char* name;
            double x, y, d;
        } corners[] = {{"1", xi, yi, turn(dNext + 90)},
                       {"2", xi, yi, turn(dNext + 270)},
                       {"3", xf, yf, turn(dBack + 90)},
                       {"4", xf, yf, turn(dBack + 270)}};
        for (const auto& k : corners)
            band.AddTochka(QString::fromLatin1(k.name), Zadachi::PolarX(k.x, k.d, h), Zadachi::PolarY(k.y, k.d, h));
        band.KalkMaxMin(true);
        if (band.IsPointInPolygon(X, Y, true, false)) picked = static_cast<qint32>(i);
    }
    if (CreatePolP && picked) {
        auto polP = std::make_shared<tavPolygon>();
        if (const auto& ac = Servis::project().PolAc)
            for (const auto& p : *ac->objTochki) polP->AddTochka(p->Name(), p->X, p->Y);
        Servis::project().PolP = polP;
    }
    return picked;
}

bool tavPolygon::IsExclude(const tavPolygon& PolCache) const {
    if (IsVnutr() == PolCache.IsVnutr()) return false;
    return IsVnutr() ? FindNameInExclude(PolCache.Name) : PolCache.FindNameInExclude(Name);
}

bool tavPolygon::FindNameInExclude(const QString& strName) const {
    const auto lines = Servis::StringToColl(ChVnutrDel, QStringLiteral("\r"));
    for (const auto& line : lines)
        if (line == strName) return true;
    return false;
}
