// The boundary plan document root ("MP") and its parts-only section.

#include "registry/export/export_context.h"
#include "registry/export/export_image_hints.h"

#include <QFileInfo>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/files.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_readiness.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "settings/xml_helpers.h"

namespace {

using XmlNode = platform::XmlNode;

}  // namespace

bool ExportContext::tavSaveMPxml(const QString& path) { return tavSaveMPxml05(path); }

bool ExportContext::tavSaveMPxml05(const QString& path) {
    auto& project = Servis::project();
    const quint8 works = project.bytVidRabot;
    const bool newest = Servis::IsNewSchema();
    PolygonList changedContours;
    StartDocument();

    // The document streams into its file as it is built: the parcels' sections are written and
    // freed parcel by parcel (see AddFormParcels). It reaches the path only at the save below.
    platform::XmlDocument doc;
    if (blnStreamRoot && !doc.beginSave(path, RootStreamOptions())) Servis::Raise(Err::PathAccess, doc.errorText());
    XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("MP")));
    tavXML::SetAttr(root, QStringLiteral("GUID"), tavXML::Value(strGUID), 0, 50, true);
    if (strGUID.isEmpty()) AddZamech(QStringLiteral("Не установлен номер файла экспорта"));
    tavXML::SetAttr(root, QStringLiteral("Version"), tavXML::Value(Servis::GetVersionSchema()), 0, 2);
    AddSoftware(root);
    XmlNode package = tavXML::GetOrAddChild(root, QStringLiteral("Package"));

    Servis::PolygonsSort(true);
    VedMP::CollectDocContours();
    if (!project.collPolygonsDoc || project.collPolygonsDoc->isEmpty())
        AddZamech(QStringLiteral("В проекте нет ни одного участка (пространственная составляющая файла не заполнена)"), Remark::FailsSchema);

    const bool approximal = works == 10 && Servis::CountUtochnUch() > 1;
    if (works == 7 || works == 11)
        AddSubParcels(package);
    else if (works == 8 || works == 10)
        AddSpecifyParcels(package, approximal, changedContours);
    else
        AddFormParcels(package, changedContours);
    AddRelatedParcelsSection(package, approximal, changedContours);
    // The package is complete: nothing below goes back into it.
    doc.flushTo(root);

    const XmlNode general = tavXML::GetOrAddChild(root, QStringLiteral("GeneralCadastralWorks"));
    AddContractor(general, -1);
    bool reasonWritten = false;
    tavXML::SetChildText(general, QStringLiteral("Reason"), tavXML::Value(project.strVidRabot), 1, 4000,
                         &reasonWritten);
    if (!reasonWritten) AddZamech(QStringLiteral("Не установлен вид работ в данных проекта"), Remark::FailsSchema);
    AddReasonBlankRemark(project.strVidRabot, QStringLiteral("Межевой план"));
    AddClients(general);
    AddDateCadastral(general);
    if (project.strPurpose.trimmed().size() > 1)
        tavXML::SetChildText(general, QStringLiteral("Purpose"), tavXML::Value(project.strPurpose), 1);

    if (!newest) AddCoordSystems(root);
    Input_Data(root, false, false, project.strDocuments, false);
    if (works != 0 || Servis::settings().blnAddSurveyToMerge) AddSurveyMP(root);

    if (model_detail::IsTextFilled(project.strPZ)) {
        tavXML::SetChildText(root, QStringLiteral("Conclusion"), tavXML::Value(project.strPZ));
    } else {
        // Where the conclusion is written: the field under "Заключение" on the first tab.
        const QString where = QStringLiteral(": он заполняется в поле «Заключение» вкладки «Общие» окна «Проект»");
        if (works == 8 || works == 10)
            AddZamech(QStringLiteral("При выбранном виде работ раздел 'Заключение кадастрового инженера' является "
                                     "обязательным") +
                      where);
        else
            AddZamech(QStringLiteral("Раздел 'Заключение кадастрового инженера' не заполнен") + where);
    }

    const auto filled = [](const QString& text) { return model_detail::IsTextFilled(text); };
    AddScheme(root, project.strSchemeGeodesicPlotting, QStringLiteral("SchemeGeodesicPlotting"),
              QStringLiteral("geodesic"), QStringLiteral("схемы геодезических построений"), false, false, false);
    AddScheme(root, project.strSchemeDispositionParcels, QStringLiteral("SchemeDisposition"),
              QStringLiteral("disposition"), QStringLiteral("схемы расположения"), false, false, false);
    if (!filled(project.strSchemeDispositionParcels) && works != 0)
        AddZamech(QStringLiteral("Отсутствует образ документа 'Схема расположения земельных участков'") +
                  ExportImageHints::ProjectImage(QStringLiteral("Схема расположения земельных участков")));
    AddScheme(root, project.strDiagramParcelsSubParcels, QStringLiteral("DiagramParcelsSubParcels"),
              QStringLiteral("diagram"), QStringLiteral("чертежа"), false, newest, newest);
    if (!filled(project.strDiagramParcelsSubParcels))
        AddZamech(QStringLiteral("Отсутствует образ документа 'Чертеж земельных участков и их частей'") +
                  ExportImageHints::ProjectImage(QStringLiteral("Чертеж земельных участков и их частей")), Remark::FailsSchema);
    AddScheme(root, project.strAgreementDocument, QStringLiteral("AgreementDocument"), QStringLiteral("agreement"),
              QStringLiteral("акта согласования границ"), false, newest, newest);
    if (!filled(project.strAgreementDocument) && (works == 8 || works == 10))
        AddZamech(
            QStringLiteral("Отсутствует образ документа 'Акт согласования местоположения границы земельного "
                           "участка'"));
    NodalPointSchemes(root);
    AddAppendix(root, project.strDocuments);

    const QString app = strDirXMLfull + QStringLiteral("/App");
    if (strDirXMLfull.isEmpty() || !QFileInfo(app).isDir() || tavZIP::CountFiles(app) == 0) {
        if (!strDirXMLfull.isEmpty()) tavZIP::DeleteFolder(app);
        AddZamech(QStringLiteral("Отсутствуют образы документов приложения и графической части") +
                  ExportImageHints::ProjectImages());
    }

    // What the section writers gathered, one line each.
    if (!strZakrepZamech.isEmpty()) AddZamech(strZakrepZamech);
    AddPointRemarks(true, newest);
    if (!newest) {
        if (works == 12 || works == 2)
            AddZamech(
                QStringLiteral("Сведения реквизита 3 раздела 'Сведения об образуемых земельных участках' не "
                               "предусмотрены выбранной XML-схемой"));
        if (blnIshPunktyState)
            AddZamech(QStringLiteral("Сведения о состоянии исходных пунктов не предусмотрены выбранной XML-схемой"));
        AddZamech(
            QStringLiteral("Выбранная версия XML-схемы не предусматривает сведения, добавленные в состав "
                           "межевого плана с 01.01.2017г."));
    }

    if (!ShowZamech()) return false;
    if (!doc.save(path, RootSaveOptions())) Servis::Raise(Err::PathAccess, doc.errorText());
    if (IsReq && !Servis::IsMP()) return true;  // a request of another project kind: not signed here
    return SignKeptDocument(path, true);
}

