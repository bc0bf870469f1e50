// The boundary plan's section of measurements and calculations ("Survey"): the methods by which
// the points of every parcel and part were determined, and the accuracy of their points and of
// their areas. The five tables keep the schema's order whatever order the items come in.

#include "registry/export/export_context.h"

#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/buildings/level.h"
#include "model/polygon/polygon.h"
#include "model/polygon/tolerance_texts.h"
#include "registry/geopoint_methods.h"
#include "settings/xml_helpers.h"

namespace {

const QString kSurveyGeopointsParcels = QStringLiteral("TochnGeopointsParcels");
const QString kSurveyGeopointsSubParcels = QStringLiteral("TochnGeopointsSubParcels");
const QString kSurveyAreaParcels = QStringLiteral("TochnAreaParcels");
const QString kSurveyAreaSubParcels = QStringLiteral("TochnAreaSubParcels");

// A unified land use or a multi-contour object whose contours are written too.
bool SurveyWithMembers(const tavPolygon& contour, bool isMain) {
    return isMain && Servis::settings().blnMKtoIzmer && (contour.isEZ() || contour.IsMK()) && contour.VneshKonturs;
}

}  // namespace

bool ExportContext::IsSpecifiedRelated(const tavPolygon& contour) const {
    if (!collSpecifyRelated) return false;
    if (!contour.IsMK() || contour.IsNameMK()) return collSpecifyRelated->Exists(contour.Name);
    if (!contour.VneshKonturs) return true;
    for (const std::shared_ptr<tavPolygon>& member : *contour.VneshKonturs)
        if (member && !collSpecifyRelated->Exists(member->Name)) return false;
    return true;
}

void ExportContext::AddSurveyMP(const XmlNode& parent) {
    const XmlNode survey = tavXML::GetOrAddChild(parent, QStringLiteral("Survey"));
    const quint8 kindOfWorks = Servis::project().bytVidRabot;
    const bool partsOnly = kindOfWorks == 7 || kindOfWorks == 11;
    const auto& parcels = Servis::project().collPolygonsDoc;
    if (parcels) {
        for (const std::shared_ptr<tavPolygon>& parcel : *parcels) {
            if (!parcel || parcel->NotIzmerTemp) continue;
            if (((parcel->isEZ() && Servis::settings().blnMKtoIzmer) || !parcel->NotIzmer) && !partsOnly) {
                AddGeopointsOpred(survey, parcel, true);
                AddTochnGeopointsParcel(survey, parcel, true);
                AddTochnAreaParcel(survey, parcel, true);
            }
            if (parcel->ChastiCount(false) <= 0 || !parcel->Chasti) continue;
            for (const std::shared_ptr<tavPolygon>& part : *parcel->Chasti) {
                if (!part || part->TipPod == 63 || !part->ToDocMK()) continue;
                if (!part->ChUtochn && part->IsChastUcht(false)) continue;
                AddGeopointsOpred(survey, part, true);
                AddTochnGeopointsSubParcel(survey, part, parcel, true);
                AddTochnAreaSubParcel(survey, part, true, parcel);
            }
        }
    }
    if (!survey.hasChildNodes())
        AddZamech(QStringLiteral("Нет данных для создания раздела 'Сведения о выполенных измерениях и расчетах' "
                                 "(в данных контура всех участков отключен экспорт в этот раздел)"), Remark::FailsSchema);
}

void ExportContext::AddGeopointsOpred(const XmlNode& survey, const std::shared_ptr<tavPolygon>& contour, bool isMain) {
    if (contour->IsChast(true, false, false, true, false) || !contour->NotIzmer) {
        const XmlNode table = tavXML::GetOrAddChild(survey, QStringLiteral("GeopointsOpred"));
        const XmlNode item = tavXML::SetChildText(table, QStringLiteral("GeopointOpred"));
        tavXML::SetChildText(item, QStringLiteral("CadastralNumberDefinition"), contour->OboznT(isMain), 0, 50);
        XmlNode methods = tavXML::SetChildText(item, QStringLiteral("Methods"));
        const QString method = contour->Geopoint_Metod(nullptr);
        const QString code = tavXML::GetGeopointOpredCode(method, contour->Geopoint_Opred, strZamechMetodKontur,
                                                          contour->Name);
        QString common;
        if (contour->IsGeopoint_Opred_Tochki_Different(method, isMain, common)) {
            OrderedCollection<std::shared_ptr<tavLevel>> groups;
            contour->Geopoint_Opred_Tochki_Collection(groups, code, strPointMethodsReplaced, false);
            bool first = true;
            for (const std::shared_ptr<tavLevel>& group : groups) {
                if (!group) continue;
                if (!first) methods = tavXML::SetChildText(item, QStringLiteral("Methods"));
                first = false;
                tavXML::SetChildText(methods, QStringLiteral("GeopointOpred"), group->strType, 0, 50);
                tavXML::SetChildText(methods, QStringLiteral("GeopointOpredDescription"),
                                     QStringLiteral("Точки: ") + group->strNumber, 1, 4000);
            }
        } else {
            tavXML::SetChildText(methods, QStringLiteral("GeopointOpred"), code, 0, 50);
        }
    }
    if (SurveyWithMembers(*contour, isMain))
        for (const std::shared_ptr<tavPolygon>& member : *contour->VneshKonturs)
            if (member) AddGeopointsOpred(survey, member, false);
}

