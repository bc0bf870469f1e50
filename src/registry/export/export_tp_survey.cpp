// The survey section of a technical plan: for every characteristic point of the object's
// contours, of its parts and of its special marks, the method by which its coordinates were
// determined ("GeopointsOpred") and the formula of its accuracy (the object's list and the parts'
// list). A point without a formula is still listed; the section then ends with one remark.

#include "registry/export/export_context.h"

#include "common/predicates.h"
#include "common/project_state.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "registry/geopoint_methods.h"
#include "settings/xml_helpers.h"

namespace {

// The list name of the object's accuracy and of its parts' accuracy, by the schema.
QString SurveyObjectList(const ExportContext& context) {
    return Servis::IsNewSchema() ? QStringLiteral("TochnGeopointsObject") : QStringLiteral("TochnGeopoints") + context.ObjectTag();
}

QString SurveySubList(const ExportContext& context) {
    return QStringLiteral("TochnGeopointsSub") + (Servis::IsNewSchema() ? QStringLiteral("Object") : context.ObjectTag());
}

// The inner contours of a contour that go into the document.
QList<std::shared_ptr<tavPolygon>> SurveyInnerToDoc(const tavPolygon& contour) {
    QList<std::shared_ptr<tavPolygon>> inner;
    if (!contour.IsVnutrKonturs()) return inner;
    for (const std::shared_ptr<tavPolygon>& v : *contour.VnutrKonturs)
        if (v && v->ToDoc) inner << v;
    return inner;
}

}  // namespace

void ExportContext::AddSurvey(const XmlNode& parent, qint32 objectIndex) {
    if (bytVidRabot == 2 && !blnSubsWritten) return;
    const XmlNode survey = tavXML::GetOrAddChild(parent, QStringLiteral("Survey"));
    bool formulaMissing = false;
    const Servis::Project& project = Servis::project();
    const bool newSchema = Servis::IsNewSchema();
    const bool complex = Servis::IsTPENK();
    const qsizetype count = project.collOKS ? project.collOKS->Count() : 0;
    for (qsizetype i = 1; i <= count; ++i) {
        if (objectIndex > 0 && i != objectIndex) continue;
        if (objectIndex == 0 && i > 1) {
            std::shared_ptr<tavPolygon> house;
            if (GetApartHouse(house) || (!complex && bytVidRabot != 0)) break;
        }
        const std::shared_ptr<tavOKS>& block = project.collOKS->Item(i);
        const std::shared_ptr<tavPolygon> first = block->FirstPolygon;
        if (!first) continue;
        if (complex && objectIndex == 0) {
            const quint8 works = project.bytCodeTypeTP;
            if ((!first->IsObr() && works == 0) || (first->IsObr() && works == 2) || block->IsUtr()) continue;
        }
        if (block->collPolygonsON.isEmpty()) block->collPolygonsON.Add(first);
        if (bytVidRabot != 2) {
            for (const std::shared_ptr<tavPolygon>& contour : block->collPolygonsON)
                if (!contour->IsDeleteKontur() && !contour->NotIzmer)
                    AddSurveyContour(first, contour, survey, contour->TempNumberKontur, formulaMissing);
        }
        for (const std::shared_ptr<tavPolygon>& part : block->collPolygonsSubs)
            AddSurveyContour(first, part, survey, QString(), formulaMissing);
        if (newSchema) AddSurveyMarks(survey, block->collPolygonsMetki, first, formulaMissing);
    }
    if (newSchema && count == 0 && Servis::IsTPMM()) AddSurveyMarks(survey, project.collMetki, nullptr, formulaMissing);
    if (formulaMissing) AddZamech(QStringLiteral("Не установлена формула СКП"));
    if (newSchema && survey.firstChildElement().isNull()) XmlNode(parent).removeChild(survey);
}

