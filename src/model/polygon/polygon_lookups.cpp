// Point lookups of a contour (by name, by coordinates, on a side), the names and coordinate keys
// of its points, attributes passed to all of its points, and small questions about its sides.

#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/intersections.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

using namespace model_detail;

namespace {
Zadachi::XY Xy(const tavTochka& p) { return {p.X, p.Y}; }
}  // namespace

qsizetype tavPolygon::FindTochka(const QString& strName, bool blnFullName, bool blnFindInVnutr) const {
    for (qsizetype i = 1; i <= objTochki->Count(); ++i) {
        const auto& p = objTochki->Item(i);
        if ((blnFullName ? p->NameFull(false) : p->Name()) == strName) return i;
    }
    if (!IsVnutr() && blnFindInVnutr && IsVnutrKonturs()) {
        for (const auto& v : *VnutrKonturs)
            if (const qsizetype k = v->FindTochka(strName, blnFullName, false)) return k;
    }
    return 0;
}

qsizetype tavPolygon::FindTochkaByCoor(const tavTochka& objTochka, bool blnFindInVnutr) const {
    for (qsizetype i = 1; i <= objTochki->Count(); ++i)
        if (objTochki->Item(i)->IsEqual(objTochka)) return i;
    if (!IsVnutr() && blnFindInVnutr && VnutrKonturs) {
        for (const auto& v : *VnutrKonturs)
            if (const qsizetype k = v->FindTochkaByCoor(objTochka, false)) return k;
    }
    return 0;
}

qsizetype tavPolygon::FindTochkaOnLine(const tavTochka& objTochka, bool blnFindInVnutr, double dblDopusk,
                                       double dblDopuskOutStvor) const {
    for (qsizetype i = 1; i <= objTochki->Count(); ++i) {
        if (Zadachi::IsTochkaNaOtrezke(Xy(objTochka), Xy(*objTochki->Item(i)), Xy(*TochkaNext(i)), dblDopusk,
                                       dblDopuskOutStvor))
            return i;
    }
    if (!IsVnutr() && blnFindInVnutr && VnutrKonturs) {
        for (const auto& v : *VnutrKonturs)
            if (const qsizetype k = v->FindTochkaOnLine(objTochka, false)) return k;
    }
    return 0;
}

qsizetype tavPolygon::TochkaToI(const tavTochka& objTochka, bool blnNoNameTest) const {
    for (qsizetype i = 1; i <= objTochki->Count(); ++i) {
        const auto& p = objTochki->Item(i);
        if ((blnNoNameTest || p->Name() == objTochka.Name()) && p->X == objTochka.X && p->Y == objTochka.Y) return i;
    }
    return 0;
}

void tavPolygon::TochkiToCollCoord(OrderedCollection<QString>& collCoord) const {
    if (tochkiXR.size() != objTochki->Count() + 1) Servis::Raise(Err::OutOfRange);
    for (qsizetype i = 1; i <= objTochki->Count(); ++i) {
        // Added under itself unless present (one look-up).
        const QString key = Servis::NumText(tochkiXR[i]) + QStringLiteral("_") + Servis::NumText(tochkiYR[i]);
        collCoord.TryAdd(key, key);
    }
}

void tavPolygon::CopyAttribute(double dblX, double dblY, bool blnNew, const QString& strMZ, const QString& strGran,
                               const QString& strName, double dblSKP, bool blnChangeName,
                               const QString& strGeopointOpred, const QString& strFormula, qint16 intPointType,
                               qint16 intGranType) {
    for (const auto& p : *objTochki)
        p->CopyAttribute(dblX, dblY, blnNew, strMZ, strGran, strName, dblSKP, blnChangeName, strGeopointOpred,
                         strFormula, intPointType, intGranType);
}

void tavPolygon::TochkiNameImport() {
    for (const auto& p : *objTochki) p->SetNameImport(p->Name());
}

void tavPolygon::TochkiNameClear(quint8 bytOpt) {
    const bool all = bytOpt != 0 && !IsShema();
    for (const auto& p : *objTochki)
        if (all || p->IsNew) p->SetName(QString());
}

bool tavPolygon::IsNewLine(qsizetype i) const {
    const qsizetype n = objTochki->Count();
    if (i == 0 || i > n) i = 1;
    const auto& p = objTochki->Item(i);
    if (IsMP() && p->IsGranType()) return p->IsGranTypeNew();
    return p->IsNew || TochkaNext(i)->IsNew;
}

bool tavPolygon::IsNewLines(bool blnIsNew, bool& IsGranTypeDots) const {
    for (const auto& p : *objTochki) {
        if (p->IsNew == blnIsNew) {
            IsGranTypeDots = p->IsGranTypeDots();
            return true;
        }
    }
    return false;
}

bool tavPolygon::IsTavToPM() const { return IsPM() ? IsUchToDoc(false) : Servis::settings().blnOboznTAV; }

bool tavPolygon::IsParallelogram() const {
    if (objTochki->Count() != 4) return false;
    return Rasst(3) == Rasst(1) && Rasst(4) == Rasst(2);
}