void ExportContext::AddTochnGeopointsParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& contour,
                                            bool isMain) {
    if (!contour->NotIzmer) {
        const XmlNode table =
            tavXML::GetOrInsertChild(survey, kSurveyGeopointsParcels, kSurveyGeopointsSubParcels, QString());
        const XmlNode item = tavXML::SetChildText(table, QStringLiteral("TochnGeopointsParcel"));
        tavXML::SetChildText(item, QStringLiteral("CadastralNumberDefinition"), contour->OboznT(isMain), 0, 50);
        tavXML::SetChildText(item, QStringLiteral("Formula"), contour->Geopoint_Formula(nullptr, QString(), QString()), 0,
                             4000);
    }
    if (SurveyWithMembers(*contour, isMain))
        for (const std::shared_ptr<tavPolygon>& member : *contour->VneshKonturs)
            if (member) AddTochnGeopointsParcel(survey, member, false);
}

void ExportContext::AddTochnGeopointsSubParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& part,
                                               const std::shared_ptr<tavPolygon>& parcel, bool isMain) {
    const XmlNode table = tavXML::GetOrInsertChild(survey, kSurveyGeopointsSubParcels, kSurveyAreaParcels, QString());
    const XmlNode item = tavXML::SetChildText(table, QStringLiteral("TochnGeopointsSubParcel"));
    tavXML::SetChildText(item, QStringLiteral("CadastralNumberDefinition"), parcel->OboznT(true), 0, 50);
    tavXML::SetChildText(item, QStringLiteral("Formula"), part->Geopoint_Formula(nullptr, QString(), QString()), 0, 4000);
    tavXML::SetChildText(item, QStringLiteral("NumberRecordDefinition"), part->OboznT(isMain), 0, 50);
    if (SurveyWithMembers(*part, isMain))
        for (const std::shared_ptr<tavPolygon>& member : *part->VneshKonturs)
            if (member) AddTochnGeopointsSubParcel(survey, member, parcel, false);
}

void ExportContext::AddTochnAreaParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& contour, bool isMain) {
    if (IsSpecifiedRelated(*contour)) return;
    const XmlNode table = tavXML::GetOrInsertChild(survey, kSurveyAreaParcels, kSurveyAreaSubParcels, QString());
    const XmlNode item = tavXML::SetChildText(table, QStringLiteral("TochnAreaParcel"));
    tavXML::SetChildText(item, QStringLiteral("CadastralNumberDefinition"), contour->OboznT(isMain), 0, 50);
    tavXML::SetChildText(item, QStringLiteral("Formula"), Servis::DopuskFormulaText(*contour), 0, 4000);
    AddArea(contour, item, isMain, true);
    // The contours of a unified land use each state their own area (not those of a
    // multi-contour parcel).
    if (isMain && Servis::settings().blnMKtoIzmer && contour->isEZ())
        for (const std::shared_ptr<tavPolygon>& member : *contour->VneshKonturs)
            if (member) AddTochnAreaParcel(survey, member, true);
}

void ExportContext::AddTochnAreaSubParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& part, bool isMain,
                                          const std::shared_ptr<tavPolygon>& parcel) {
    const XmlNode table = tavXML::GetOrAddChild(survey, kSurveyAreaSubParcels);
    const XmlNode item = tavXML::SetChildText(table, QStringLiteral("TochnAreaSubParcel"));
    tavXML::SetChildText(item, QStringLiteral("CadastralNumberDefinition"), parcel->OboznT(true), 0, 50);
    tavXML::SetChildText(item, QStringLiteral("Formula"), Servis::DopuskFormulaText(*part), 0, 4000);
    tavXML::SetChildText(item, QStringLiteral("NumberRecordDefinition"), part->OboznT(isMain), 0, 50);
    AddArea(part, item, isMain, true);
}