void ExportContext::AddSurveyContour(const std::shared_ptr<tavPolygon>& first, const std::shared_ptr<tavPolygon>& contour,
                                     const XmlNode& survey, const QString& numberText, bool& formulaMissing) {
    const XmlNode methods = tavXML::GetOrAddChild(survey, QStringLiteral("GeopointsOpred"));
    const QString subList = SurveySubList(*this);
    if (Servis::IsTPMM() || !contour->IsSub()) {
        AddGeopointsOpredTP(first, contour, methods, numberText);
        const XmlNode list = tavXML::GetOrInsertChild(survey, SurveyObjectList(*this), subList, QString());
        AddTochnGeopointsTP(first, contour, list, numberText, formulaMissing, QString(), QString());
        return;
    }
    const XmlNode list = tavXML::GetOrAddChild(survey, subList);
    if (!contour->VneshKonturs || contour->VneshKonturs->isEmpty()) {
        AddGeopointsOpredTP(first, contour, methods, QString());
        AddTochnGeopointsTP(first, contour, list, QString(), formulaMissing, QString(), contour->TempNumberKontur);
        return;
    }
    for (const std::shared_ptr<tavPolygon>& member : *contour->VneshKonturs) {
        AddGeopointsOpredTP(first, member, methods, contour->TempNumberKontur + u' ' + member->TempNumberKontur);
        AddTochnGeopointsTP(first, member, list, member->TempNumberKontur, formulaMissing, QString(),
                            contour->TempNumberKontur);
    }
}

void ExportContext::AddGeopointsOpredTP(const std::shared_ptr<tavPolygon>& first, const std::shared_ptr<tavPolygon>& contour,
                                        const XmlNode& list, const QString& numberText) {
    const QString code = tavXML::GetGeopointOpredCode(contour->Geopoint_Metod(first.get()), contour->Geopoint_Opred,
                                                      strPointMethodsReplaced, contour->Name);
    const QString numberName = TagName(QStringLiteral("Num_Geopoint"));
    for (const std::shared_ptr<tavTochka>& point : *contour->objTochki) {
        const XmlNode element = tavXML::SetChildText(list, QStringLiteral("Element"));
        if (numberText != QStringLiteral("-"))
            tavXML::SetAttr(element, QStringLiteral("Number"), tavXML::Value(numberText), 0, 255);
        tavXML::SetAttr(element, numberName, tavXML::Value(point->Name()), 0, 22);
        tavXML::SetChildText(element, QStringLiteral("GeopointOpred"), code, 0, 50);
    }
    for (const std::shared_ptr<tavPolygon>& inner : SurveyInnerToDoc(*contour)) {
        const std::shared_ptr<tavPolygon> owner = inner->Parent();
        if (bytVidRabot == 2 || (owner && owner->Name == contour->Name))
            AddGeopointsOpredTP(first, inner, list, numberText);
    }
}

void ExportContext::AddTochnGeopointsTP(const std::shared_ptr<tavPolygon>& first, const std::shared_ptr<tavPolygon>& contour,
                                        const XmlNode& list, const QString& numberText, bool& formulaMissing,
                                        const QString& innerRecord, const QString& partRecord) {
    const QString formula = contour->Geopoint_Formula(first.get(), QString(), QString());
    const QString numberName = TagName(QStringLiteral("Num_Geopoint"));
    const bool part = contour->IsSub();
    const bool inner = contour->IsVnutr();
    for (const std::shared_ptr<tavTochka>& point : *contour->objTochki) {
        const XmlNode element = tavXML::SetChildText(list, QStringLiteral("Element"));
        tavXML::SetChildText(element, QStringLiteral("Formula"), formula, 0, 4000);
        if (!model_detail::IsTextFilled(formula)) formulaMissing = true;
        if (numberText != QStringLiteral("-"))
            tavXML::SetAttr(element, QStringLiteral("Number"), tavXML::Value(numberText), 0, 255);
        tavXML::SetAttr(element, numberName, tavXML::Value(point->Name()), 0, 22);
        if (part)
            tavXML::SetAttr(element, QStringLiteral("NumberRecordDefinition"), tavXML::Value(partRecord), 0, 50);
        else if (inner && !innerRecord.isEmpty())
            tavXML::SetAttr(element, QStringLiteral("NumberRecordDefinition"), tavXML::Value(innerRecord));
    }
    for (const std::shared_ptr<tavPolygon>& v : SurveyInnerToDoc(*contour))
        AddTochnGeopointsTP(first, v, list, numberText, formulaMissing, part ? partRecord : QString(), QString());
}

void ExportContext::AddSurveyMarks(const XmlNode& survey, const PolygonList& contours,
                                   const std::shared_ptr<tavPolygon>& first, bool& formulaMissing) {
    for (const std::shared_ptr<tavPolygon>& contour : contours)
        AddSurveyContour(first, contour, survey, QString(), formulaMissing);
}
