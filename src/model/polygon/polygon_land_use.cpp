// The contour's territorial zone and permitted uses as the documents and the older texts take them.

#include "common/project_state.h"
#include "common/state.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"

QStringList tavPolygon::TerritorialZone() const {
    if (IsTerritorialZone) return {AccountNumberSchemaParcels, NameZoneSchemaParcels, RegisterNumberZone};
    const QString& scheme = Servis::project().strSchemaParcels;
    if (!scheme.isEmpty()) {
        try {
            tavSchemaParcels s;
            s.Import(scheme);
            return {s.strAccountNumber, s.strNameZone, s.strRegisterNumberZone};
        } catch (const AppError&) {
            // A scheme that does not read names no zone.
        }
    }
    return {QString(), QString(), QString()};
}

bool tavPolygon::IsCollTerritorialZone(QStringList& collZones, bool& IsReestr, QString& strValue) const {
    collZones = TerritorialZone();
    if (model_detail::IsTextFilled(collZones[2])) {
        IsReestr = true;
        strValue = collZones[2];
        return true;
    }
    IsReestr = false;
    if (!model_detail::IsTextFilled(collZones[0]) && !model_detail::IsTextFilled(collZones[1])) return false;
    strValue = collZones[0] + QStringLiteral(". ") + collZones[1];
    return true;
}

QString tavPolygon::PermitedToOld() const {
    QString out;
    for (const auto& p : Servis::GetPermitedColl(PermittedUses)) {
        if (!out.isEmpty()) out += QChar(u'\r');
        out += p->PermitedToOld();
    }
    return out;
}

QString tavPolygon::PermitedAllUse(quint8 bytPermitedPrimary, double& LimMin, double& LimMax) const {
    LimMin = 0;
    LimMax = 0;
    QString out;
    for (const auto& p : Servis::GetPermitedColl(PermittedUses)) {
        if (p->bytPermitedPrimary != bytPermitedPrimary) continue;
        if (!out.isEmpty()) out += QStringLiteral("; ");
        out += p->strPermittedUse();
        if (LimMin == 0 && LimMax == 0) {
            LimMin = p->dblLimitSizeMin;
            LimMax = p->dblLimitSizeMax;
        }
    }
    return out;
}
