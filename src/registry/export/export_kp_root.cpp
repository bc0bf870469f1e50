// The map-plan package of a zone or a boundary: the outer ZoneToGKN / BoundToGKN document (title,
// declarant, source documents, the zone or boundary section naming the inner file) and the inner
// MapPlan or TerritoryToGKN document (title, contractor, agreement, the object with its spatial
// description, area, coordinate systems and the image of the boundary plan). With the setting
// "MapPlan отдельно" only the inner document is written, into the chosen file.

#include "registry/export/export_context.h"
#include "registry/export/export_image_hints.h"

#include <QDate>

#include "common/array2d.h"
#include "common/dictionaries.h"
#include "common/error.h"
#include "common/files.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/documents/doc_selectors.h"
#include "model/documents/map_plan_area.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"
#include "settings/xsd_dictionaries.h"

namespace {

const QString kUrn = QStringLiteral("urn://x-artefacts-rosreestr-ru/");

void SetNamespaces(const platform::XmlNode& root, std::initializer_list<std::pair<const char*, const char*>> table) {
    for (const auto& [name, urn] : table)
        tavXML::SetAttr(root, QString::fromLatin1(name),
                        tavXML::Value(QString::fromLatin1(urn).startsWith(QStringLiteral("urn:"))
                                          ? QString::fromLatin1(urn)
                                          : kUrn + QString::fromLatin1(urn)));
}

// Saves a written map-plan document; a failure reaches the export run.
void SaveMapPlanDocument(platform::XmlDocument& doc, const QString& path) {
    if (!doc.save(path)) Servis::Raise(Err::PathNotFound, doc.errorText());
}

}  // namespace

bool ExportContext::SchemaListHolds(const QString& folder, const QString& list, const QString& code) {
    tavXSD::DictionaryOptions o;
    o.folder = folder;
    const Array2D table = Servis::StringToArray2D(tavXSD::ReadDictionaryXSD(list, o), QStringLiteral("\r"),
                                                  QStringLiteral("\t"));
    bool absent = false;
    tavXSD::CodeToText(table, code, nullptr, &absent);
    return !absent;
}

bool ExportContext::tavSaveKPxml2014(const QString& path) {
    StartDocument();
    const bool version2 = Servis::IsKPZoneVersion2();
    SetPrefixes(version2);
    strPrefBound = QStringLiteral("gBound2:");

    const std::shared_ptr<tavPolygon> first = Servis::GetFirstKPContour();
    if (!first) {
        AddZamech(QStringLiteral("Отсутствуют контуры объектов для экспорта"));
        return ShowZamech();
    }
    const PolygonList contours = Servis::IsKPChasti() ? Servis::GetLinearContours() : Servis::GetKPContours(false, false);

    QString innerPath = path;
    if (!IsMapPlanOnly()) {
        platform::XmlDocument outer;
        WriteKPOuter(outer, first);
        SaveMapPlanDocument(outer, path);
        SignXML(path, true, QString());
        innerPath = strDirXMLfull + u'/' +
                    (Servis::IsKPZoneV2Doc() ? QStringLiteral("TerritoryToGKN_") : QStringLiteral("MapPlan_")) + strGUID2 +
                    QStringLiteral(".xml");
    }
    if (bytKindZone != 2) {
        platform::XmlDocument inner;
        WriteKPInner(inner, first, contours);
        SaveMapPlanDocument(inner, innerPath);
        SignXML(innerPath, true, QString());
    }
    // The remarks come last: they say also what the signing of either document met.
    return ShowZamech();
}

