// The contour object: construction, the point list, links to other contours, the choice of the
// parent, coordinate zones.

#include "model/polygon/polygon.h"

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/model_support.h"

using namespace model_detail;

tavPolygon::~tavPolygon() = default;

tavPolygon::tavPolygon()
    : objTochki(std::make_shared<TochkaList>()) {}

// A classifier row's code (column 1); empty when the table is not loaded or too short.
static QString DictionaryCode(const Array2D& table, qsizetype row) { return table.At(row, 1); }

QString tavPolygon::DefaultAssignationCode() { return DictionaryCode(tavXSD::dicts().dicAssBuilding, 2); }
QString tavPolygon::DefaultKeyParameterType() { return DictionaryCode(tavXSD::dicts().dicTypeParameter, 5); }
QString tavPolygon::DefaultMethod() { return DictionaryCode(tavXSD::dicts().dicMethodFormation, 0); }

QString tavPolygon::DefaultCodeZone() {
    switch (Servis::project().bytObjectKP) {
    case 0: return QStringLiteral("218020000000");
    case 1: return QStringLiteral("218010000000");
    default: return QStringLiteral("218040000000");
    }
}

void tavPolygon::SetTipPod(qint32 value) {
    TipPod = value;
    if (value == 70)
        for (const auto& p : *objTochki) p->IsNew = false;
}

void tavPolygon::SetR(double value) { r = Servis::RoundBySetting(value, 2); }

// ---- Points

std::shared_ptr<tavTochka> tavPolygon::AddTochka(const QString& Name_, double X, double Y, bool blnNew,
                                                 const QString& strMZ, const QString& strGran, double dblSKP,
                                                 const QString& strGeopointOpred, const QString& strKNcross,
                                                 double dblH1, double dblH2, const QString& strFormula,
                                                 bool blnLandDispute, qint32 intPointType, qint32 intGranType,
                                                 std::shared_ptr<tavTochka> objTochka) {
    tavTochka::CheckedCoordinate(X, Name_);
    tavTochka::CheckedCoordinate(Y, Name_);
    auto p = objTochka ? std::move(objTochka) : std::make_shared<tavTochka>();
    p->X = X;
    p->Y = Y;
    p->SetName(Name_);
    p->IsNew = blnNew;
    p->SetMZ(strMZ);
    p->SetGran(strGran);
    p->SKP = dblSKP;
    p->SetGeopointOpred(strGeopointOpred);
    p->SetKNcross(strKNcross);
    p->H1 = dblH1;
    p->H2 = dblH2;
    p->SetFormula(strFormula);
    p->LandDispute = blnLandDispute;
    p->PointType = intPointType;
    p->GranType = intGranType;
    objTochki->Add(p);
    return p;
}

void tavPolygon::AddObjTochka(std::shared_ptr<tavTochka> objTochka) { objTochki->Add(std::move(objTochka)); }

void tavPolygon::AddTochkaAsOld(const tavTochka& objTochka) {
    auto p = objTochka.Clone(nullptr, false);
    p->SetOldData(objTochka);
    p->X = 0;
    p->Y = 0;
    objTochki->Add(p);
}

qsizetype tavPolygon::TochkaNextI(qsizetype i) const { return i == objTochki->Count() ? 1 : i + 1; }
qsizetype tavPolygon::TochkaPrevI(qsizetype i) const { return i == 1 ? objTochki->Count() : i - 1; }
std::shared_ptr<tavTochka> tavPolygon::TochkaNext(qsizetype i) const { return objTochki->Item(TochkaNextI(i)); }
std::shared_ptr<tavTochka> tavPolygon::TochkaPrev(qsizetype i) const { return objTochki->Item(TochkaPrevI(i)); }

bool tavPolygon::IsTochkiAllNewOrOld(bool blnNew) const {
    for (const auto& p : *objTochki)
        if (p->IsNew != blnNew) return false;
    return true;
}

void tavPolygon::TochkiIsNew(bool blnNew) {
    for (const auto& p : *objTochki) p->IsNew = blnNew;
}

void tavPolygon::ClearOldKoor() {
    for (const auto& p : *objTochki) {
        p->SetXold(0);
        p->SetYold(0);
        p->SetSKPold(0);
    }
}

void tavPolygon::OkruglKoor() {
    for (const auto& p : *objTochki) p->OkruglKoor();
}

void tavPolygon::TochkiToColl(OrderedCollection<QString>& collNames) const {
    for (const auto& p : *objTochki)
        if (!p->Name().isEmpty() && !collNames.Exists(p->Name())) collNames.Add(p->Name(), p->Name());
}

void tavPolygon::Geopoint_Opred_Clean() {
    for (const auto& p : *objTochki) p->SetGeopointOpred(QString());
}

qint32 tavPolygon::CountPointEqualName(const tavPolygon& other) const {
    qint32 n = 0;
    for (const auto& a : *objTochki) {
        if (a->IsNew) continue;
        for (const auto& b : *other.objTochki)
            if (!b->IsNew && a->Name() == b->Name()) ++n;
    }
    return n;
}

