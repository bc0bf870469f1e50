// Contour records of older versions: the tags the current writer no longer produces, the
// conversions made after the last pair, the old kind groups and the old table of permitted uses.

#include "model/polygon/polygon_legacy.h"

#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

namespace model_detail {

namespace {
tavAddress& ContourAddress(tavPolygon& p) {
    return p.AddressObj.Edit();
}
tavLandUse& OwnLandUse(tavPolygon& p) {
    return p.LandUse.Edit();
}
}  // namespace

void ReadFurtherAddress(tavPolygon& p, const QString& value) {
    if (value.isEmpty()) return;
    auto a = std::make_shared<tavAddress>();
    a->Import(Servis::DecodeCR(value));
    // A further address is dropped only when it holds nothing at all: one holding only a note,
    // which the address text of a map-plan leaves out, is kept.
    if (!a->IsBlank()) p.AddressCollDop->Add(a);
}

bool OlderContourTags::Read(tavPolygon& p, int tag, const QString& v, quint8 projectTypeCache) {
    switch (tag) {
    case 52:
        hasKind = true;
        kindGroup = Servis::ToByte(v);
        return true;
    case 53: kindSubgroup = Servis::ToByte(v); return true;
    case 59: neighbours = Servis::DecodeCR(v); return true;
    case 70: economic = Servis::DecodeCR(v); return true;
    case 79: owners1 = Servis::DecodeCR(v); return true;
    case 80: owners2 = Servis::DecodeCR(v); return true;
    case 511: encumbrance = Servis::DecodeCR(v); return true;
    case 641: characteristics = Servis::DecodeCR(v); return true;
    case 628: oldNumberType = v; return true;
    case 629: oldNumber = v; return true;
    case 722:
    case 723:
    case 724:
    case 734:
    case 735:
    case 736: ReadFurtherAddress(p, v); return true;
    case 713: ContourAddress(p).Code_OKATO = v; return true;
    case 714: ContourAddress(p).LocalityName = Servis::DecodeCR(v); return true;
    // The contour's land use before it was one record.
    case 601:
        hasLimitRow = true;
        limitRow = Servis::ToInt16(v);
        return true;
    case 614: OwnLandUse(p).strIspolz = v; return true;
    case 615: OwnLandUse(p).lngMin_Area = Servis::ToInt32(v); return true;
    case 616: OwnLandUse(p).lngMax_Area = Servis::ToInt32(v); return true;
    case 737: OwnLandUse(p).bytUtilizationAllowedUse = Servis::ToByte(v); return true;
    case 738: OwnLandUse(p).strAllowedUse = v; return true;
    case 603: OwnLandUse(p).intUtilization = Servis::ToInt16(v); return true;
    case 605:
        if (!v.isEmpty()) OwnLandUse(p).ImportDocument(v);
        return true;
    case 708:
        hasPermitted = true;
        p.PermittedUses = Servis::DecodeCR(v);
        return true;
    case 717: {
        const QString code = Servis::DecodeCR(v);
        if (IsTextFilled(code) && projectTypeCache == 3)
            p.Geopoint_Opred = tavXSD::CodeToText(tavXSD::dicts().dicGeopointOpred, code);
        return true;
    }
    case 740: {
        const bool mapPlan = Servis::ToBool(v);
        auto& project = Servis::project();
        if (mapPlan != project.blnIsMapPlan && p.ToDoc && !p.IsSmegn() &&
            (p.IsUch(false) || p.IsLine(false, true)) && !p.IsUtr(false))
            project.blnIsMapPlan = mapPlan;
        return true;
    }
    default: return false;
    }
}

void OlderContourTags::Apply(tavPolygon& p) const {
    if (hasKind) p.ImportTipPod(kindGroup, kindSubgroup);
    if (hasLimitRow && p.IsUtilization) Servis::SetLandUseFromTable(limitRow, &p);

    // The neighbours of points become stretches from each point to the next.
    if (!neighbours.isEmpty()) {
        const Array2D t = Servis::StringToArray2D(neighbours, QStringLiteral("\r"), QStringLiteral("\t"));
        if (t.IsDim()) {
            const qsizetype last = t.Rows() - 1;
            QString rows;
            for (qsizetype r = 0; r < last; ++r)
                rows += t.At(r, 0) + QStringLiteral("\t") + t.At(r + 1, 0) + QStringLiteral("\t") + t.At(r, 1) +
                        QStringLiteral("\r");
            rows += t.At(last, 0) + QStringLiteral("\t") + t.At(0, 0) + QStringLiteral("\t") + t.At(last, 1);
            p.SmegnikiClip += rows;
        }
    }

    if (characteristics.size() > 3) {
        if (IsMP() && p.IsUch(false)) {
            QString h = characteristics;
            h.replace(QChar(u'\t'), QStringLiteral(". "));
            h.replace(QChar(u'\r'), QStringLiteral("\r\n"));
            p.Harakteristika = h;
        }
    } else if (!encumbrance.isEmpty() && characteristics != QStringLiteral("-")) {
        p.Harakteristika = (p.EncumbranceType.isEmpty() ? QString() : p.EncumbranceValue()) + QStringLiteral(". ") +
                           encumbrance;
    }

    if (IsTextFilled(oldNumber)) {
        tavOldNumber entry;
        entry.TypeN = oldNumberType;
        entry.Number = oldNumber;
        p.OldNumbersOKS = entry.Save();
    }

    if (hasPermitted) p.PermitedUsedToNew();

    if (!hasKeyParameterList) {
        if (p.TipPod == 58) p.Key_Parameter_Type = tavPolygon::DefaultKeyParameterType();
        p.KeyParameters = tavXSD::CodeToText(tavXSD::dicts().dicTypeParameter, p.Key_Parameter_Type) +
                          QStringLiteral("\t") + Servis::NumText(p.Area);
    }

    if (!owners1.isEmpty() || !owners2.isEmpty()) p.Sobstvenniki = owners1 + QStringLiteral("\t") + owners2;

    if (!economic.isEmpty()) {
        p.EconomicCadastrals = economic;
        p.AddOldNumbersFromInners(economic);
    }
}

}  // namespace model_detail

void tavPolygon::PermitedUsedToNew() {
    if (PermittedUses.size() <= 2) return;
    const QStringList rows = PermittedUses.split(QChar(u'\r'));
    PermittedUses.clear();

    QList<tavPermited> entries;
    for (const QString& row : rows) {
        const QStringList f = row.split(QChar(u'\t'));
        if (f.size() <= 2) continue;
        const QString kind = f[0];
        if (kind == QStringLiteral("Вспомогательный") || kind == QStringLiteral("3")) {
            if (entries.isEmpty()) entries << tavPermited{};
            tavPermited& e = entries.last();
            const QString use = f[2].trimmed().isEmpty() ? QStringLiteral("-") : f[2];
            e.strPermitedAncillary += (e.strPermitedAncillary.isEmpty() ? QString() : QStringLiteral("\r")) + use +
                                      QStringLiteral("\t") + f[1];
        } else {
            tavPermited e;
            e.strLandUse = tavXSD::TextToCode(tavXSD::dicts().dicUtilizations, f[1]);
            e.SetPermittedUse(f[2]);
            e.bytPermitedPrimary = kind == QStringLiteral("Основной") || kind == QStringLiteral("1") ? 0 : 1;
            entries << e;
        }
        entries.last().dblLimitSizeMin = ZoneLimitSizeMin;
        entries.last().dblLimitSizeMax = ZoneLimitSizeMax;
    }
    QStringList lines;
    for (const tavPermited& e : entries) lines << e.Save();
    PermittedUses = lines.join(QChar(29));
}
