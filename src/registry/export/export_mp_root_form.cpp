// Formed and changed parcels of a boundary plan (also the formed parcels of complex works) and
// the permitted use of a parcel.

#include "registry/export/export_context.h"

#include <QRegularExpression>

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/documents/doc_readiness.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "model/model_support.h"
#include "model/services/old_data.h"
#include "model/polygon/polygon.h"
#include "settings/xml_helpers.h"
#include "settings/xsd_dictionaries.h"

namespace {

using XmlNode = platform::XmlNode;

bool FormFilled(const QString& text) { return model_detail::IsTextFilled(text); }

// The registry's form of a survey project's number: either of the schema's two patterns (each
// "." there stands for any one character).
bool IsSurveyProjectNumber(const QString& text) {
    static const QRegularExpression form(QStringLiteral("\\A(?:\\d{2}.\\d{2}.\\d{6,7}.\\d+|0.0.0.\\d+)\\z"));
    return form.match(text).hasMatch();
}

// The method code of a formed parcel by the kind of works of a boundary plan; the kind's remark
// (when the code has one) into remark, the parts-on-territories remark once a call.
QString FormMethodByWorks(quint8 works, QString& remark, bool partsWithoutParent, bool& partsRemarked) {
    switch (works) {
        case 0:
            return QStringLiteral("6");
        case 1:
            return Servis::HasIzmenUch() ? QStringLiteral("3") : QStringLiteral("2");
        case 2:
            if (partsWithoutParent && !partsRemarked) {
                partsRemarked = true;
                remark = QStringLiteral(
                    "В проекте обнаружены части, расположенные на территориях (без исходных участков), "
                    "проверьте выбор вида работ");
            }
            return QStringLiteral("4");
        case 3:
            if (!Servis::HasIzmenUch())
                remark = QStringLiteral(
                    "При выбранном виде работ, в проекте должен присутствовать участок с типом 'Измененный'");
            return QStringLiteral("3");
        case 4:
            return QStringLiteral("1");
        case 5:
            if (!Servis::HasIzmenUch())
                remark = QStringLiteral(
                    "При данном виде работ в проекте должен присутствовать участок с типом 'измененный' "
                    "с данными единого землепользования");
            return QStringLiteral("3");
        case 12:
            if (Servis::IsMPSchemaAbove4()) return QStringLiteral("7");
            remark = QStringLiteral(
                "Выбранная версия XML-схемы на предусматривает вид работ по перераспределению с землями");
            return QStringLiteral("4");
        case 6:
        case 7:
        case 8:
        case 9:
            return QStringLiteral("5");
        default:
            return QString();
    }
}

// The check of the number of previous parcels against the method; an empty text when it holds.
QString FormPrevCheck(qint32 method, qint32 previous, const QString& name, bool complex) {
    if (method <= 2) {
        if (previous != 1)
            return QStringLiteral("При разделе (выделе), предыдущий участок у контура ") + name +
                   QStringLiteral(" должен быть один");
    } else if (method == 3) {
        if (previous < 1)
            return QStringLiteral("При разделе с измененным участком, у контура ") + name +
                   QStringLiteral(" должен быть как минимум один предыдущий участок");
    } else if (method == 5) {
        if (previous > 0)
            return QStringLiteral("При образовании из земель, у контура ") + name +
                   QStringLiteral(" не должно быть предыдущих участков");
    } else if (method == 6) {
        if (previous < 2)
            return QStringLiteral("При объединении, у контура ") + name +
                   QStringLiteral(" должно быть не менее двух предыдущих участков");
    } else if (method == 4 || (method == 7 && !complex)) {
        if (previous < 1)
            return QStringLiteral("При перераспределении, у контура ") + name +
                   QStringLiteral(" должен быть как минимум один предыдущий участок");
    }
    return QString();
}

// The whole number of a method code; false for an empty or other text.
bool FormMethodNumber(const QString& code, qint32& number) {
    bool ok = false;
    number = code.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

void ExportContext::AddFormParcels(XmlNode& parent, PolygonList& changedContours) {
    auto& project = Servis::project();
    const bool mp = Servis::IsMP();
    const bool complex = Servis::IsKKR();
    const bool newest = Servis::IsNewSchema();
    const std::shared_ptr<PolygonList> doc = project.collPolygonsDoc;
    const bool partsWithoutParent = Servis::HasChastiProtocolWithoutParent();
    bool partsRemarked = false;

    const XmlNode formParcels = tavXML::GetOrAddChild(parent, QStringLiteral("FormParcels"));
    if (mp) parent = formParcels;
    if (Servis::CountObrUch() == 0) AddZamech(QStringLiteral("В проекте не найдено образуемых земельных участков"), Remark::FailsSchema);
    if (!doc) return;

    const qsizetype count = doc->Count();
    for (qsizetype index = 1; index <= count; ++index) {
        const std::shared_ptr<tavPolygon> contour = doc->Item(index);
        if (!contour) continue;
        if (!contour->IsObr() || Servis::IsInsertInEZ(*contour)) {
            if (mp && (contour->TipPod == 0 || contour->TipPod == 2 || contour->TipPod == 3)) {
                bool whole = false;
                if (!Servis::CollectChangedPolygons(contour, changedContours, true, whole))
                    contour->NotIzmerTemp = true;
            }
            continue;
        }

        const XmlNode el = tavXML::SetChildText(formParcels, QStringLiteral("NewParcel"));
        AddCadastralBlock(el, *contour);

        // The complex works' method: a text that is no whole number is no method at all.
        qint32 methodKKR = 0;
        const bool hasMethodKKR = complex && FormMethodNumber(contour->MethodKKR, methodKKR);
        if (complex && !hasMethodKKR)
            AddZamech(QStringLiteral("Не указан способ образования участка: ") + contour->Name);

        qint32 previous = 0;
        if (complex && hasMethodKKR && methodKKR == 7) {
            const XmlNode prev = tavXML::GetOrAddChild(el, QStringLiteral("PrevCadastralNumbers"));
            tavXML::SetChildText(
                prev, QStringLiteral("Other"),
                QStringLiteral("земли, находящиеся в государственной или муниципальной собственности"));
        } else {
            previous = AddProvidingPass(contour->prev, el, TagName(QStringLiteral("Prev_CadastralNumbers")), true);
        }
        if (mp) AddPrevWithRedistributed(el, contour);

        // Access parcels.
        if (!(complex && FormFilled(contour->ZOP))) {
            const QString accessName = TagName(QStringLiteral("Providing_Pass_CadastralNumbers"));
            const qint32 access = AddProvidingPass(contour->Providing, el, accessName, false);
            if (access > 0 && !complex && !contour->ProvidingDocuments.isEmpty()) {
                const XmlNode list = tavXML::GetOrAddChild(el, accessName);
                AddDocuments(list, contour->ProvidingDocuments, false, QString(), false, false, true);
            }
            if (access == 0)
                AddZamech(QStringLiteral("Не установлены номера участков для обеспечения доступа к ") + contour->Name);
        }

        AddObjectsRealty(el, *contour, false, true);
        AddArea(contour, el, true, false);
        QString prefix;
        if (const std::shared_ptr<tavAddress> address = contour->AddresOrProject())
            Location(*address, el, contour->Name, QStringLiteral("Address"), prefix, QString(), true, false, false,
                     true);

        // Category.
        const XmlNode category = tavXML::GetOrAddChild(el, QStringLiteral("Category"));
        const qint16 row = contour->ZemliValue();
        const QString categoryCode = row >= 0 ? Servis::settings().arrKatZemli.At(row, 4) : QString();
        if (!categoryCode.isEmpty())
            tavXML::SetAttr(category, QStringLiteral("Category"), tavXML::Value(categoryCode), 0, 12);
        else
            AddZamech(
                QStringLiteral("Не установлены коды категорий земель в окне 'Данные проекта' или 'Данные контура'"));
        const QString categoryDocument = contour->CategoryDocumentValue();
        tavDocument document;
        if (!categoryDocument.isEmpty() && (mp || complex) && ReadDocumentLine(categoryDocument, document)) {
            DocumentOptions options;
            options.elementName = QStringLiteral("DocCategory");
            options.addImage = options.addSeries = options.addDesc = true;
            options.isAppliedFilePDF = true;
            Document(document, category, options);
        }

        // Natural object.
        if (contour->IsForestName) {
            const XmlNode natural = tavXML::GetOrAddChild(el, QStringLiteral("NaturalObject"));
            tavXML::SetChildText(natural, QStringLiteral("Kind"), QStringLiteral("233001000000"));
            if (newest || complex) {
                tavXML::SetChildText(natural, QStringLiteral("Forestry"), contour->Forestry);
            }
            if (FormFilled(contour->ForestUse))
                tavXML::SetChildText(natural, QStringLiteral("ForestUse"), contour->ForestUse);
            if (newest || complex) {
                if (FormFilled(contour->QuarterNumbers))
                    AddProvidingPass(contour->QuarterNumbers, natural, QStringLiteral("QuarterNumbers"), false,
                                     QString(), false, QString(), QStringLiteral("QuarterNumber"));
                if (FormFilled(contour->TaxationSeparations))
                    AddProvidingPass(contour->TaxationSeparations, natural, QStringLiteral("TaxationSeparations"),
                                     false, QString(), false, QString(), QStringLiteral("TaxationSeparation"));
                if (FormFilled(contour->ForestCategoryProtective))
                    tavXML::SetChildText(natural, QStringLiteral("CodeProtectiveForest"),
                                         contour->ForestCategoryProtective);
                if (FormFilled(contour->ForestEncumbrances)) {
                    const XmlNode list = tavXML::GetOrAddChild(natural, QStringLiteral("ForestEncumbrances"));
                    for (const QString& line : contour->ForestEncumbrances.split(u'\r'))
                        if (FormFilled(line))
                            tavXML::SetChildText(list, QStringLiteral("ForestEncumbrance"),
                                                 tavXSD::TextToCode(tavXSD::dicts().dicForestEncumbrances, line));
                }
            } else if (FormFilled(contour->Type_ProtectiveForest)) {
                tavXML::SetChildText(natural, QStringLiteral("ProtectiveForest"), contour->Type_ProtectiveForest, 0,
                                     255);
            }
        }

        // Land use.
        const std::shared_ptr<tavLandUse> landUse = contour->LandUseOrProject();
        XmlNode useElement;
        QString documentName;
        if (newest || complex) {
            useElement = tavXML::GetOrAddChild(el, QStringLiteral("LandPermittedUses"));
            documentName = QStringLiteral("DocLandPermittedUses");
            const quint8 kind = landUse ? landUse->bytUtilizationAllowedUse : 0;
            if (kind == 0) {
                XmlNode unused;
                AddUtilization(useElement, *contour, unused);
            } else if (kind == 1) {
                const XmlNode use = tavXML::GetOrAddChild(useElement, QStringLiteral("LandUse"));
                tavXML::SetAttr(use, QStringLiteral("AllowedUse"), tavXML::Value(landUse->strAllowedUse), 0, 12);
                if (!FormFilled(landUse->strAllowedUse))
                    AddZamech(QStringLiteral("Не выбран ВРИ по классификатору для участка '") + contour->Name + u'\'', Remark::FailsSchema);
            } else {
                const XmlNode uses = tavXML::GetOrAddChild(useElement, QStringLiteral("PermittedUsesGradReg"));
                if (landUse->collPermitUses.isEmpty())
                    AddZamech(QStringLiteral("Не добавлены ВРИ по град.регламенту для участка '") + contour->Name +
                              u'\'');
                for (const auto& item : landUse->collPermitUses) {
                    if (!item) continue;
                    const XmlNode use = tavXML::SetChildText(uses, QStringLiteral("PermittedUse"));
                    tavXML::SetAttr(use, QStringLiteral("AllowedUse"), tavXML::Value(item->strAllowedUse), 11, 12);
                    if (!complex)
                        tavXML::SetAttr(use, QStringLiteral("PermittedUseText"),
                                        tavXML::Value(item->strPermittedUseText), 2, 4000);
                }
            }
        } else {
            const quint8 kind = landUse ? landUse->bytUtilizationAllowedUse : 0;
            if (Servis::IsMPSchemaAbove4() && kind == 1) {
                useElement = tavXML::GetOrAddChild(el, QStringLiteral("LandUse"));
                tavXML::SetAttr(useElement, QStringLiteral("LandUse"), tavXML::Value(landUse->strAllowedUse), 0, 12);
                documentName = QStringLiteral("DocLandUse");
            } else {
                AddUtilization(el, *contour, useElement);
                documentName = QStringLiteral("DocUtilization");
                if (kind == 1)
                    AddZamech(
                        QStringLiteral("ВРИ по новому классификатору не предусмотрен выбранной XML-схемой, поэтому "
                                       "для участка '") +
                        contour->Name + QStringLiteral("' указаны ВРИ по старому справочнику"));
                else if (kind == 2)
                    AddZamech(QStringLiteral("ВРИ по град.регламенту не предусмотрен выбранной XML-схемой, поэтому для "
                                             "участка '") +
                              contour->Name + QStringLiteral("' указаны ВРИ по старому справочнику"));
            }
        }
        if (landUse && landUse->IsDocument() && !useElement.isNull()) {
            DocumentOptions options;
            options.elementName = documentName;
            options.addImage = options.addSeries = options.addDesc = true;
            options.isAppliedFilePDF = true;
            Document(*landUse->objDocument, useElement, options);
        }

        if (complex && FormFilled(contour->ZOP))
            tavXML::SetChildText(el, QStringLiteral("CommonLand"), contour->ZOP);
        else if (mp && contour->ChastiCount(false) > 0)
            AddSubParcels(contour, el);

        if (contour->IsMK()) {
            bool isNew = false;
            AddContours(contour, el, false, false, isNew);
        } else {
            AddEntitySpatial(contour, el, nullptr, false, true);
        }
        AddMinMaxArea(*contour, el);
        AddNote(*contour, el);
        if (!complex) AddParcelNeighboursAll(contour, el);

        if (newest || complex) {
            const QString surveyNumber = project.strProjectAccountNumber;
            if (!complex && (FormFilled(surveyNumber) || FormFilled(contour->ConditionalNumber))) {
                const XmlNode survey = tavXML::GetOrAddChild(el, QStringLiteral("SurveyingProject"));
                if (FormFilled(contour->ConditionalNumber))
                    tavXML::SetChildText(survey, QStringLiteral("NominalNumber"), contour->ConditionalNumber, 0, 50);
                if (FormFilled(surveyNumber)) {
                    tavXML::SetChildText(survey, QStringLiteral("SurveyProjectNum"), surveyNumber, 0, 50);
                    if (!IsSurveyProjectNumber(surveyNumber.left(50)))
                        AddZamechOnce(QStringLiteral("Учетный номер проекта межевания территории '") + surveyNumber +
                                      QStringLiteral("' не соответствует формату (две цифры, две цифры, шесть или "
                                                     "семь цифр и номер через точку, например 77.01.0001001.5, или "
                                                     "0.0.0.номер): поле «Учетный номер проекта» вкладки «Межевой "
                                                     "план» окна «Проект»"), Remark::FailsSchema);
                }
            }
            QStringList zones;
            bool isRegistry = false;
            QString zoneText;
            if (contour->IsCollTerritorialZone(zones, isRegistry, zoneText)) {
                const XmlNode zonesElement = tavXML::GetOrAddChild(el, QStringLiteral("ZonesAndTerritories"));
                if (isRegistry) {
                    tavXML::SetChildText(zonesElement, QStringLiteral("RegNumbBorder"), zoneText, 0, 50);
                } else {
                    tavXML::SetChildText(zonesElement, QStringLiteral("TerritorialZone"), zoneText, 0, 1500);
                    if (!landUse || landUse->bytUtilizationAllowedUse != 2)
                        AddZamech(
                            QStringLiteral("При указании сведений о территориальной зоне, ВРИ необходимо выбрать по "
                                           "град.регламенту, в данных контура: '") +
                            contour->Name + u'\'');
                }
            }
        }

        // The method of forming.
        QString method;
        if (complex) {
            if (hasMethodKKR) method = QString::number(methodKKR);
        } else {
            QString remark;
            method = FormMethodByWorks(project.bytVidRabot, remark, partsWithoutParent, partsRemarked);
            if (!remark.isEmpty()) AddZamech(remark);
        }
        if (!method.isEmpty())
            tavXML::SetAttr(complex ? el : formParcels, QStringLiteral("Method"), tavXML::Value(method));
        qint32 methodNumber = 0;
        if (FormMethodNumber(method, methodNumber)) {
            const QString check = FormPrevCheck(methodNumber, previous, contour->Name, complex);
            if (!check.isEmpty()) AddZamech(check);
        }
        tavXML::SetAttr(el, QStringLiteral("Definition"), tavXML::Value(contour->OboznT()), 0, 50);
        // The parcel is complete: a streaming document writes it now.
        formParcels.ownerDocument().flushTo(formParcels);
    }
    if (complex) return;

    // Changed parcels.
    for (qsizetype index = 1; index <= count; ++index) {
        const std::shared_ptr<tavPolygon> contour = doc->Item(index);
        if (!contour || !contour->IsFirstIzmen(false)) continue;
        const XmlNode el = tavXML::SetChildText(formParcels, QStringLiteral("ChangeParcel"));
        AddCadastralBlock(el, *contour);
        AddProvidingPass(contour->Providing, el, TagName(QStringLiteral("Providing_Pass_CadastralNumbers")), false);
        AddObjectsRealty(el, *contour, false, false);
        if (contour->ChastiCount(false) > 0) AddSubParcels(contour, el);
        if (contour->EZdel.size() > 1) {
            const XmlNode list = tavXML::GetOrAddChild(el, QStringLiteral("DeleteEntryParcels"));
            for (const QString& line : contour->EZdel.split(u'\r')) {
                bool ok = false;
                const QString number = Servis::TestKNFormat(line, Servis::KNParcel, ok);
                const XmlNode entry = tavXML::SetChildText(list, QStringLiteral("DeleteEntryParcel"));
                tavXML::SetAttr(entry, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
                if (!ok)
                    AddZamech(QStringLiteral("Некорректный кадастровый номер исключаемого из состава ЕЗ участка: ") +
                              line);
            }
        }
        for (qsizetype k = 1; k <= count; ++k) {
            const std::shared_ptr<tavPolygon> other = doc->Item(k);
            if (!other || other->TipPod != 10 || other->IsFirstIzmen(false)) continue;
            const XmlNode list = tavXML::GetOrAddChild(el, QStringLiteral("TransformationEntryParcels"));
            const XmlNode entry = tavXML::SetChildText(list, QStringLiteral("TransformationEntryParcel"));
            bool ok = false;
            const QString number = Servis::TestKNFormat(other->OboznT(), Servis::KNParcel, ok);
            tavXML::SetAttr(entry, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
            if (!ok)
                AddZamech(QStringLiteral("Некорректный кадастровый номер входящего в состав ЕЗ участка: ") +
                          other->OboznT());
        }
        for (qsizetype k = 1; k <= count; ++k) {
            const std::shared_ptr<tavPolygon> other = doc->Item(k);
            if (!other || other->TipPod != 12) continue;
            const XmlNode list = tavXML::GetOrAddChild(el, QStringLiteral("TransformationContours"));
            if (!other->VneshKonturs) continue;
            for (const std::shared_ptr<tavPolygon>& outer : *other->VneshKonturs) {
                if (!outer) continue;
                const XmlNode item = tavXML::SetChildText(list, QStringLiteral("TransformationContour"));
                AddProvidingPass(outer->Providing, item, QStringLiteral("ProvidingPassCadastralNumbers"), false);
                tavXML::SetAttr(item, QStringLiteral("NumberRecord"), tavXML::Value(outer->MKnomer(true)), 0, 10);
            }
        }
        AddNote(*contour, el);
        bool ok = false;
        const QString designation = contour->OboznT();
        const QString number = Servis::TestKNFormat(designation, Servis::KNParcel, ok);
        tavXML::SetAttr(el, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
        if (!ok) {
            const QString q = Servis::QuoteChar();
            QString remark = QStringLiteral("Некорректный кадастровый номер участка: ") + q + designation + q;
            if (contour->Name != designation) remark += QStringLiteral(" в данных контура: ") + q + contour->Name + q;
            AddZamech(remark);
        }
        formParcels.ownerDocument().flushTo(formParcels);
    }
}

void ExportContext::AddUtilization(const XmlNode& parent, const tavPolygon& contour, XmlNode& utilization) {
    utilization = tavXML::GetOrAddChild(parent, QStringLiteral("Utilization"));
    const std::shared_ptr<tavLandUse> landUse = contour.LandUseOrProject();
    if (!landUse) return;
    const Array2D& table = tavXSD::dicts().dicUtilizations;
    if (landUse->intUtilization > 0 && table.Rows() > 0 && table.UBound(1) >= landUse->intUtilization)
        tavXML::SetAttr(utilization, QStringLiteral("Utilization"), tavXML::Value(table.At(landUse->intUtilization, 1)),
                        0, 12);
    if (FormFilled(landUse->strIspolz))
        tavXML::SetAttr(utilization, QStringLiteral("ByDoc"), tavXML::Value(landUse->strIspolz), 0, 4000);
}