void ExportContext::WriteKPOuter(platform::XmlDocument& doc, const std::shared_ptr<tavPolygon>& first) {
    const Servis::Project& project = Servis::project();
    const bool zone = Servis::IsKPZone();
    const QString rootName = Servis::ZoneOrBoundTag();
    const XmlNode root = doc.setDocumentElement(doc.createElement(rootName));
    if (Servis::IsKPZoneVersion2()) {
        SetNamespaces(root, {{"xmlns", "incoming/zone-to-gkn/5.0.8"},
                             {"xmlns:DocI5", "commons/complex-types/document-info/5.0.1"},
                             {"xmlns:adrInp6", "commons/complex-types/address-input/6.0.1"},
                             {"xmlns:Sen5", "commons/complex-types/sender/5.0.1"},
                             {"xmlns:Org4", "commons/complex-types/organization/4.0.1"},
                             {"xmlns:Gov5", "commons/complex-types/governance/5.0.1"},
                             {"xmlns:Person5", "commons/complex-types/person/5.0.2"},
                             {"xmlns:tns", "urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
                             {"xmlns:zone4", "commons/complex-types/zone/4.2.2"}});
    } else {
        SetNamespaces(root, {{"xmlns", zone ? "incoming/zone-to-gkn/3.0.5" : "incoming/bound-to-gkn/3.0.4"},
                             {"xmlns:DocI3", "commons/complex-types/document-info/3.1.1"},
                             {"xmlns:adrInp2", "commons/complex-types/address-input/2.0.1"},
                             {"xmlns:Off1", "commons/complex-types/sender/2.0.1"},
                             {"xmlns:Org3", "commons/complex-types/organization/3.0.1"},
                             {"xmlns:Gov3", "commons/complex-types/governance/3.0.1"},
                             {"xmlns:Person1", "commons/complex-types/person/3.0.1"},
                             {"xmlns:tns", "urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"}});
        if (zone)
            SetNamespaces(root, {{"xmlns:Zon2", "commons/complex-types/zone/2.1.1"}});
        else
            SetNamespaces(root, {{"xmlns:gBound2", "commons/complex-types/boundary/2.0.1"}});
    }
    AddSoftware(root);
    tavXML::SetAttr(root, QStringLiteral("GUID"), tavXML::Value(strGUID), 0, 36);

    // The title: the XML-document particulars, or the document of the package itself.
    tavDocument title;
    if (!project.strDocumentTitleKP.isEmpty()) {
        title.Import(project.strDocumentTitleKP);
    } else {
        title.SetCodeKP();
        title.strNumber = strGUID;
        title.Date1 = QDate::currentDate();
        title.strIssueOrgan = QStringLiteral("-");
    }
    DocumentOptions titleOptions;
    titleOptions.elementName = QStringLiteral("Title");
    titleOptions.prefix = strNsDoc;
    titleOptions.addDesc = true;
    titleOptions.forDeclaration = true;
    Document(title, root, titleOptions);

    if (!project.strDeclarant.isEmpty())
        AddKPDeclarant(root);
    else
        AddZamech(QStringLiteral("Не установлены данные заявителя в данных проекта"), Remark::FailsSchema);

    if (!AddDocuments(root, project.strDocuments, true, strNsDoc, true, false, false))
        AddZamech(QStringLiteral("Отсутствуют исходные документы файла: ") + rootName, Remark::FailsSchema);

    // The section by purpose.
    QString container = QStringLiteral("New");
    quint8 state = 0;
    switch (project.bytVisitPurpose) {
    case 1:
    case 2:
    case 5:
    case 6:
        container = QStringLiteral("Changed");
        state = 1;
        break;
    case 3:
        container = QStringLiteral("Archive");
        state = 2;
        break;
    default: break;
    }
    bytKindZone = state;
    XmlNode section;
    if (zone) {
        const XmlNode list = tavXML::GetOrAddChild(root, container + QStringLiteral("Zones"));
        AddZone(first, list, section, true, state);
    } else {
        const XmlNode list = tavXML::GetOrAddChild(root, container + QStringLiteral("Bounds"));
        AddBound(first, list, section, true, state, container + QStringLiteral("Bound"));
    }
}

void ExportContext::AddKPDeclarant(const XmlNode& root) {
    using model_detail::IsTextFilled;
    tavClient client;
    client.Import(Servis::project().strDeclarant);
    const bool organisation = client.ClientType == 1;
    const QString t = organisation ? QStringLiteral("Organization") : QStringLiteral("Governance");
    const QString& p = organisation ? strNsOrg : strNsGov;

    const XmlNode declarant = tavXML::GetOrAddChild(root, QStringLiteral("Declarant"));
    const XmlNode body = tavXML::GetOrAddChild(declarant, strNsOfficial + t);
    bool written = false;
    tavXML::SetChildText(body, p + QStringLiteral("Name"), client.Name, 0, 500, &written);
    // What the declarant's and its representative's remarks below name is written as it stands
    // (empty, or of another length): each of them fails the schema.
    if (!written) AddZamech(QStringLiteral("Не установлено наименование заявителя в данных проекта"), Remark::FailsSchema);
    if (organisation) {
        tavXML::SetChildText(body, p + QStringLiteral("RegDate"), tavXSD::DateToXML(client.RegDate));
        tavXML::SetChildText(body, p + QStringLiteral("INN"), client.INN);
        if (client.INN.size() != 10)
            AddZamech(QStringLiteral("ИНН заявителя должен состоять из 10 цифр"), Remark::FailsSchema);
        tavXML::SetChildText(body, p + QStringLiteral("CodeOGRN"), client.Code_OGRN);
        if (client.Code_OGRN.size() != 13)
            AddZamech(QStringLiteral("Код ОГРН заявителя должен состоять из 13 цифр"), Remark::FailsSchema);
    } else {
        tavXML::SetChildText(body, p + QStringLiteral("GovernanceCode"), client.Governance_Code);
        const QString folder = Servis::IsKPZoneVersion2() ? QStringLiteral("KP/XSDKP05/SchemaCommon")
                                                          : QStringLiteral("KP/XSDKP03/SchemaCommon");
        if (!SchemaListHolds(folder, QStringLiteral("dGovernanceCode_v01"), client.Governance_Code))
            AddZamech(QStringLiteral("Не установлен код органа власти заявителя по классификатору в данных проекта"),
                      Remark::FailsSchema);
    }
    if (client.objAdresClientUr && !client.objAdresClientUr->IsEmpty()) {
        QString prefix;
        Location(*client.objAdresClientUr, body, QString(), p + QStringLiteral("Location"), prefix, QString(), false,
                 false, false, true);
    }
    tavXML::SetChildText(body, p + QStringLiteral("Email"), client.EmailUr, 0, 100, nullptr, true);
    tavXML::SetChildText(body, p + QStringLiteral("Telephone"), client.TelephoneUr, 0, 50, nullptr, true);

    if (!IsTextFilled(client.Surname) && !IsTextFilled(client.First)) return;
    const XmlNode agent = tavXML::GetOrAddChild(declarant, strNsOfficial + QStringLiteral("Agent"));
    AddFIO(agent, client, true);
    if (client.Document && client.Document->IsNameOrNumber()) {
        DocumentOptions o;
        o.elementName = strNsPerson + QStringLiteral("Document");
        o.prefix = strNsPerson;
        o.addSeries = true;
        Document(*client.Document, agent, o);
        if (!client.Document->strCode.contains(QStringLiteral("0080010")))
            AddZamech(QStringLiteral("Код документа: '") + client.Document->CodeText() +
                          QStringLiteral("', в данных представителя заявителя не относится к удостоверяющим личность"),
                      Remark::FailsSchema);
    } else {
        AddZamech(QStringLiteral("Не установлены данные документа, удостоверяющего личность представителя заявителя в "
                                 "данных проекта"),
                  Remark::FailsSchema);
    }
    if (client.objAdresClient && !client.objAdresClient->IsEmpty()) {
        QString prefix;
        Location(*client.objAdresClient, agent, QString(), strNsPerson + QStringLiteral("Location"), prefix, QString(),
                 false, false, false, true);
    }
    tavXML::SetChildText(agent, strNsPerson + QStringLiteral("Email"), client.Email, 0, 100, nullptr, true);
    tavXML::SetChildText(agent, strNsPerson + QStringLiteral("Telephone"), client.Telephone, 0, 50, nullptr, true);
    if (!client.SNILS.isEmpty()) {
        const QString digits = Servis::SnilsToDigits(client.SNILS);
        tavXML::SetChildText(agent, strNsPerson + QStringLiteral("SNILS"), digits.size() > 10 ? digits.left(11) : QString());
        if (digits.size() <= 10)
            AddZamech(QStringLiteral("Не заполнен СНИЛС представителя заявителя в данных проекта"), Remark::FailsSchema);
    }
    tavXML::SetChildText(agent, strNsOfficial + QStringLiteral("Appointment"), client.Appointment, 0, 255, &written);
    if (!written)
        AddZamech(QStringLiteral("Не установлена должность представителя заявителя в данных проекта"), Remark::FailsSchema);
}

void ExportContext::WriteKPInner(platform::XmlDocument& doc, const std::shared_ptr<tavPolygon>& first,
                                 const PolygonList& contours) {
    const Servis::Project& project = Servis::project();
    strNsOfficial.clear();
    if (Servis::IsKPZoneV2Doc()) {
        const XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("TerritoryToGKN")));
        SetNamespaces(root, {{"xmlns", "incoming/territory-to-gkn/1.0.4"},
                             {"xmlns:tns", "urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
                             {"xmlns:DocI5", "commons/complex-types/document-info/5.0.1"},
                             {"xmlns:Spa2", "commons/complex-types/entity-spatial/2.0.1"},
                             {"xmlns:CadEng4", "commons/complex-types/cadastral-engineer/4.1.1"}});
        AddKPInnerTitle(root);
        AddEntitySpatial(first, root, &contours, false, true);
        AddKPArea(root);
        AddKPTail(root);
        return;
    }

    SetPrefixes(false);
    strNsOfficial.clear();
    const XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("MapPlan")));
    SetNamespaces(root, {{"xmlns", "incoming/map-plan/1.0.7"},
                         {"xmlns:tns", "urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"}});
    if (project.bytObjectKP > 2)
        SetNamespaces(root, {{"xmlns:gBound2", "commons/complex-types/boundary/2.0.1"}});
    else
        SetNamespaces(root, {{"xmlns:Zon2", "commons/complex-types/zone/2.1.1"}});
    SetNamespaces(root, {{"xmlns:Off1", "commons/complex-types/official/1.0.1"},
                         {"xmlns:adrInp2", "commons/complex-types/address-input/2.0.1"},
                         {"xmlns:DocI3", "commons/complex-types/document-info/3.1.1"},
                         {"xmlns:Spa1", "commons/complex-types/entity-spatial/1.0.2"},
                         {"xmlns:CadEng2", "commons/complex-types/cadastral-engineer/2.0.1"}});
    AddInformation(AddKPInnerTitle(root));
    if (!AddDocuments(root, project.strDocuments, false, QString(), false, false, false))
        AddZamech(QStringLiteral("Отсутствуют исходные документы Карты (Плана)"), Remark::FailsSchema);

    const XmlNode object = tavXML::GetOrAddChild(root, QStringLiteral("Object"));
    XmlNode section;
    if (Servis::IsKPZone()) {
        AddZone(first, object, section, false, 0);
        if (Servis::IsKPVersion2()) {
            // The MapPlan takes only the codes of its own list. The remark names the kind by the
            // program's list, a code that list does not hold by itself.
            const QString folder = QStringLiteral("KP/XSDKP03/SchemaCommon");
            if (!SchemaListHolds(folder, QStringLiteral("dZone_v01"), first->CodeZone))
                AddZamech(QStringLiteral("Код зоны: '") +
                              tavXSD::CodeToText(tavXSD::dicts().dicZone, first->CodeZone, nullptr, nullptr, true) +
                              QStringLiteral("' не предусмотрен схемой 'MapPlan.XML'"),
                          Remark::FailsSchema);
        }
    } else {
        AddBound(first, object, section, false, 0, QStringLiteral("Bound"));
    }
    AddEntitySpatial(first, section, &contours, false, true);
    AddKPArea(object);
    AddKPTail(root);
}

