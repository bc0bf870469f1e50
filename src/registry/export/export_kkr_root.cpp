// The map-plan of a territory of complex cadastral works: the package of formed, refined and
// corrected parcels and of the objects on them, the explanatory note (dates, blocks, customers,
// approval, contractors, basis, documents, geodetic basis, instruments, explanatory sections) and
// the images of the agreement acts, the commission's conclusions and the two schemes. The remarks
// are shown before the save: a document the user stops at is not saved.

#include "registry/export/export_context.h"
#include "registry/export/export_image_hints.h"

#include "common/array2d.h"
#include "common/engineers.h"
#include "common/files.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/text.h"
#include "model/documents/doc_contours.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "settings/xml_helpers.h"

bool ExportContext::tavSaveKKRxml(const QString& path) {
    Servis::Project& project = Servis::project();
    PolygonList written;
    StartDocument();

    platform::XmlDocument doc;
    const XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("MapPlanTerritory")));
    tavXML::SetAttr(root, QStringLiteral("GUID"), tavXML::Value(strGUID), 0, 50);
    if (strGUID.isEmpty()) AddZamech(QStringLiteral("Не установлен номер файла экспорта"));
    tavXML::SetAttr(root, QStringLiteral("Version"), tavXML::Value(QStringLiteral("01")));
    AddSoftware(root);
    XmlNode package = tavXML::GetOrAddChild(root, QStringLiteral("Package"));

    Servis::PolygonsSort(true);
    VedMP::CollectDocContours(true, false);
    Servis::BuildOKSColl(false, true, true, false);
    const std::shared_ptr<OKSList> blocks = project.collOKS ? project.collOKS : std::make_shared<OKSList>();
    const bool noParcels = !project.collPolygonsDoc || project.collPolygonsDoc->isEmpty();
    if (noParcels && blocks->isEmpty())
        AddZamech(QStringLiteral("В проекте нет ни одного участка и объекта капитального строительства"), Remark::FailsSchema);

    if (project.collPolygonsObr && !project.collPolygonsObr->isEmpty()) AddFormParcels(package, written);
    if (project.collPolygonsUtochn && !project.collPolygonsUtochn->isEmpty()) {
        XmlNode list = tavXML::GetOrAddChild(package, QStringLiteral("SpecifyParcels"));
        AddSpecifyParcels(list, false, written);
    }
    if (project.collPolygonsUtochnApprox && !project.collPolygonsUtochnApprox->isEmpty()) {
        XmlNode list = tavXML::GetOrAddChild(package, QStringLiteral("CadastralErrorsParcels"));
        AddSpecifyParcels(list, true, written);
    }

    const QString errorsName = QStringLiteral("CadastralErrorsOKS");
    const qint32 count = static_cast<qint32>(blocks->Count());
    for (qint32 j = 1; j <= count; ++j) {
        std::shared_ptr<tavOKS> block = blocks->Item(j);
        if (!block) continue;
        const XmlNode parent =
            block->IsErrors() ? tavXML::GetOrAddChild(package, errorsName)
                              : tavXML::GetOrInsertChild(package, QStringLiteral("ExistNewObjectsRealty"), errorsName, QString());
        AddOKS(parent, block, nullptr, block->FirstPolygon, QString(), false, block->NoKonturs(), false, j);
    }

    AddKKRExplanatoryNote(root);

    AddScheme(root, project.strAgreementDocument, QStringLiteral("AgreementDocument"), QStringLiteral("agreement"),
              QStringLiteral("акта согласования границ"), false, true, true);
    AddScheme(root, project.strDiagramParcelsSubParcels, QStringLiteral("ConclusionsCommission"),
              QStringLiteral("\u0441ommission"), QStringLiteral("заключения комиссии"), false, true, true);
    AddScheme(root, project.strSchemeGeodesicPlotting, QStringLiteral("SchemeGeodesicPlotting"), QStringLiteral("geodesic"),
              QStringLiteral("схемы геодезических построений"), false, false, false);
    AddScheme(root, project.strSchemeDispositionParcels, QStringLiteral("SchemeDisposition"),
              QStringLiteral("disposition"), QStringLiteral("схемы границ земельных участков"), false, false, false);
    if (!model_detail::IsTextFilled(project.strSchemeDispositionParcels))
        AddZamech(QStringLiteral("Отсутствует образ документа 'Схема границ земельных участков'") +
                  ExportImageHints::ProjectImage(QStringLiteral("Схема границ земельных участков")));
    AddAppendix(root, project.strDocuments);

    const QString app = strDirXMLfull + QStringLiteral("/App");
    if (tavZIP::CountFiles(app) == 0) tavZIP::DeleteFolder(app);

    AddPointRemarks(true, true);
    return SaveRootDocument(doc, path);
}