void ExportContext::AddSubParcels(const XmlNode& parent) {
    const XmlNode subParcels = tavXML::GetOrAddChild(parent, QStringLiteral("SubParcels"));
    XmlNode parcelNumber = tavXML::SetChildText(subParcels, QStringLiteral("CadastralNumberParcel"));
    const bool newest = Servis::IsNewSchema();
    const bool refinedParts = Servis::project().bytVidRabot == 11;
    bool numberSet = false;
    bool written = false;
    for (const std::shared_ptr<tavPolygon>& part : Servis::project().collPolygons) {
        if (!part || !part->ToDocMK()) continue;
        const bool formed = part->IsChastObr();
        if (!formed && !(refinedParts && part->IsChastUcht(false) && part->ChUtochn)) continue;
        bool refined = false;
        written = true;
        XmlNode el;
        if (formed) {
            el = tavXML::InsertChildBefore(subParcels, QStringLiteral("NewSubParcel"), QStringLiteral("ExistSubParcel"),
                                           QString());
        } else {
            el = tavXML::SetChildText(subParcels, QStringLiteral("ExistSubParcel"));
            refined = newest;
        }

        bool ok = false;
        QString number;
        if (const std::shared_ptr<tavPolygon> owner = part->Parent())
            number = Servis::TestKNFormat(owner->OboznT(), Servis::KNParcel, ok);
        if (!ok) number = Servis::TestKNFormat(Servis::GetFirstKNIsh(), Servis::KNParcel, ok);
        if (!numberSet && number.size() > 1) {
            parcelNumber.setText(number.left(40));
            numberSet = true;
        }
        QString tested = number;
        if (!Servis::TestKN(tested, Servis::KNParcel))
            AddZamech(QStringLiteral("Не указан кадастровый номер участка, в пределах контурого расположена часть: '") +
                      part->Name + u'\'', Remark::FailsSchema);

        AddArea(part, el, true, false);
        AddEncumbrance(*part, el, true, false);
        if (part->IsMK()) {
            bool isNew = false;
            AddContours(part, el, false, false, isNew);
        } else {
            AddEntitySpatial(part, el, nullptr, refined, refined);
        }
        if (formed)
            tavXML::SetAttr(el, QStringLiteral("Definition"), tavXML::Value(part->OboznT()), 0, 50);
        else
            tavXML::SetAttr(el, QStringLiteral("NumberRecord"), tavXML::Value(part->NameMK()), 0, 10);
    }
    // The section names the parcel of its parts: without one the document has no content.
    if (!written)
        AddZamech(QStringLiteral("В проекте нет ни одной ") +
                  (refinedParts ? QStringLiteral("образуемой или уточняемой") : QStringLiteral("образуемой")) +
                  QStringLiteral(" части участка (пространственная составляющая файла не заполнена)"), Remark::FailsSchema);
}
