// Kinds of contours: the display texts of the kind codes and the kind predicates.

#include "common/cadastral_numbers.h"
#include "common/project_state.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"

using namespace model_detail;

namespace {
bool In(qint32 v, std::initializer_list<qint32> codes) {
    for (qint32 c : codes)
        if (c == v) return true;
    return false;
}
}  // namespace

void tavPolygon::SetTipPodNewUch() {
    const quint8 w = Servis::project().bytVidRabot;
    SetTipPod(IsMP() && (w == 7 || w == 8 || w == 10 || w == 11) ? 0 : 5);
}

QString tavPolygon::TipPodStr() const {
    const bool tpOrKkr = IsTP() || IsKKR();
    const QString noun = IsKP() ? QStringLiteral("объект") : QStringLiteral("участок");
    QString t;
    switch (TipPod) {
    case 0: t = noun + QStringLiteral(" уточняемый"); break;
    case 2: t = noun + QStringLiteral(" уточняемый многоконтурный"); break;
    case 3: t = noun + QStringLiteral(" единое землепользование"); break;
    case 5: t = noun + QStringLiteral(" образуемый"); break;
    case 7: t = noun + QStringLiteral(" образуемый многоконтурный"); break;
    case 10: t = noun + QStringLiteral(" измененный"); break;
    case 12: t = noun + QStringLiteral(" измененный многоконтурный"); break;
    case 15: t = noun + QStringLiteral(" прекращающий существование"); break;
    case 20: t = QStringLiteral("участок (прочее)"); break;
    case 30: t = QStringLiteral("внутренний контур"); break;
    case 34: t = QStringLiteral("машино-место"); break;
    case 35:
        t = tpOrKkr ? QStringLiteral("существующий контур ОКС") : QStringLiteral("ЧЗУ существующий объект недвижимости");
        break;
    case 37: t = QStringLiteral("ЧЗУ существующий объект недвижимости многоконтурный"); break;
    case 40:
        t = tpOrKkr ? QStringLiteral("образуемый контур ОКС") : QStringLiteral("ЧЗУ образуемый объект недвижимости");
        break;
    case 42: t = QStringLiteral("ЧЗУ образуемый объект недвижимости многоконтурный"); break;
    case 45: t = QStringLiteral("ЧЗУ существующая (прочее)"); break;
    case 47: t = QStringLiteral("ЧЗУ существующая (прочее) многоконтурная"); break;
    case 50: t = QStringLiteral("ЧЗУ образуемая (прочее)"); break;
    case 52: t = QStringLiteral("ЧЗУ образуемая (прочее) многоконтурная"); break;
    case 58: t = QStringLiteral("часть объекта недвижимости"); break;
    case 63: t = tpOrKkr ? QStringLiteral("удаляемый контур ОКС") : QStringLiteral("ЧЗУ прекращающая существование"); break;
    case 65: t = tpOrKkr ? QStringLiteral("внутренний контур ОКС") : QStringLiteral("внутренний контур части"); break;
    case 68: t = QStringLiteral("часть исходного участка (перераспределение)"); break;
    case 70: t = QStringLiteral("схема геодезических построений"); break;
    case 80:
        t = tpOrKkr ? QStringLiteral("существующий контур ОКС - линейный")
            : IsKP() ? QStringLiteral("часть границы линейная")
                     : QStringLiteral("линейный (прочее)");
        break;
    case 82: t = tpOrKkr ? QStringLiteral("образуемый контур ОКС - линейный") : QStringLiteral("линейный (прочее)"); break;
    case 83:
        t = tpOrKkr ? QStringLiteral("удаляемый контур ОКС - линейный")
            : IsKP() ? QStringLiteral("часть границы прекращающая существование")
                     : QStringLiteral("линейный (прочее)");
        break;
    case 85: t = QStringLiteral("линейная часть"); break;
    case 90: t = tpOrKkr ? QStringLiteral("существующий контур ОКС - окружность") : QStringLiteral("точечный"); break;
    case 92: t = tpOrKkr ? QStringLiteral("образуемый контур ОКС - окружность") : QStringLiteral("точечный"); break;
    case 93: t = tpOrKkr ? QStringLiteral("удаляемый контур ОКС - окружность") : QStringLiteral("точечный"); break;
    case 95: t = QStringLiteral("спец.метки"); break;
    default: break;  // 33 (virtual contour of a single real-estate complex) and unknown codes
    }
    if (tpOrKkr) t.remove(QStringLiteral("ЧЗУ "));
    if (IsKP()) t.replace(QStringLiteral("ЧЗУ"), QStringLiteral("часть"));
    return t;
}

bool tavPolygon::IsTav() const { return TipPod < 70; }

bool tavPolygon::IsLine(bool AddShema, bool AddChast) const {
    if (TipPod < 70 || TipPod > 89) return false;
    if (TipPod == 70 && !AddShema) return false;
    if (TipPod == 85 && !AddChast) return false;
    return true;
}

