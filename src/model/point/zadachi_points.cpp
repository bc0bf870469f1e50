#include "model/point/zadachi_points.h"

#include <algorithm>
#include <vector>

#include "common/numbers.h"
#include "common/project_state.h"
#include "geometry/affine_fit.h"
#include "geometry/coords/wgs_convert.h"
#include "geometry/intersections.h"
#include "geometry/numeric.h"
#include "geometry/plane_geodesy.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace Zadachi {

namespace {

std::shared_ptr<tavTochka> newPoint(const XY& p) {
    auto t = std::make_shared<tavTochka>();
    t->X = p.X;
    t->Y = p.Y;
    return t;
}

// The result point of a routine: a full copy of the source when the result is the source itself.
std::shared_ptr<tavTochka> resultPoint(const XY& p, bool sourceCopy, const tavTochka& source) {
    if (sourceCopy) {
        QString name;
        return source.Clone(&name, false);
    }
    return newPoint(p);
}

// Whether A1-A2 is a side of the contour, in either direction.
bool isSideOf(const tavPolygon& polygon, const tavTochka& A1, const tavTochka& A2) {
    const qsizetype n = polygon.objTochki->Count();
    for (qsizetype i = 1; i <= n; ++i) {
        if (!polygon.objTochki->Item(i)->IsEqual(A1)) continue;
        if (polygon.TochkaNext(i)->IsEqual(A2) || polygon.TochkaPrev(i)->IsEqual(A2)) return true;
    }
    return false;
}

}  // namespace

XY ToXY(const tavTochka& Tochka) { return XY{Tochka.X, Tochka.Y}; }

double RasstDirr(const tavTochka& Tochka1, const tavTochka& Tochka2, bool blnRasst) {
    return RasstDirr(ToXY(Tochka1), ToXY(Tochka2), blnRasst);
}

double RasstDirrRound(const tavTochka& Tochka1, const tavTochka& Tochka2, bool blnRasst, bool blnRound) {
    return RasstDirrRound(XY{Tochka1.X2(0), Tochka1.Y2(0)}, XY{Tochka2.X2(0), Tochka2.Y2(0)}, blnRasst, blnRound);
}

double UgolTochki(const tavTochka& TochkaA, const tavTochka& TochkaB, const tavTochka& TochkaC) {
    return UgolTochki(ToXY(TochkaA), ToXY(TochkaB), ToXY(TochkaC));
}

QString RumbText(const tavTochka& Tochka1, const tavTochka& Tochka2, bool blnFull) {
    return RumbText(ToXY(Tochka1), ToXY(Tochka2), blnFull);
}

std::shared_ptr<tavTochka> PolarTochka(const tavTochka& Tochka, double& Dirr, double Rasst) {
    return resultPoint(PolarTochka(ToXY(Tochka), Dirr, Rasst), Rasst == 0, Tochka);
}

std::shared_ptr<tavTochka> Proekciya(const tavTochka& Tochka, const tavTochka& TochkaA, const tavTochka& TochkaB) {
    bool copy = false;
    XY p = Proekciya(ToXY(Tochka), ToXY(TochkaA), ToXY(TochkaB), &copy);
    return resultPoint(p, copy, TochkaA);
}

std::shared_ptr<tavTochka> ProekciyaDirr(const tavTochka& Tochka, const tavTochka& TochkaA, double Dirr) {
    bool copy = false;
    XY p = ProekciyaDirr(ToXY(Tochka), ToXY(TochkaA), Dirr, &copy);
    return resultPoint(p, copy, TochkaA);
}

double RasstDoPryamoy(const tavTochka& Tochka, const tavTochka& TochkaA, const tavTochka& TochkaB) {
    return RasstDoPryamoy(ToXY(Tochka), ToXY(TochkaA), ToXY(TochkaB));
}

bool IsTochkaNaOtrezke(const tavTochka& Tochka, const tavTochka& TochkaA, const tavTochka& TochkaB, double MaxRasst,
                       double Dopusk) {
    return IsTochkaNaOtrezke(ToXY(Tochka), ToXY(TochkaA), ToXY(TochkaB), MaxRasst, Dopusk);
}

std::shared_ptr<tavTochka> SeredinaOtrezka(const tavTochka& TochkaA, const tavTochka& TochkaB) {
    bool copy = false;
    XY p = SeredinaOtrezka(ToXY(TochkaA), ToXY(TochkaB), &copy);
    return resultPoint(p, copy, TochkaA);
}

std::shared_ptr<tavTochka> PeresechenieDirr(const tavTochka& Tochka1, const tavTochka& Tochka2, double Dirr1,
                                            double& Dirr2) {
    bool copy = false;
    std::optional<XY> p = PeresechenieDirr(ToXY(Tochka1), ToXY(Tochka2), Dirr1, Dirr2, &copy);
    if (!p) return nullptr;
    return resultPoint(*p, copy, Tochka2);
}

