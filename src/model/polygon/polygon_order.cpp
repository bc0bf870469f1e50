// Which points a contour lists and in which order: removal of stretches and of points too close
// to their successor, a new starting point, the orientation, the north-western start and the
// orientation asked by the registry writers.

#include <cmath>

#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"

void tavPolygon::DeleteTochki(qsizetype& iStart, qsizetype& iEnd) {
    const qsizetype n = objTochki->Count();
    if (n == 0 || iStart < 1 || iEnd < 1 || iStart > n || iEnd > n) return;
    if (iStart < iEnd) {
        for (qsizetype k = iEnd - 1; k >= iStart + 1; --k) objTochki->Remove(k);
        iEnd = iStart + 1;
        return;
    }
    for (qsizetype k = n; k >= iStart + 1; --k) objTochki->Remove(k);
    for (qsizetype k = iEnd - 1; k >= 1; --k) objTochki->Remove(k);
    iStart = objTochki->Count();
    iEnd = 1;
}

void tavPolygon::ChangeFirstTochka(qsizetype iStart) {
    const qsizetype n = objTochki->Count();
    if (iStart < 2 || iStart > n) return;
    auto list = std::make_shared<TochkaList>();
    for (qsizetype k = iStart; k <= n; ++k) list->Add(objTochki->Item(k));
    for (qsizetype k = 1; k < iStart; ++k) list->Add(objTochki->Item(k));
    objTochki = list;
}

QString tavPolygon::TochkiDelRetry(double dblRasst) {
    QString names;
    for (;;) {
        const qsizetype n = objTochki->Count();
        auto list = std::make_shared<TochkaList>();
        for (qsizetype i = 1; i <= n; ++i) {
            const auto& p = objTochki->Item(i);
            if (Zadachi::RasstDirr(*p, *TochkaNext(i), true) > dblRasst) {
                list->Add(p);
            } else {
                if (!names.isEmpty()) names += QLatin1Char(',');
                names += p->NameFull();
            }
        }
        objTochki = list;
        if (list->Count() >= n) return names;
    }
}

bool tavPolygon::IsPoChasovoy() { return !(dblAreaTemp < 0); }

void tavPolygon::TochkiPoChasovoy(bool blnProtiv, bool blnSmegChange, double TAVspecify) {
    if (!IsTav()) return;
    const qsizetype n = objTochki->Count();
    if (n < 3) return;
    const double area = TAVspecify != 0 ? TAVspecify : dblAreaTemp;
    const bool clockwise = !(area < 0);
    if (clockwise != blnProtiv) return;
    auto list = std::make_shared<TochkaList>();
    const auto& old = *objTochki;
    auto first = old.Item(1)->Clone();
    if (blnSmegChange) {
        first->Smeg = old.Item(n)->Smeg;
        first->SetGran(old.Item(n)->Gran());
    }
    list->Add(first);
    for (qsizetype k = n; k >= 2; --k) {
        auto copy = old.Item(k)->Clone();
        if (blnSmegChange) {
            copy->Smeg = old.Item(k - 1)->Smeg;
            copy->SetGran(old.Item(k - 1)->Gran());
        }
        list->Add(copy);
    }
    objTochki = list;
}

void tavPolygon::TochkiToN_E() {
    const auto centre = CentrTygLight();
    const Zadachi::XY c = Zadachi::ToXY(*centre);
    const qsizetype n = objTochki->Count();
    qsizetype chosen = 0;
    for (const bool narrow : {true, false}) {
        double farthest = -1;
        for (qsizetype i = 1; i <= n; ++i) {
            const Zadachi::XY p = Zadachi::ToXY(*objTochki->Item(i));
            if (p.X == c.X && p.Y == c.Y) continue;  // the centre itself has no direction
            if (!Zadachi::IsDirrNW(Zadachi::RasstDirr(c, p, false), narrow)) continue;
            const double d = Zadachi::RasstDirr(c, p, true);
            if (d > farthest) {
                farthest = d;
                chosen = i;
            }
        }
        if (chosen != 0) break;
    }
    ChangeFirstTochka(chosen);
    TochkiPoChasovoy(false, false, 0);
}

bool tavPolygon::IsAntiClockWise(bool IsSchemaParcels) const {
    if (IsVnutr()) return false;
    if (!Servis::IsMPorKKR() && !IsSchemaParcels) return false;
    switch (Servis::settings().bytClockWise) {
    case 0:
        return false;
    case 1:
        return true;
    case 2:
        return IsVnutrKontursToDoc();
    default:
        return false;
    }
}