void ExportContext::AddKKRExplanatoryNote(const XmlNode& root) {
    using model_detail::IsTextFilled;
    const Servis::Project& project = Servis::project();
    const XmlNode note = tavXML::GetOrAddChild(root, QStringLiteral("ExplanatoryNote"));
    AddDateCadastral(note);
    AddCadastralBlocks(note, project.strKvartalKKR, QStringLiteral("в данных проекта"));
    AddClients(note);

    tavDocument approval;
    if (!project.strDocumentMapPlan.isEmpty()) {
        approval.Import(project.strDocumentMapPlan);
        DocumentOptions o;
        o.elementName = QStringLiteral("ApprovalDocument");
        o.addImage = true;
        o.addSeries = true;
        o.addDesc = true;
        o.isAppliedFilePDF = true;
        Document(approval, note, o);
    }
    if (project.strDocumentMapPlan.isEmpty() || !approval.IsNameOrNumber())
        AddZamech(QStringLiteral("Не заполнены сведения об утверждении карты-плана территории в данных проекта"));

    const XmlNode contractors = tavXML::GetOrAddChild(note, QStringLiteral("Contractors"));
    AddContractor(contractors, -1);
    if (Servis::HasAdditionalKI()) {
        const QStringList marks = project.strKIadditional.split(u'\t');
        for (qint32 slot = 0; slot < Servis::kKISlots; ++slot)
            if (slot < marks.size() && marks[slot] == QStringLiteral("ю")) AddContractor(contractors, slot);
    }

    tavDocument basis;
    if (!project.strDocumentTitleKP.isEmpty()) {
        basis.Import(project.strDocumentTitleKP);
        DocumentOptions o;
        o.elementName = QStringLiteral("UnderlyingDocument");
        o.addSeries = true;
        o.addDesc = true;
        Document(basis, note, o);
    }
    if (project.strDocumentTitleKP.isEmpty() || !basis.IsNameOrNumber())
        AddZamech(QStringLiteral("Не указаны основания выполнения комплексных кадастровых работ в данных проекта"));

    AddDocuments(note, project.strDocuments, false, QString(), false, false, false);
    AddGeodesicBases(note, false);
    AddMeansSurvey(note, false);

    const Array2D titles = Servis::StringToArray2D(Servis::ContentsKKR(), QStringLiteral("\r"), QStringLiteral("\t"));
    for (qint32 index = 0; index < 10; ++index) {
        const QString& text = project.strPZKKR[static_cast<size_t>(index)];
        if (!IsTextFilled(Servis::CleanString(text))) continue;
        const XmlNode sections = tavXML::GetOrAddChild(note, QStringLiteral("ExplanationsSections"));
        const XmlNode section = tavXML::SetChildText(sections, QStringLiteral("ExplanationSection"));
        tavXML::SetChildText(section, QStringLiteral("NameSection"), titles.Has(index, 1) ? titles(index, 1) : QString());
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            if (IsTextFilled(line.trimmed())) tavXML::SetChildText(section, QStringLiteral("Explanation"), line);
    }
}

void ExportContext::AddPointRemarks(bool contoursAndLimits, bool coordSystems) {
    if (contoursAndLimits && !strZamechMetodKontur.isEmpty())
        AddZamech(QStringLiteral("Метод определения координат контуров: ") + strZamechMetodKontur +
                  QStringLiteral(" заменен на 'Иное описание', в связи с ограничением XML-схемы"));
    if (!strPointMethodsReplaced.isEmpty())
        AddZamech(QStringLiteral("Метод определения координат точек: ") + strPointMethodsReplaced +
                  QStringLiteral(" заменен на 'Иное описание', в связи с ограничением XML-схемы"));
    if (!strPointsDashSKP.isEmpty())
        AddZamech(QStringLiteral("СКП точек: '") + strPointsDashSKP +
                  QStringLiteral("' заменено на СКП контура, т.к. прочерки не допускаются выбранной XML-схемой"));
    if (contoursAndLimits && !strPointsOverMt.isEmpty())
        AddZamech(QStringLiteral("СКП точек: '") + strPointsOverMt +
                  QStringLiteral("' превышает величину нормативного допуска для выбранной категории земель"));
    if (!coordSystems) return;
    if (blnCsNotFound)
        AddZamech(QStringLiteral("Система координат, выбранная в данных проекта (контура), не найдена в настройках") +
                  ExportImageHints::CoordSystemNotFound());
    if (blnCsNoRegion) AddZamech(QStringLiteral("Не указан номер региона в настройках систем координат"));
    if (blnCsNoZone) AddZamech(QStringLiteral("Не указан номер зоны картографической проекции в данных проекта (контура)"));
}
