// The object block's own answers and its locations.

#include "model/buildings/oks.h"

#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "geometry/numeric.h"
#include "model/polygon/polygon.h"
#include "model/buildings/sub.h"

bool tavOKS::IsObr() const { return FirstPolygon && FirstPolygon->IsObr(); }

QString tavOKS::KN() const {
    if (!FirstPolygon || IsObr()) return QString();
    return FirstPolygon->ChKNValue();
}

QString tavOKS::KNorObozn() const {
    if (!FirstPolygon) return QString();
    return IsObr() ? FirstPolygon->OboznT(true, false, false) : KN();
}

namespace {

void AddTo(tavOKS& block, const std::shared_ptr<tavAddress>& address, const QString& key) {
    Servis::AddObjectIfNew(block.collLocations, key, address);
    QString region = address->Region;
    Servis::GetOrAddString(block.collRegions, region, region);
}

}  // namespace

void tavOKS::AddLocation(const std::shared_ptr<tavAddress>& objAddress) {
    AddLocation(objAddress, Servis::IsTPENK() ? Servis::project().OKSENK.get() : nullptr);
}

void tavOKS::AddLocation(const std::shared_ptr<tavAddress>& objAddress, tavOKS* whole) {
    if (!objAddress || objAddress->IsEmpty()) return;
    const QString key = objAddress->StringToTxt(true, true, true, false);
    AddTo(*this, objAddress, key);
    if (whole && whole != this) AddTo(*whole, objAddress, key);
}

bool tavOKS::NoKonturs() const {
    for (const auto& c : collPolygonsON)
        if (c && !c->NotIzmerValue()) return false;
    return true;
}

bool tavOKS::IsVnutrKontursToDoc() const {
    for (const auto& c : collPolygonsON)
        if (c && c->IsVnutrKontursToDoc()) return true;
    return false;
}

QString tavOKS::GetTPtypeENK() const {
    if (!FirstPolygon) return QString();
    return Servis::OKSKindName(FirstPolygon->TPValue(), false);
}

void tavOKS::KalkMaxMinH(bool& IsMaxMin) {
    IsMaxMin = false;
    m_Hmin = kNoHmin;
    m_Hmax = kNoHmax;
    for (const auto& c : collPolygonsON) {
        if (!c || c->NotIzmerValue()) continue;
        c->KalkMaxMinH(IsMaxMin);
        if (c->Hmin < m_Hmin) m_Hmin = c->Hmin;
        if (c->Hmax > m_Hmax) m_Hmax = c->Hmax;
    }
}

QString tavOKS::Hmax() const { return m_Hmax == kNoHmax ? QStringLiteral("-") : Zadachi::FormatSigned(m_Hmax); }

QString tavOKS::Hmin() const { return m_Hmin == kNoHmin ? QStringLiteral("-") : Zadachi::FormatSigned(m_Hmin); }

bool tavOKS::IsKNcross() const {
    for (const auto& c : collPolygonsON) {
        qsizetype point = 0;
        if (c && c->IsKNcross(true, false, point)) return true;
    }
    return false;
}

bool tavOKS::IsOKSmk() const {
    if (collPolygonsON.Count() < 2) return false;
    if (!Servis::IsKKR()) return true;
    qsizetype existing = 0;
    qsizetype ceasing = 0;
    for (const auto& c : collPolygonsON) {
        if (c->IsUtr()) ++ceasing;
        else if (!c->IsObr()) ++existing;
    }
    return !(existing == 1 && ceasing == 1);
}

bool tavOKS::IsMultiRegions() const { return collRegions.Count() > 1; }

bool tavOKS::IsUtr() const {
    for (const auto& c : collPolygonsON)
        if (c && !c->IsUtr()) return false;
    return true;
}

bool tavOKS::IsErrors() const { return FirstPolygon && !IsObr() && FirstPolygon->IsSpecifyParcelApproximalValue(); }

void tavOKS::GetZones(qint32& iZoneCount, qint32& iZoneNumber) const {
    iZoneCount = 1;
    iZoneNumber = 0;
    if (!FirstPolygon) return;
    FirstPolygon->TestZones();
    const auto& zones = FirstPolygon->Zones;
    const qint32 count = zones ? static_cast<qint32>(zones->Count()) : 0;
    if (count != 0 && FirstPolygon->CoordZone() != 0) {
        iZoneCount = count;
        iZoneNumber = zones->Item(1);
    }
}

void tavOKS::GetFirstSub(bool& IsKontur, bool& IsIzm) const {
    if (!collPolygonsSubs.isEmpty()) {
        IsKontur = true;
        IsIzm = collPolygonsSubs.Item(1)->IsExist();
        return;
    }
    if (!FirstPolygon) return;
    const auto parts = FirstPolygon->SubsColl();
    if (parts.isEmpty()) return;
    IsKontur = false;
    IsIzm = parts.Item(1)->IsExist();
}