bool PeresechenieOtrezkov(const tavTochka& A1, const tavTochka& A2, const tavTochka& B1, const tavTochka& B2,
                          std::shared_ptr<tavTochka>& Tochka, bool& blnSame, bool blnRasst, double& Rasst,
                          const tavPolygon* Polygon1, const tavPolygon* Polygon2, int Digits) {
    const XY a1 = ToXY(A1), a2 = ToXY(A2), b1 = ToXY(B1), b2 = ToXY(B2);
    if (std::min(a1.X, a2.X) > std::max(b1.X, b2.X) || std::max(a1.X, a2.X) < std::min(b1.X, b2.X) ||
        std::min(a1.Y, a2.Y) > std::max(b1.Y, b2.Y) || std::max(a1.Y, a2.Y) < std::min(b1.Y, b2.Y)) {
        blnSame = false;
        return false;  // boxes apart: Tochka is left as it is
    }
    std::optional<XY> crossing;
    bool result = PeresechenieOtrezkov(a1, a2, b1, b2, crossing, blnSame, blnRasst, Rasst, Digits);
    Tochka = crossing ? newPoint(*crossing) : nullptr;
    if (result || !crossing || !Polygon1 || !Polygon2) return result;
    const double lenA = RasstDirr(a1, a2, true);
    if (RasstDirr(a1, *crossing, true) - lenA <= -0.0001 && RasstDirr(a2, *crossing, true) - lenA <= -0.0001)
        return false;  // inside A but not inside B

    // Sides of two parcels meeting at a shared corner, with A running into the other parcel.
    const tavTochka* shared = nullptr;
    for (const tavTochka* a : {&A1, &A2})
        for (const tavTochka* b : {&B1, &B2})
            if (!shared && a->IsEqual(*b)) shared = a;
    if (!shared || !Polygon1->IsUch(false) || !Polygon2->IsUch(false) || isSideOf(*Polygon2, A1, A2)) return false;
    const auto middle = SeredinaOtrezka(A1, A2);
    if (!Polygon2->IsPointInPolygonGeo(*middle, false, false, false, false, nullptr)) return false;
    Rasst = 0;
    Rasst = Servis::RoundBySetting(RasstDoPryamoy(*shared, A1, A2), Digits);
    return Rasst > 0.0001;
}

bool PeresechenieOtrezkovT(const tavTochka& A1, const tavTochka& A2, const tavTochka& B1, const tavTochka& B2,
                           std::shared_ptr<tavTochka>& Tochka) {
    std::optional<XY> crossing;
    bool result = PeresechenieOtrezkovT(ToXY(A1), ToXY(A2), ToXY(B1), ToXY(B2), crossing);
    if (crossing) {
        if (!Tochka) Tochka = std::make_shared<tavTochka>();
        Tochka->X = crossing->X;
        Tochka->Y = crossing->Y;
    }
    return result;
}

void CalcAffinByOldNew(const tavPolygon& Polygon, double& mp, int Digits, tavWGSconvert& WGSconvert) {
    std::vector<OldNewXY> points;
    points.reserve(static_cast<std::size_t>(Polygon.objTochki->Count()));
    for (const auto& t : *Polygon.objTochki) points.push_back(OldNewXY{t->Xold(), t->Yold(), t->X, t->Y});
    AffineParams p = CalcAffinByOldNew(points, mp, Digits);
    WGSconvert.a0 = p.a0;
    WGSconvert.a1 = p.a1;
    WGSconvert.a2 = p.a2;
    WGSconvert.b0 = p.b0;
    WGSconvert.b1 = p.b1;
    WGSconvert.b2 = p.b2;
}

std::shared_ptr<tavWGSconvert> CalcAffinByOldNew(const tavPolygon& Polygon, double& mp, int Digits,
                                                 std::shared_ptr<tavWGSconvert> WGSconvert) {
    if (!WGSconvert) WGSconvert = std::make_shared<tavWGSconvert>();
    CalcAffinByOldNew(Polygon, mp, Digits, *WGSconvert);
    return WGSconvert;
}

std::shared_ptr<tavTochka> ScreenToTochka(double X, double Y, bool blnScreen) {
    return newPoint(ScreenToXY(X, Y, blnScreen));
}

void TochkiToN_E_All(const std::function<void(double percent)>& progress) {
    Servis::Project& project = Servis::project();
    const qsizetype n = project.collPolygons.Count();
    qsizetype i = 0;
    for (const auto& contour : project.collPolygons) {
        ++i;
        if (contour && contour->ToTochkiNE()) contour->TochkiToN_E();
        if (progress && n > 0) progress(static_cast<double>(i) * 100.0 / static_cast<double>(n));
    }
    project.boolSaveZapros = true;
}

}  // namespace Zadachi