bool tavPolygon::IsTochki(bool AddMetki, bool AddUtr) const {
    return TipPod == 90 || TipPod == 92 || (TipPod == 93 && AddUtr) || (TipPod == 95 && AddMetki);
}

bool tavPolygon::IsTochkiInPolygon() const { return objTochki->Count() > 0; }
bool tavPolygon::IsMetki() const { return TipPod == 95; }
bool tavPolygon::IsShema() const { return TipPod == 70; }
bool tavPolygon::IsMM() const { return TipPod == 34; }
bool tavPolygon::IsVnutr() const { return TipPod == 30 || TipPod == 65; }
bool tavPolygon::IsUtochn() const { return In(TipPod, {0, 2, 3}); }
bool tavPolygon::IsIzmen() const { return TipPod == 10 || TipPod == 12; }
bool tavPolygon::IsObr() const { return In(TipPod, {5, 7, 40, 42, 50, 52, 82, 92}); }
bool tavPolygon::IsMK() const { return In(TipPod, {2, 7, 12, 37, 42, 47, 52}); }
bool tavPolygon::IsUchIshod() const { return In(TipPod, {0, 2, 3, 10, 12, 15}); }

bool tavPolygon::IsUtr(bool AddVnutr) const {
    if (In(TipPod, {15, 63, 83, 93})) return true;
    return AddVnutr && IsVnutrUtrToDoc();
}

bool tavPolygon::IsVnutrUtrToDoc() const {
    if (TipPod != 30 || !ToDoc || !Parent()) return false;
    if (!Parents || Parents->isEmpty()) return false;
    for (const auto& w : *Parents) {
        const auto p = w.lock();
        if (p && p->IsUchToDoc(false) && !isChVnutrDel(p->Name)) return false;
    }
    return true;
}

bool tavPolygon::IsChastObr() const { return In(TipPod, {40, 42, 50, 52}); }
bool tavPolygon::IsChastUcht(bool AddOld) const { return In(TipPod, {35, 37, 45, 47}) || (AddOld && TipPod == 63); }
bool tavPolygon::IsStroenie(bool AddOld) const { return In(TipPod, {35, 37, 40, 42}) || (AddOld && TipPod == 63); }

bool tavPolygon::IsChast(bool AddOldChast, bool AddChProtocol, bool AddChLine, bool AddStroen, bool AddKKR) const {
    if (IsKKR() && !AddKKR) return false;
    if (TipPod == 68) return AddChProtocol;
    if (TipPod == 85) return AddChLine;
    if (TipPod == 63) return AddOldChast;
    const qint32 low = AddStroen ? 35 : 45;
    return TipPod >= low && TipPod <= 64;
}

bool tavPolygon::IsUch(bool blnAddVnutr) const {
    if (TipPod >= 0 && TipPod <= 29) return true;
    if (blnAddVnutr) {
        const auto p = Parent();
        if (p) return p->IsUch(false);
    }
    return false;
}

bool tavPolygon::IsUchToDoc(bool AddUtr) const {
    return (ToDoc && TipPod >= 0 && TipPod <= 12) || (AddUtr && IsUtr(false));
}

bool tavPolygon::IsUchIshodToDoc() const { return ToDoc && IsUchIshod(); }

bool tavPolygon::IsSmegn() const {
    if (TipPod == 20) return true;
    if (TipPod == 30) {
        const auto p = Parent();
        return p && p->TipPod == 20;
    }
    return false;
}

bool tavPolygon::isEZ() const { return TipPod == 3 && VneshKonturs && !VneshKonturs->isEmpty(); }

bool tavPolygon::IsVnutrKonturs() const {
    return VnutrKonturs && !VnutrKonturs->isEmpty() && (IsChast(true, true, false, true, true) || IsUch(false));
}

bool tavPolygon::IsVneshKonturs() const {
    return VneshKonturs && !VneshKonturs->isEmpty() && (IsChast(true, true, false, true, true) || IsUch(false));
}

bool tavPolygon::IsVnutrKontursToDoc(qint32* lngCount) const {
    if (!IsVnutrKonturs()) return false;
    bool any = false;
    for (const auto& v : *VnutrKonturs) {
        if (!v || !v->ToDoc) continue;
        any = true;
        if (!lngCount || *lngCount == -1) return true;
        ++*lngCount;
    }
    return any;
}

bool tavPolygon::IsSub() const {
    if (!IsTP()) return false;
    const quint8 k = Servis::project().bytTipTP;
    return TipPod == 58 || (TipPod == 85 && (k == 1 || k == 3 || k == 5));
}

bool tavPolygon::IsConstruction(bool IsAllProject, const tavOKS* objOKS) const {
    const quint8 k = Servis::project().bytTipTP;
    if (!IsAllProject) {
        if (!IsTP() && !IsKKR()) return false;
        if (IsTP() && k != 1 && k != 3 && k != 5) return false;
    }
    if (!IsLine(false, false) && !(objTochki->Count() == 1 && IsTochki(false, true))) return false;
    if (IsTP() && k == 5 && objOKS) {
        if (const auto& first = objOKS->FirstPolygon) return first->TP != 0;
    }
    return true;
}