ExportContext::XmlNode ExportContext::AddKPInnerTitle(const XmlNode& root) {
    AddSoftware(root);
    tavXML::SetAttr(root, QStringLiteral("GUID"), tavXML::Value(strGUID2), 0, 36);
    const XmlNode title = tavXML::GetOrAddChild(root, QStringLiteral("Title"));
    AddClients(title);
    AddContractor(title, -1);
    AddCoordinations(title);
    return title;
}

void ExportContext::AddKPArea(const XmlNode& parent) {
    double tolerance = 0;
    const double area = VedKP::ObjectArea(tolerance);
    if (area == 0) return;
    const XmlNode block = tavXML::GetOrAddChild(parent, QStringLiteral("Area"));
    const auto text = [](double value) { return Servis::CommaToPoint(Servis::NumText(value)); };
    if (area >= 1000000 && !Servis::IsOpisanieZone()) {
        const XmlNode hectare = tavXML::GetOrAddChild(block, QStringLiteral("AreaHectare"));
        tavXML::SetChildText(hectare, QStringLiteral("Area"), text(Servis::RoundBySetting(area / 10000, 2)));
        tavXML::SetChildText(hectare, QStringLiteral("Unit"), QStringLiteral("059"));
        tavXML::SetChildText(hectare, QStringLiteral("Inaccuracy"), text(Servis::RoundBySetting(tolerance / 10000, 2)));
    } else {
        const XmlNode meter = tavXML::GetOrAddChild(block, QStringLiteral("AreaMeter"));
        tavXML::SetChildText(meter, QStringLiteral("Area"), text(area));
        tavXML::SetChildText(meter, QStringLiteral("Unit"), QStringLiteral("055"));
        tavXML::SetChildText(meter, QStringLiteral("Inaccuracy"), text(tolerance));
    }
    if (tolerance == 0)
        AddZamech(QStringLiteral("Не установлено значение погрешности вычисления площади в данных проекта"), Remark::FailsSchema);
}

void ExportContext::AddKPTail(const XmlNode& root) {
    const Servis::Project& project = Servis::project();
    AddCoordSystems(root);
    AddAppliedFile(root, project.strDiagramParcelsSubParcels, QStringLiteral("Diagram"), QStringLiteral("diagram"));
    if (!model_detail::IsTextFilled(project.strDiagramParcelsSubParcels))
        AddZamech(QStringLiteral("Отсутствует образ документа 'План границ объекта землеустройства'") +
                  ExportImageHints::MapPlanImage(), Remark::FailsSchema);
    AddPointRemarks(false, false);
    if (Servis::IsKPEconomicZone() && Servis::settings().bytVersionSchemaKP2 != 1)
        AddZamech(QStringLiteral("Выбранная версия XML-схемы не допускает формирования особых экономических зон"));
    const QString app = strDirXMLfull + QStringLiteral("/App");
    if (tavZIP::CountFiles(app) == 0) tavZIP::DeleteFolder(app);
}
