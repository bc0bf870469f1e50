// The scheme of parcel layout on the cadastral plan of the territory ("SchemaParcels").

#include "registry/export/export_context.h"
#include "registry/export/export_image_hints.h"

#include <QFileInfo>

#include "common/error.h"
#include "common/files.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_readiness.h"
#include "model/land_use/land_use.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/documents/schema_parcels.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"

namespace {

using XmlNode = platform::XmlNode;

// The forming method the newer scheme knows for the kind of works, and the remark when the kind
// has none of its own.
QString SchemeFormingMethod(quint8 works, QString& remark) {
    switch (works) {
        case 6:
        case 9:
            return QStringLiteral("1");
        case 2:
        case 12:
            return QStringLiteral("2");
        case 1:
            return QStringLiteral("3");
        case 3:
        case 4:
        case 5:
            remark = QStringLiteral(
                "XML-схема не предусматривает выбранный вид работ, поэтому Метод формирования СРЗУ "
                "изменен на 'Раздел'");
            return QStringLiteral("3");
        default:
            remark = QStringLiteral(
                "XML-схема не предусматривает выбранный вид работ, поэтому Метод формирования СРЗУ "
                "изменен на 'Перераспределение'");
            return QStringLiteral("2");
    }
}

}  // namespace

bool ExportContext::SaveSchemaParcelsXml(const QString& path) {
    auto& project = Servis::project();
    StartDocument();
    blnPlansOnlyApp = false;
    const bool newer = Servis::IsShemaKPTNewSchema();

    platform::XmlDocument doc;
    const XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("SchemaParcels")));
    const XmlNode eDocument = tavXML::GetOrAddChild(root, QStringLiteral("eDocument"));
    tavXML::SetAttr(eDocument, QStringLiteral("Version"), tavXML::Value(QStringLiteral("01")));
    tavXML::SetAttr(eDocument, QStringLiteral("GUID"), tavXML::Value(strGUID), 0, 50);

    if (newer) {
        QString remark;
        const QString method = SchemeFormingMethod(project.bytVidRabot, remark);
        const XmlNode forming = tavXML::GetOrAddChild(root, QStringLiteral("FormingMethod"));
        tavXML::SetAttr(forming, QStringLiteral("FormingMethod"), tavXML::Value(method));
        if (!remark.isEmpty()) AddZamech(remark);
    }

    // The document that approves the scheme.
    const XmlNode document = tavXML::GetOrAddChild(root, QStringLiteral("Document"));
    tavSchemaParcels scheme;
    // A project whose scheme particulars were never entered keeps an empty record: the document is
    // still written, with the remarks below.
    if (Servis::IsNotEmpty(project.strSchemaParcels)) scheme.Import(project.strSchemaParcels);
    bool written = false;
    tavXML::SetChildText(document, QStringLiteral("Name"), tavXML::Value(scheme.strName), 0, 255, &written);
    if (!written)
        AddZamech(
            QStringLiteral("Не указано наименование вида документа в сведениях об утверждении схемы расположения"));
    written = false;
    tavXML::SetChildText(document, QStringLiteral("Number"), tavXML::Value(scheme.strNumber), 0, 45, &written);
    if (!written) AddZamech(QStringLiteral("Не указан номер документа в сведениях об утверждении схемы расположения"));
    if (scheme.strDate.isValid()) {
        tavXML::SetChildText(document, QStringLiteral("Date"), tavXML::Value(tavXSD::DateToXML(scheme.strDate)));
    } else {
        tavXML::SetChildText(document, QStringLiteral("Date"));  // empty: no date passes the schema
        AddZamech(QStringLiteral("Не указана дата документа в сведениях об утверждении схемы расположения"),
                  Remark::FailsSchema);
    }
    QStringList organs;
    if (scheme.strIssueOrgans.isEmpty()) {
        AddZamech(QStringLiteral("Не указан уполномоченный орган в сведениях об утверждении схемы расположения"));
        organs << QString();
    } else {
        organs = scheme.strIssueOrgans.split(u'\r');
    }
    const XmlNode organList = tavXML::GetOrAddChild(document, QStringLiteral("IssueOrgans"));
    for (const QString& organ : organs)
        tavXML::SetChildText(organList, QStringLiteral("IssueOrgan"), tavXML::Value(organ), 0, 255);

    // The formed parcels.
    const XmlNode newParcels = tavXML::GetOrAddChild(root, QStringLiteral("NewParcels"));
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours(true, false);
    const qsizetype formed = Servis::CountObrUch();
    if (formed == 0) AddZamech(QStringLiteral("В проекте не найдено образуемых земельных участков"), Remark::FailsSchema);
    const Array2D& categories = Servis::settings().arrKatZemli;
    if (project.collPolygonsDoc) {
        for (const std::shared_ptr<tavPolygon>& c : *project.collPolygonsDoc) {
            if (!c || !c->IsObr()) continue;
            const XmlNode parcel = tavXML::SetChildText(newParcels, QStringLiteral("NewParcel"));
            AddCadastralBlock(parcel, *c);
            AddArea(c, parcel, true, false);
            if (c->IsMK()) {
                bool isNew = false;
                AddContours(c, parcel, false, false, isNew);
            } else {
                AddEntitySpatial(c, parcel, nullptr, false, true);
            }
            AddProvidingPass(c->prev, parcel, QStringLiteral("Prev_CadastralNumbers"), true);

            const std::shared_ptr<tavAddress> address = c->AddresOrProject();
            written = false;
            tavXML::SetChildText(parcel, QStringLiteral("Note"), tavXML::Value(address ? address->Note : QString()), 1,
                                 4000, &written);
            if (!written)
                AddZamech(QStringLiteral("Не указано неформализованное описание адреса (местоположения) участка: ") +
                          c->Name);

            QStringList zone;
            bool isRegistry = false;
            QString zoneText;
            const bool hasZone = c->IsCollTerritorialZone(zone, isRegistry, zoneText);
            const std::shared_ptr<tavLandUse> landUse = c->LandUseOrProject();
            if (landUse && model_detail::IsTextFilled(landUse->strIspolz) && !hasZone) {
                const XmlNode use = tavXML::GetOrAddChild(parcel, QStringLiteral("Utilization"));
                tavXML::SetAttr(use, QStringLiteral("ByDoc"), tavXML::Value(landUse->strIspolz), 0, 4000);
            } else {
                const XmlNode territorial = tavXML::GetOrAddChild(parcel, QStringLiteral("TerritorialZone"));
                written = false;
                tavXML::SetChildText(territorial, QStringLiteral("AccountNumber"), tavXML::Value(zone.value(0)), 0, 255,
                                     &written);
                if (!written)
                    AddZamech(QStringLiteral("Не указано обозначение территориальной  зоны участка: ") + c->Name);
                written = false;
                tavXML::SetChildText(territorial, QStringLiteral("NameZone"), tavXML::Value(zone.value(1)), 0, 255,
                                     &written);
                if (!written) AddZamech(QStringLiteral("Не указан вид территориальной зоны участка: ") + c->Name);
            }

            const XmlNode category = tavXML::GetOrAddChild(parcel, QStringLiteral("Category"));
            const qint16 row = c->ZemliValue();
            const QString code = row >= 0 ? categories.At(row, 4) : QString();
            if (!code.isEmpty())
                tavXML::SetAttr(category, QStringLiteral("Category"), tavXML::Value(code), 0, 12);
            else  // the attribute is required
                AddZamech(QStringLiteral(
                              "Не установлены коды категорий земель в окне 'Данные проекта' или 'Данные контура'"),
                          Remark::FailsSchema);
            if (formed > 1)
                tavXML::SetAttr(parcel, QStringLiteral("Definition"), tavXML::Value(c->Obozn(true, true, true, false)),
                                0, 50);
        }
    }

    AddCoordSystems(root);
    AddAppliedFile(root, scheme.strParcelSchema_In_Block, QStringLiteral("ParcelSchema_In_Block"),
                   QStringLiteral("disposition"));
    if (!model_detail::IsTextFilled(scheme.strParcelSchema_In_Block))
        AddZamech(QStringLiteral("Отсутствует образ графической части в данных схемы расположения") +
                      ExportImageHints::SchemaParcelsImage(),
                  Remark::FailsSchema);
    if (!newer) AddZamech(QStringLiteral("Координаты округлены до целого значения, в связи с ограничением XML-схемы"));

    const QString app = strDirXMLfull + QStringLiteral("/App");
    if (!strDirXMLfull.isEmpty() && QFileInfo(app).isDir() && tavZIP::CountFiles(app) == 0) tavZIP::DeleteFolder(app);

    if (!ShowZamech()) return false;
    if (!doc.save(path, RootSaveOptions())) Servis::Raise(Err::PathAccess, doc.errorText());
    return SignKeptDocument(path, false);
}
