// The change list of a registration request (see change_list.h).

#include "model/buildings/change_list.h"

#include <QHash>
#include <functional>

#include "common/predicates.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "model/documents/doc_contours.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"

namespace ChangeLists {

namespace {

using model_detail::IsTextFilled;

const QString kChangedTick = QStringLiteral("-1");
const QString kClearTick = QStringLiteral("0");

bool IsTechnicalPlan(const Servis::Project& p) { return p.bytProjectType == 1; }

// An unfinished construction of a building (2) or of a structure (3).
bool IsUnfinished(quint8 kind) { return kind == 2 || kind == 3; }

// A part record goes to the changed parts when its designation marks an existing part, else to
// the formed ones; either way it is offered to the list of all parts.
void SortPartRecords(const Servis::SubList& parts, Classification& out) {
    for (const auto& part : parts) {
        if (!part) continue;
        (part->IsExist() ? out.collChangePart : out.collNewPart) << part->Obozn2;
        out.offered << part->Obozn2;
    }
}

void ClassifyPremises(Classification& out) {
    Servis::FlatList flats;
    Servis::GetFlatsColl(Servis::project().strFlatsProject, flats);
    if (flats.isEmpty()) return;
    out.objFlat = flats.Item(1);
    SortPartRecords(out.objFlat->SubsColl(), out);
}

void ClassifyBlock(quint8 kind, Classification& out) {
    Servis::BuildOKSColl();
    const auto& blocks = Servis::project().collOKS;
    if (!blocks || blocks->isEmpty()) return;
    out.objOKS = blocks->Item(1);
    for (const auto& contour : out.objOKS->collPolygonsSubs) {
        out.offered << contour->TempNumberKontur;
        if (IsUnfinished(kind)) continue;
        (contour->IsObozn2 ? out.collChangePart : out.collNewPart) << contour->TempNumberKontur;
    }
    if (IsUnfinished(kind) || !out.objOKS->FirstPolygon) return;
    SortPartRecords(out.objOKS->FirstPolygon->SubsColl(), out);
}

void ClassifyParcel(Classification& out) {
    VedMP::CollectDocContours(false);
    const auto& specified = Servis::project().collPolygonsUtochn;
    if (!specified || specified->isEmpty()) return;
    out.polUch = specified->Item(1);
    if (out.polUch->Chasti)
        for (const auto& part : *out.polUch->Chasti) {
            if (!part || !part->ToDoc) continue;
            const QString name = part->NameOrObozn();
            if (part->IsObr()) out.collNewPart << name;
            else if (part->TipPod == 63) out.collArchivePart << name;
            else if (part->ChUtochn) out.collChangePart << name;
            out.offered << name;
        }
    // A part both changed and ceasing counts as changed.
    for (const QString& name : std::as_const(out.collChangePart)) {
        const qsizetype at = out.collArchivePart.indexOf(name);
        if (at >= 0) out.collArchivePart.removeAt(at);
    }
}

// The default rows of the list (every tick clear) with the keys the rule ticks set.
QString Ticked(const QString& defaults, const std::function<bool(const QString& key)>& rule) {
    QList<Row> rows = ParseRows(defaults);
    for (Row& r : rows) r.changed = rule(r.key);
    return JoinRows(rows);
}

QString FillParcel(const tavPolygon& parcel) {
    // Compared exactly: any difference from the registry's area is a change.
    const bool area = parcel.TAVtoDocMK(0) != parcel.AreaInGKN;
    return Ticked(Servis::DefaultCharacteristicsUch(), [&](const QString& key) {
        return (key == QStringLiteral("chArea") && area) || key == QStringLiteral("chLocation");
    });
}

QString FillPremises(const tavFlat& flat) {
    const QString& purpose = flat.strAssignation_Code_Flat;
    const QHash<QString, bool> ticks = {
        {QStringLiteral("chArea"), flat.dblAreaFlat != 0},
        {QStringLiteral("chAssignation"), IsTextFilled(purpose)},
        {QStringLiteral("chLocation"), flat.LevelsFloor(QStringLiteral("\n")).size() > 3},
        {QStringLiteral("chParentCadastralNumber"), IsTextFilled(flat.strKNflatOKS)},
        // Living premises: any purpose but non-residential premises and the placeholder.
        {QStringLiteral("chTypeAccommodations"),
         purpose != QStringLiteral("206001000000") && purpose != QStringLiteral("-")},
    };
    return Ticked(Servis::DefaultCharacteristicsOKS(4), [&](const QString& key) { return ticks.value(key); });
}

QString FillBlock(quint8 kind, const tavOKS& block) {
    const tavPolygon& first = *block.FirstPolygon;
    const bool levels = IsTextFilled(first.floors) || IsTextFilled(first.Underground_Floors);
    // The object's name counts when it holds any character, a blank included.
    const bool name = !first.Construction_Name.isEmpty();
    QHash<QString, bool> ticks = {{QStringLiteral("chLocation"), !block.NoKonturs()}};
    switch (kind) {
        case 0:
            ticks.insert(QStringLiteral("chArea"), first.Area != 0);
            ticks.insert(QStringLiteral("chAssignation"), IsTextFilled(first.Assignation_Code));
            ticks.insert(QStringLiteral("chLevel"), levels);
            ticks.insert(QStringLiteral("chWall"), IsTextFilled(first.Wall));
            ticks.insert(QStringLiteral("chName"), name);
            break;
        case 1:
            ticks.insert(QStringLiteral("chAssignation"), IsTextFilled(first.Assignation_Name));
            ticks.insert(QStringLiteral("chLevel"), levels);
            ticks.insert(QStringLiteral("chCharacteristic"), first.IsKeyParameters());
            ticks.insert(QStringLiteral("chName"), name);
            break;
        case 2:
        case 3:
            ticks.insert(QStringLiteral("chAssignation"), IsTextFilled(first.Assignation_Name));
            ticks.insert(QStringLiteral("chCharacteristic"), first.IsKeyParameters());
            ticks.insert(QStringLiteral("chReadiness"), true);
            break;
        default: return QString();
    }
    return Ticked(Servis::DefaultCharacteristicsOKS(kind), [&](const QString& key) { return ticks.value(key); });
}

}  // namespace

QList<Row> ParseRows(const QString& text) {
    QList<Row> rows;
    if (text.isEmpty()) return rows;
    for (const QString& line : text.split(kRowSeparator)) {
        const QStringList f = line.split(kFieldSeparator);
        rows.append({f.value(0), f.value(1), f.value(2) == kChangedTick});
    }
    return rows;
}

QString JoinRows(const QList<Row>& rows) {
    QStringList lines;
    for (const Row& r : rows)
        lines << r.caption + kFieldSeparator + r.key + kFieldSeparator + (r.changed ? kChangedTick : kClearTick);
    return lines.join(kRowSeparator);
}

QString* ListInForce(Servis::Project& p) {
    if (!IsTechnicalPlan(p)) return &p.strCharacteristicsUch;
    switch (p.bytTipTP) {
        case 0: return &p.strCharacteristicsOKS[0];
        case 1: return &p.strCharacteristicsOKS[1];
        case 2:
        case 3: return &p.strCharacteristicsOKS[2];
        case 4: return &p.strCharacteristicsOKS[3];
        default: return nullptr;
    }
}

Classification Classify() {
    Classification out;
    const Servis::Project& p = Servis::project();
    if (!IsTechnicalPlan(p)) ClassifyParcel(out);
    else if (p.bytTipTP == 4) ClassifyPremises(out);
    else ClassifyBlock(p.bytTipTP, out);
    return out;
}

QString Caption(const Classification& found) {
    if (found.polUch) return QStringLiteral("Перечень изменений участка ") + found.polUch->NameOrObozn();
    return QStringLiteral("Перечень изменений");
}

QString Fill(const Classification& found) {
    if (found.objFlat) return FillPremises(*found.objFlat);
    if (found.objOKS && found.objOKS->FirstPolygon) return FillBlock(Servis::project().bytTipTP, *found.objOKS);
    if (found.polUch) return FillParcel(*found.polUch);
    return QString();
}

}  // namespace ChangeLists