bool tavPolygon::IsOKS(bool AddVnutr, bool AddSub, bool /*AddOverground*/, bool IsAllProject) const {
    if (IsVnutr()) {
        if (!AddVnutr || !Parents) return false;
        for (const auto& w : *Parents) {
            const auto p = w.lock();
            if (p && p->IsOKS()) return true;
        }
        return false;
    }
    return IsConstruction(IsAllProject, nullptr) || IsStroenie(true) || (AddSub && IsSub());
}

bool tavPolygon::IsDeleteKontur() const { return IsOKS(true, true, true, false) && IsUtr(false); }

bool tavPolygon::IsDeleteKonturTP(std::shared_ptr<tavPolygon>* PolTestDelete) const {
    const tavPolygon* t = this;
    if (PolTestDelete && *PolTestDelete) t = PolTestDelete->get();
    else if (PolTestDelete) *PolTestDelete = std::const_pointer_cast<tavPolygon>(weak_from_this().lock());
    if (!(IsTP() || (IsKKR() && t->IsOKS(true, true, true, false)))) return false;
    if (t->IsDeleteKontur()) return !(IsKKR() && t->PolSmegNew());
    if (t->IsVnutr()) {
        const auto p = t->Parent();
        return p && p->IsDeleteKontur();
    }
    return false;
}

bool tavPolygon::IsChVnutr(std::shared_ptr<tavPolygon>* objParent) const {
    if (!IsVnutr()) return false;
    const auto p = Parent();
    if (!p || !p->IsChast(true, false, false, true, false)) return false;
    if (objParent) *objParent = p;
    return true;
}

bool tavPolygon::isChVnutrDel(const QString& strParentName) const {
    const QString wanted = strParentName.trimmed();
    for (const QString& line : ChVnutrDel.split(QChar(u'\r')))
        if (line.trimmed() == wanted && !ChVnutrDel.isEmpty()) return true;
    return false;
}

bool tavPolygon::IsEntryENKbuilding() const { return TP == 0 && IsStroenie(true); }

QString tavPolygon::EntryENKcode() const {
    return IsEntryENKbuilding() ? QStringLiteral("002001002000") : QStringLiteral("002001004000");
}

bool tavPolygon::IsNeedUnderline() const {
    return (Servis::project().bytDrawingKind < 3 && IsIzmen()) || TipPod == 15 || TipPod == 63;
}

QString tavPolygon::GetUZkind() const {
    auto byLevel = [this](int ground, int above, int under) {
        switch (Underground) {
        case 0: return QString::number(ground);
        case 1: return QString::number(above);
        case 2: return QString::number(under);
        default: return QString();
        }
    };
    if (In(TipPod, {35, 37, 63, 80})) return byLevel(2200, 2600, 2400);
    if (In(TipPod, {40, 42, 82})) return byLevel(2100, 2500, 2300);
    if (TipPod == 58 || TipPod == 85) return IsExist() ? QStringLiteral("2800") : QStringLiteral("2700");
    return QString();
}

void tavPolygon::AddPrintUZ() {
    const QString kind = GetUZkind();
    if (kind.isEmpty() || kind.toShort() <= 0) return;
    auto& coll = Servis::project().collPrintUZ;
    if (!coll.Exists(kind)) coll.Add(kind, kind);
}

bool tavPolygon::IsKvartal() const {
    bool ok = false;
    Servis::TestKNFormat(OboznT(), Servis::KNBlock, ok);
    return ok;
}

bool tavPolygon::IsApartHouse() const { return Assignation_Code == QStringLiteral("204003000000"); }

bool tavPolygon::IsHouseWithFlats() const {
    if (Flats.isEmpty() && MM.isEmpty()) return false;
    if (!IsStroenie(true)) return false;
    const bool singleComplexTP = IsTP() && Servis::project().bytTipTP == 5;
    return !singleComplexTP || IsObr();
}

bool tavPolygon::IsMainObject(bool AddUtr) const {
    switch (ProjectType()) {
    case 0:
    case 4: {
        bool r = IsUchToDoc(AddUtr);
        if (!r) {
            if (IsUch(false)) r = false;
            else if (TipPod == 68) r = true;
            else if (const auto p = Parent()) r = p->IsUchToDoc(AddUtr);
        }
        if (!r && IsKKR()) r = IsStroenie(true);
        return r;
    }
    case 1: return IsStroenie(true) || IsConstruction(false, nullptr);
    case 2:
    case 3: return IsUchToDoc(AddUtr);
    default: return false;
    }
}

bool tavPolygon::IsSameType(const tavPolygon& o) const {
    return (IsTav() && o.IsTav()) || (IsLine(true, true) && o.IsLine(true, true)) ||
           (IsTochki(true, true) && o.IsTochki(true, true));
}