// ---- Parents

std::shared_ptr<WeakPolygonList> tavPolygon::ParentsReal(bool AddEnabled, bool AddDisabled) const {
    if (AddEnabled && AddDisabled) return Parents;
    auto result = std::make_shared<WeakPolygonList>();
    if (!Parents) return result;
    for (const auto& w : *Parents) {
        const auto p = w.lock();
        if (!p) continue;
        const bool disabled = isChVnutrDel(p->Name);
        if ((disabled && AddDisabled) || (!disabled && AddEnabled)) result->Add(w);
    }
    return result;
}

qint32 tavPolygon::ParentsRealVnutrCount() const {
    qint32 n = 0;
    if (!Parents) return n;
    for (const auto& w : *Parents) {
        const auto p = w.lock();
        if (!p || !p->VnutrKonturs) continue;
        for (const auto& v : *p->VnutrKonturs) {
            if (v && v->Name == Name) {
                ++n;
                break;
            }
        }
    }
    return n;
}

bool tavPolygon::IsParent(const tavPolygon& PolCache) const {
    if (!Parents) return false;
    for (const auto& w : *Parents) {
        const auto p = w.lock();
        if (p && p->Name == PolCache.Name) return true;
    }
    return false;
}

void tavPolygon::SetParent() {
    m_Parent.reset();
    if (!Parents || Parents->isEmpty()) return;
    const qsizetype none = 0;
    qsizetype first = none, unified = none, refined = none, ceasing = none, formed = none, withNumber = none,
              withoutNumber = none;
    for (qsizetype k = 1; k <= Parents->Count(); ++k) {
        const auto p = Parents->Item(k).lock();
        if (!p || !p->ToDoc || isChVnutrDel(p->Name)) continue;
        if (first == none) first = k;
        const qint32 t = p->TipPod;
        if (t == 3 && unified == none) {
            unified = k;
        } else if ((t == 0 || t == 2) && refined == none) {
            refined = k;
        } else if (t == 15 && ceasing == none) {
            ceasing = k;
            if (TipPod == 68) break;
        } else if (p->IsObr() && formed == none) {
            formed = k;
        } else if (QString designation = p->OboznT(true, false, false); Servis::TestKN(designation, 3)) {
            if (withNumber == none) withNumber = k;
        } else if (withoutNumber == none) {
            withoutNumber = k;
        }
    }
    qsizetype chosen = none;
    if (unified != none) {
        chosen = unified;
    } else if (TipPod == 68) {
        chosen = ceasing;
    } else if (IsChast(true, false, false, true, false) && !IsChastObr()) {
        if (TipPod == 63 && ceasing != none) chosen = ceasing;
        else if (refined != none) chosen = refined;
        else if (ceasing != none) chosen = ceasing;
        else chosen = first;
    } else if (formed != none) {
        chosen = formed;
    } else if (refined != none) {
        chosen = refined;
    } else if (ceasing != none) {
        chosen = ceasing;
    } else if (first == none) {
        chosen = none;
    } else if (first == withoutNumber && withNumber != none) {
        chosen = withNumber;
    } else {
        chosen = first;
    }
    if (chosen != none) m_Parent = Parents->Item(chosen);
}

void tavPolygon::SetParentForAll(const PolygonList* objCollection) {
    if (!objCollection) return;
    for (const auto& p : *objCollection)
        if (p && p->ToDoc) p->SetParent();
}

// ---- Zones

bool tavPolygon::IsTochkiInZone(quint8 zone) const {
    if (zone == Servis::project().bytCoordZoneProject) return true;
    for (qsizetype k = 1; k <= 2 && k <= objTochki->Count(); ++k) {
        const auto& p = objTochki->Item(k);
        if (p->Xzone(zone) != 0 || p->Yzone(zone) != 0) return true;
    }
    return false;
}

void tavPolygon::TestZones() {
    auto zones = std::make_shared<ZoneNumberList>();
    for (quint8 z = 1; z <= 10; ++z)
        if (IsTochkiInZone(z)) zones->Add(z, QString::number(z));
    Zones = zones;
}

void tavPolygon::ETCadd(const QString& value) {
    if (value.isEmpty()) return;
    if (!ETC.isEmpty()) ETC += QStringLiteral("\r\n");
    ETC += value;
}

bool tavPolygon::IsDiagramTP() const { return DiagramTP.size() > 6; }

QString tavPolygon::UndergroundText() const {
    switch (Underground) {
    case 0: return QStringLiteral("наземный");
    case 1: return QStringLiteral("надземный");
    case 2: return QStringLiteral("подземный");
    default: return QString();
    }
}

// Kept in one line: each CR becomes the character 166, and the record stores the text so.
void tavPolygon::SetServitut(const QString& value) { Servitut = Servis::EncodeCR(value); }
