#include "common/predicates.h"

#include <array>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"

namespace Servis {

namespace {
const Project& P() { return project(); }
const SettingsGlobals& S() { return settings(); }
constexpr quint8 kStatusSchemeOfParcels = 10;
bool ExportsSchemeOfParcels() { return startup().bytStatusXML == kStatusSchemeOfParcels; }

constexpr std::array<const char*, 7> kVersionSchema = {"02", "03", "04", "05", "05", "06", "08"};
constexpr std::array<const char*, 3> kVersionSchemaTP = {"02", "03", "06"};
}  // namespace

bool IsTipPodArea(qint32 kind) { return static_cast<quint8>(kind) < 70; }
bool IsTipPodLine(qint32 kind) { return kind >= 70 && kind <= 89; }
bool IsTipPodPoints(qint32 kind) { return kind >= 90; }

bool IsSameTipPodGroup(qint32 kind1, qint32 kind2) {
    auto in = [](qint32 k, std::initializer_list<qint32> group) {
        for (qint32 g : group)
            if (g == k) return true;
        return false;
    };
    for (auto group : {std::initializer_list<qint32>{0, 3, 10, 15, 20}, std::initializer_list<qint32>{40, 50},
                       std::initializer_list<qint32>{35, 45, 63}}) {
        if (in(kind1, group) && in(kind2, group)) return true;
    }
    return false;
}

bool IsMP() { return P().bytProjectType == 0; }
bool IsTP() { return P().bytProjectType == 1; }
bool IsPM() { return P().bytProjectType == 2; }
bool IsKP() { return P().bytProjectType == 3; }
bool IsKKR() { return P().bytProjectType == 4; }
bool IsMPorKKR() { return IsMP() || IsKKR(); }

bool IsMPChasti() { return IsMP() && (P().bytVidRabot == 7 || P().bytVidRabot == 11); }
bool IsTPPostanovka() { return IsTP() && P().bytCodeTypeTP == 0; }
bool IsTPChasti() { return IsTP() && P().bytCodeTypeTP == 2; }
bool IsAktObsled() { return IsTP() && P().bytCodeTypeTP == 3; }
bool IsChastiOnly() { return IsTPChasti() || IsMPChasti(); }

bool IsExistingObject() {
    const quint8 v = P().bytVidRabot;
    if (IsMP()) return v == 7 || v == 8 || v == 10 || v == 11;
    if (IsTP()) return P().bytCodeTypeTP != 0;
    return false;
}

bool IsNewObject() { return IsNewObject(P()); }

bool IsNewObject(const Project& p) {
    const quint8 v = p.bytVidRabot;
    if (p.bytProjectType == 0) return v <= 6 || v == 9 || v == 12;
    if (p.bytProjectType == 1) return p.bytCodeTypeTP == 0;
    return false;
}

bool IsTPONS() { return IsTP() && (P().bytTipTP == 2 || P().bytTipTP == 3); }
bool IsTPPomeshenie() { return IsTP() && P().bytTipTP == 4; }
bool IsTPENK() { return IsTP() && P().bytTipTP == 5; }
bool IsTPMM() { return IsTP() && P().bytTipTP == 6; }
bool IsTPPomeshenieOrMM() { return IsTPMM() || IsTPPomeshenie(); }
bool IsConditionalLinearPart() { return P().bytConstraction == 1 && !IsNewSchema(); }

bool IsKPNotObr() {
    const quint8 v = P().bytVisitPurpose;
    return v == 1 || v == 2 || v == 3 || v == 5 || v == 6;
}
bool IsKPChasti() { return P().bytVisitPurpose >= 4 && P().bytVisitPurpose <= 6; }
bool IsKPLikvid() { return P().bytVisitPurpose == 3; }
bool IsKPZone() { return P().bytObjectKP <= 2; }
bool IsKPZoneOrNP() { return P().bytObjectKP <= 3; }
bool IsKPEconomicZone() { return IsKPZone() && P().bytObjectKP == 2; }
bool IsOpisanieGranic() { return !P().blnIsMapPlan; }
bool IsKPVersion2() { return IsKP() && S().bytVersionSchemaKP2 == 1; }
bool IsKPZoneVersion2() { return IsKPVersion2() && IsKPZone(); }
bool IsKPZoneV2Doc() {
    return IsKPZoneVersion2() && P().bytObjectKP != 1 && (P().bytObjectKP == 2 || !P().blnIsMapPlan);
}
bool IsOpisanieZone() { return IsOpisanieGranic() && IsKP() && P().bytObjectKP <= 3; }
bool IsOpisanieTerrZoneOrNP() {
    return IsOpisanieGranic() && IsKP() && (P().bytObjectKP == 1 || P().bytObjectKP == 3);
}
QString ZoneOrBoundTag() { return IsKPZone() ? QStringLiteral("ZoneToGKN") : QStringLiteral("BoundToGKN"); }

bool IsPlanDocument() {
    switch (P().bytProjectType) {
    case 0: return !ExportsSchemeOfParcels();
    case 1: return !IsAktObsled();
    case 4: return true;
    default: return false;
    }
}

bool IsShemaKPTNewSchema() { return ExportsSchemeOfParcels() && S().bytVersionSchemaKPT != 0; }

bool IsNewSchema() {
    switch (P().bytProjectType) {
    case 0: return S().bytVersionSchema > 5 && !ExportsSchemeOfParcels();
    case 1: return IsAktObsled() ? S().bytVersionSchemaIA != 0 : S().bytVersionSchemaTP > 1;
    default: return false;
    }
}

bool IsSchemaAbove3() { return IsPlanDocument() && S().bytVersionSchema > 3; }
bool IsMPSchemaAbove3() { return IsPlanDocument() && IsMP() && S().bytVersionSchema > 3; }
bool IsMPSchemaAbove4() { return IsPlanDocument() && IsMP() && S().bytVersionSchema > 4; }
bool IsTPNewSchema() { return IsNewSchema() && IsTP(); }

QString VersionSchemaText(quint8 value) {
    return value < kVersionSchema.size() ? QString::fromLatin1(kVersionSchema[value]) : QString();
}
QString VersionSchemaTPText(quint8 value) {
    return value < kVersionSchemaTP.size() ? QString::fromLatin1(kVersionSchemaTP[value]) : QString();
}

QString GetVersionSchema() {
    const QString v = VersionSchemaText(S().bytVersionSchema);
    if (v.isEmpty()) Raise(Err::OutOfRange);
    return v;
}

QString GetVersionSchemaTP() {
    const QString v = VersionSchemaTPText(S().bytVersionSchemaTP);
    if (v.isEmpty()) Raise(Err::OutOfRange);
    return v;
}

}  // namespace Servis
