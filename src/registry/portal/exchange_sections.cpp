// The sections of a portal statement or request: the declarant with its representative, a
// person's data, the object sections, delivery, applied documents with their files, and the
// changed object with its change list. Missing or doubtful values become status lines and the
// writing goes on.

#include "registry/portal/exchange.h"

#include <QDate>
#include <QFileInfo>

#include "common/cadastral_numbers.h"
#include "common/registry_codes.h"
#include "common/startup.h"
#include "common/text.h"
#include "common/engineers.h"
#include "common/error.h"
#include "common/files.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "model/buildings/change_list.h"
#include "model/records/client.h"
#include "model/documents/doc_selectors.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/buildings/oks_blocks.h"
#include "model/records/record_lists.h"
#include "registry/export/export_context.h"
#include "settings/date_texts.h"
#include "settings/setting_file.h"
#include "settings/xml_helpers.h"

namespace {

using platform::XmlNode;
using tavXML::SetChildText;
using tavXML::Value;

// A new empty element under parent.
XmlNode Add(const XmlNode& parent, const QString& name) { return tavXML::SetChildText(parent, name); }

QString ExchangeSetting(const QString& key, const QString& defaultValue = QString()) {
    return tavXML::GetSettingXML(QStringLiteral("Exchange"), key, defaultValue);
}

bool Filled(const QString& text) { return model_detail::IsTextFilled(text); }

// Eleven digits and nothing else: a SNILS typed without its dashes.
bool IsBareSnils(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 11) return false;
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

// ---- Declarant, agent, person

void tavExchange::AddDeclarant(const XmlNode& parent, const QString& declarantId, quint8 kind, qint32 declarantIndex) {
    tavClient client;
    QString phrase = QStringLiteral("настройках кадастрового инженера ");
    if (declarantIndex <= Servis::kKISlots) {
        client.GetClientFromKI(declarantIndex == 0 ? Servis::CurrentKIIndex() : quint8(declarantIndex - 1));
    } else {
        phrase = QStringLiteral("данных заказчика ");
        const Servis::ClientList customers = Servis::GetClientsColl(false);
        const qint32 number = declarantIndex - Servis::kKISlots;
        if (number <= customers.Count() && customers.Item(number)) client = *customers.Item(number);
    }
    strSource = phrase + u'(' + client.SobstvToAct() + u')';

    const bool gkn = IsGKNFormat();
    const bool namespaced = IsNamespacedFormat();
    XmlNode declarant;
    if (IsRequestKind(kind) && gkn) {
        declarant = Add(parent, QStringLiteral("Declarant"));
    } else {
        declarant = Add(parent, QStringLiteral("Declarants")).appendElement(QStringLiteral("Declarant"));
    }
    QString agentId;
    if (gkn) {
        tavXML::SetAttr(declarant, IsRequestIndex1() ? QStringLiteral("declarant_kind") : QStringLiteral("declarantKind"),
                        Value(QStringLiteral("357099000000")));
    } else {
        tavXML::SetAttr(declarant, QStringLiteral("temp_id"), Value(declarantId));
        agentId = Servis::NewGUID();
    }

    auto missing = [&](const QString& text, bool written) {
        if (!written) AddStatusFrm(text + strSource);
    };
    // An INN is ten digits long: a shorter one, and a longer one (which a cut would turn into
    // another number), leave the element empty.
    auto writeInn = [&](const XmlNode& element, const QString& name) {
        const QString inn = client.INN.trimmed();
        bool written = false;
        SetChildText(element, name, Value(inn.size() > 10 ? QString() : inn), 9, 10, &written);
        missing(QStringLiteral("Некорректно указан ИНН юр.лица в "), written);
    };
    auto regDate = [&](const XmlNode& element, const QString& name, const QString& message) {
        if (client.RegDate.isValid())
            SetChildText(element, name, Value(tavXSD::DateToXML(client.RegDate)));
        else
            AddStatusFrm(message + strSource);
    };
    const QString contactInfo = client.objAdresClientUr ? client.objAdresClientUr->StringToTxt() : QString();

    XmlNode holder;  // the organisation's or authority's element, which takes the agent in the GKN formats
    bool written = false;
    switch (client.ClientType) {
    case 0: AddPersonData(Add(declarant, strPrefixGKN + QStringLiteral("Person")), client, false); break;
    case 1:
    case 3:
        if (!gkn) tavXML::SetAttr(declarant, QStringLiteral("agent_id"), Value(agentId));
        holder = Add(declarant, strPrefixGKN + QStringLiteral("Organization"));
        if (gkn) {
            SetChildText(holder, strPrefixOrg + QStringLiteral("Name"), Value(client.Name), 0, 500, &written);
            missing(QStringLiteral("Не указано наименование юр.лица в "), written);
            regDate(holder, strPrefixOrg + QStringLiteral("RegDate"), QStringLiteral("Не указана дата регистрации юр.лица в "));
            writeInn(holder, strPrefixOrg + QStringLiteral("INN"));
            SetChildText(holder, strPrefixOrg + NameRule(QStringLiteral("Code_OGRN")), Value(client.Code_OGRN), 0, 0,
                         &written);
            missing(QStringLiteral("Некорректно указан ОГРН юр.лица в "), written);
            SetChildText(holder, strPrefixOrg + QStringLiteral("Email"), Value(client.Email), 1, 100, nullptr, true);
            SetChildText(holder, strPrefixOrg + QStringLiteral("Telephone"), Value(client.Telephone), 1, 50, nullptr,
                         true);
        } else {
            SetChildText(holder, QStringLiteral("Name"), Value(client.Name), 0, 1000, &written);
            missing(QStringLiteral("Не указано наименование юр.лица в "), written);
            writeInn(holder, QStringLiteral("INN"));
            SetChildText(holder, QStringLiteral("E-mail"), Value(client.Email), 1, 50, nullptr, true);
            SetChildText(holder, QStringLiteral("Code_OGRN"), Value(client.Code_OGRN), 0, 0, &written);
            missing(QStringLiteral("Некорректно указан ОГРН юр.лица в "), written);
            SetChildText(holder, QStringLiteral("Phone"), Value(client.Telephone), 1, 20, nullptr, true);
            SetChildText(holder, QStringLiteral("Contact_Info"), Value(contactInfo), 1, 512, nullptr, true);
            regDate(holder, QStringLiteral("RegDate"), QStringLiteral("Не указана дата регистрации юр.лица в "));
        }
        break;
    case 2:
        if (!gkn) tavXML::SetAttr(declarant, QStringLiteral("agent_id"), Value(agentId));
        holder = Add(declarant, strPrefixGKN + QStringLiteral("Governance"));
        SetChildText(holder, strPrefixGov + QStringLiteral("Name"), Value(client.Name), 0, 500, &written);
        missing(QStringLiteral("Не указано наименование в "), written);
        SetChildText(holder, strPrefixGov + NameRule(QStringLiteral("Governance_Code")), Value(client.Governance_Code));
        if (gkn) {
            SetChildText(holder, strPrefixGov + QStringLiteral("Email"), Value(client.Email), 1, 100, nullptr, true);
            SetChildText(holder, strPrefixGov + QStringLiteral("Telephone"), Value(client.Telephone), 1, 50, nullptr,
                         true);
        } else {
            regDate(holder, QStringLiteral("RegDate"), QStringLiteral("Не указана дата регистрации в "));
            SetChildText(holder, QStringLiteral("E-mail"), Value(client.Email), 1, 50, nullptr, true);
            SetChildText(holder, QStringLiteral("Phone"), Value(client.Telephone), 1, 20, nullptr, true);
            SetChildText(holder, QStringLiteral("Contact_Info"), Value(contactInfo), 1, 512, nullptr, true);
        }
        break;
    default: break;
    }

    if (!gkn) AddDeliveryOld(declarant);

    if (client.IsUr(true) && (Filled(client.Surname) || gkn)) {
        XmlNode agent;
        if (gkn) {
            agent = Add(holder, strPrefixGKN + QStringLiteral("Agent"));
        } else {
            agent = Add(parent, QStringLiteral("Agents")).appendElement(QStringLiteral("Agent"));
            tavXML::SetAttr(agent, QStringLiteral("temp_id"), Value(agentId));
        }
        AddPersonData(agent, client, true);
    }

    if (namespaced)
        SetChildText(declarant, strPrefixGKN + QStringLiteral("IncomingDate"),
                     Value(tavXSD::DateToXML(QDate::currentDate())));
}

void tavExchange::AddPersonData(const XmlNode& element, const tavClient& client, bool isAgent) {
    const bool namespaced = IsNamespacedFormat();
    const XmlNode names = namespaced ? element : Add(element, QStringLiteral("FIO"));
    if (namespaced)
        SetChildText(names, strPrefixTns + QStringLiteral("FamilyName"), Value(client.Surname), 0, 100);
    else
        SetChildText(names, QStringLiteral("Surname"), Value(client.Surname), 0, 45);
    if (client.Surname.isEmpty()) AddStatusFrm(QStringLiteral("Не указана фамилия в ") + strSource);
    if (namespaced)
        SetChildText(names, strPrefixTns + QStringLiteral("FirstName"), Value(client.First), 0, 100);
    else
        SetChildText(names, QStringLiteral("First"), Value(client.First), 0, 255);
    if (client.First.isEmpty()) AddStatusFrm(QStringLiteral("Не указано имя в ") + strSource);
    SetChildText(names, strPrefixTns + QStringLiteral("Patronymic"), Value(client.Patronymic), 1, namespaced ? 100 : 45,
                 nullptr, true);

    if (client.Document && client.Document->IsNameOrNumber()) {
        ExportContext::DocumentOptions options;
        options.elementName = strPrefixPerson + QStringLiteral("Document");
        options.issueOrganName = QStringLiteral("IssueOrgan");
        options.prefix = strPrefixPerson;
        options.addSeries = true;
        frmXML().Document(*client.Document, element, options);
        const tavDocument& d = *client.Document;
        if (!d.Date1.isValid() || d.strIssueOrgan.isEmpty() || d.strNumber.isEmpty())
            AddStatusFrm(QStringLiteral("Паспортные данные в ") + strSource + QStringLiteral(" указаны не полностью"));
    } else {
        AddStatusFrm(QStringLiteral("Не указаны паспортные данные в ") + strSource);
    }

    if (isAgent) {
        if (namespaced) SetChildText(element, strPrefixGKN + QStringLiteral("agentKind"), Value(QStringLiteral("356099000000")));
        SetChildText(element, strPrefixGKN + QStringLiteral("Appointment"), Value(client.Appointment), 1, 255, nullptr,
                     true);
        return;
    }

    SetChildText(element, strPrefixPerson + (namespaced ? QStringLiteral("Email") : QStringLiteral("E-mail")),
                 Value(client.Email), 1, namespaced ? 100 : 50, nullptr, true);
    SetChildText(element, strPrefixPerson + (namespaced ? QStringLiteral("Telephone") : QStringLiteral("Phone")),
                 Value(client.Telephone), 1, namespaced ? 50 : 20, nullptr, true);
    bool written = false;
    if (Filled(client.SNILS)) {
        if (namespaced)
            SetChildText(element, strPrefixPerson + QStringLiteral("SNILS"), Value(Servis::SnilsToDigits(client.SNILS)),
                         10, 11, &written, true);
        else
            SetChildText(element, QStringLiteral("SNILS"), Value(client.SNILS), 13, 14, &written, true);
    }
    if (!written) {
        AddStatusFrm(QStringLiteral("Не указан СНИЛС в ") + strSource);
    } else if (!Servis::IsSnilsFormat(client.SNILS) && !(namespaced && IsBareSnils(client.SNILS))) {
        // The namespaced formats carry the bare digits: eleven of them typed without the dashes are right.
        AddStatusFrm(QStringLiteral("СНИЛС в ") + strSource + QStringLiteral(" указан некорректно"));
    }
}

// ---- Object sections

void tavExchange::AddStatementObject(const XmlNode& statementGKU, const QString& basisName) {
    Servis::Project& project = Servis::project();
    if (Servis::IsExistingObject()) {
        if (Servis::IsAktObsled()) {
            const XmlNode archive =
                Add(statementGKU, QStringLiteral("GKUArchive")).appendElement(QStringLiteral("ObjectArchive"));
            SetChildText(archive, QStringLiteral("ObjKind"), Value(ProjectObjectKindCode()));
            Servis::BuildOKSColl();
            const auto contour = Servis::FirstOKSPolygon(false);
            bool ok = false;
            const QString number = Servis::TestKNFormat(Servis::CleanString(contour ? contour->ChKN.str() : QString()),
                                                        Servis::KNParcel, ok);
            SetChildText(archive, QStringLiteral("CadastralNumber"), Value(number), 0, 40);
            if (!ok) AddStatusFrm(QStringLiteral("Некорректный кадастровый номер объекта (в данных проекта)"));
            return;
        }
        const bool correction = Servis::IsMP() && project.bytVidRabot == 10;
        const XmlNode element =
            Add(statementGKU, correction ? QStringLiteral("FixCadastralError") : QStringLiteral("GKUIS"));
        if (Servis::IsMP())
            AddSpecifiedParcel(element);
        else
            AddChangedRealty(element);
        return;
    }

    const XmlNode gku = Add(statementGKU, QStringLiteral("GKU"));
    if (!basisName.isEmpty())
        SetChildText(Add(gku, QStringLiteral("BasisConsideration")), basisName, Value(QStringLiteral("true")));
    QString prefix = strPrefixAdrInp;
    if (Servis::IsTP() && project.bytTipTP == 4) {
        const XmlNode flats = Add(gku, QStringLiteral("Flats"));
        Servis::FlatList list;
        Servis::GetFlatsColl(project.strFlatsProject, list);
        for (qsizetype i = 1; i <= list.Count(); ++i) {
            const auto address = list.Item(i)->AddresOrProject();
            if (address) frmXML().Location(*address, flats, QString(), QStringLiteral("Location"), prefix);
        }
        return;
    }
    const XmlNode objects = Add(gku, QStringLiteral("Objects"));
    const XmlNode object = IsNewestFormat() ? Add(objects, QStringLiteral("Object")) : objects;
    QString kindCode;
    if (Servis::IsMP()) {
        kindCode = QStringLiteral("002001001000");
    } else {
        switch (project.bytTipTP) {
        case 0: kindCode = QStringLiteral("002001002000"); break;
        case 1: kindCode = QStringLiteral("002001004000"); break;
        case 2:
        case 3: kindCode = QStringLiteral("002001005000"); break;
        default: break;
        }
    }
    SetChildText(object, QStringLiteral("ObjKind"), Value(kindCode));
    if (project.objAddress) frmXML().Location(*project.objAddress, object, QString(), QStringLiteral("Location"), prefix);
}

void tavExchange::AddRequiredData(const XmlNode& requiredData, quint8 kind, const QString& cadastralNumber,
                                  quint8 objectKind) {
    const bool namespaced = IsNamespacedFormat();
    QString name;
    switch (kind) {
    case 0: name = QStringLiteral("KPT"); break;
    case 1: name = QStringLiteral("KV"); break;
    case 2: name = QStringLiteral("CadastralPassport"); break;
    default: return;  // kinds 4, 5 and 20 have no requested-data element in the GKN formats
    }
    const XmlNode data = Add(requiredData, name);
    XmlNode object = kind == 0 ? data : Add(data, QStringLiteral("Object"));
    if (namespaced && kind == 1)
        object = Add(object, objectKind == 0 ? QStringLiteral("Parcel") : QStringLiteral("Realty"));
    if (IsRequestIndex1() && kind != 0)
        tavXML::SetAttr(object, QStringLiteral("obj_kind"), Value(ObjectKindCode(objectKind)));
    SetChildText(object, QStringLiteral("CadastralNumber"), Value(cadastralNumber));
    if (namespaced && (kind == 2 || (kind == 1 && objectKind > 0)))
        SetChildText(object, NameRule(QStringLiteral("Obj_Kind")), Value(ObjectKindCode(objectKind)));
    if (kind == 1)
        for (int i = 1; i <= 6; ++i) SetChildText(data, QStringLiteral("KV%1").arg(i), Value(QStringLiteral("true")));
}

void tavExchange::AddOldObject(const XmlNode& parent, quint8 kind, const QString& objectId,
                               const QString& cadastralNumber, quint8 objectKind) {
    const XmlNode object = Add(parent, QStringLiteral("Object"));
    const bool existing = Servis::IsExistingObject();
    const QString yesNo = existing ? QStringLiteral("yes") : QStringLiteral("no");
    switch (kind) {
    case 0: {
        const XmlNode block = Add(object, QStringLiteral("Blocks")).appendElement(QStringLiteral("Block"));
        tavXML::SetAttr(block, QStringLiteral("temp_id"), Value(objectId));
        SetChildText(block, QStringLiteral("CadastralNumber"), Value(cadastralNumber));
        break;
    }
    case 1:
    case 2: {
        const XmlNode parcel = Add(object, QStringLiteral("Parcels")).appendElement(QStringLiteral("Parcel"));
        tavXML::SetAttr(parcel, QStringLiteral("exist"), Value(QStringLiteral("yes")));
        tavXML::SetAttr(parcel, QStringLiteral("temp_id"), Value(objectId));
        SetChildText(parcel, QStringLiteral("CadastralNumber"), Value(cadastralNumber));
        SetChildText(parcel, QStringLiteral("Obj_Kind"), Value(QStringLiteral("002001001000")));
        break;
    }
    case 4:
    case 5: {
        const XmlNode realty =
            Add(object, QStringLiteral("Realty")).appendElement(QStringLiteral("Realty_Object"));
        tavXML::SetAttr(realty, QStringLiteral("exist"), Value(yesNo));
        tavXML::SetAttr(realty, QStringLiteral("temp_id"), Value(objectId));
        const XmlNode number =
            Add(realty, QStringLiteral("Register")).appendElement(QStringLiteral("Number_Register"));
        SetChildText(number, QStringLiteral("CadastralNumber"), Value(cadastralNumber), 0, 500);
        if (objectKind > 0) SetChildText(realty, QStringLiteral("Obj_Kind"), Value(ObjectKindCode(objectKind)));
        break;
    }
    case 10: {
        const XmlNode parcel = Add(object, QStringLiteral("Parcels")).appendElement(QStringLiteral("Parcel"));
        tavXML::SetAttr(parcel, QStringLiteral("temp_id"), Value(objectId));
        tavXML::SetAttr(parcel, QStringLiteral("exist"), Value(yesNo));
        tavXML::SetAttr(parcel, QStringLiteral("GUID"), Value(objectId));
        if (existing) AddSpecifiedParcel(parcel);
        if (Servis::IsMP()) SetChildText(parcel, QStringLiteral("Obj_Kind"), Value(QStringLiteral("002001001000")));
        break;
    }
    case 11: {
        const XmlNode realty =
            Add(object, QStringLiteral("Realty")).appendElement(QStringLiteral("Realty_Object"));
        tavXML::SetAttr(realty, QStringLiteral("temp_id"), Value(objectId));
        tavXML::SetAttr(realty, QStringLiteral("exist"), Value(QStringLiteral("no")));
        tavXML::SetAttr(realty, QStringLiteral("GUID"), Value(objectId));
        const XmlNode number =
            Add(realty, QStringLiteral("Register")).appendElement(QStringLiteral("Number_Register"));
        if (existing) AddChangedRealty(number);
        SetChildText(realty, QStringLiteral("Obj_Kind"), Value(Servis::OKSKindCode(quint8(Servis::kProjectValue))));
        break;
    }
    default: break;
    }
}

// ---- Changed objects and their change lists

void tavExchange::AddChanges(const XmlNode& element) {
    Servis::Project& project = Servis::project();
    const QString* list = ChangeLists::ListInForce(project);
    if (!list) return;
    for (const ChangeLists::Row& row : ChangeLists::ParseRows(*list)) {
        if (row.key == ChangeLists::kPartsKey) {
            const XmlNode parts = Add(element, QStringLiteral("Parts"));
            for (const QString* text : {&project.strNewPart, &project.strChangePart, &project.strArchivePart})
                for (const QString& designation : text->split(u'\r', Qt::SkipEmptyParts))
                    if (Filled(designation)) SetChildText(parts, QStringLiteral("Part"), Value(designation.trimmed()));
            continue;
        }
        if (!row.changed) continue;
        QString name = row.key.trimmed();
        if (name.startsWith(QStringLiteral("ch"))) name = name.mid(2);
        if (name.isEmpty()) continue;
        SetChildText(element, name, Value(QStringLiteral("true")));
    }
}

void tavExchange::AddSpecifiedParcel(const XmlNode& parent) {
    const ChangeLists::Classification found = ChangeLists::Classify();
    if (!found.polUch) {
        AddStatusFrm(QStringLiteral("Отсутствуют уточняемые участки"));
        return;
    }
    const QString designation = found.polUch->OboznT();
    bool ok = false;
    const QString number = Servis::TestKNFormat(designation, Servis::KNParcel, ok);
    SetChildText(parent, QStringLiteral("CadastralNumber"), Value(number), 0, 40);
    if (!ok) AddStatusFrm(QStringLiteral("Некорректный кадастровый номер участка: '") + designation + u'\'');
    if (IsGKNFormat()) AddChanges(Add(parent, QStringLiteral("Parcel")));
}

void tavExchange::AddChangedRealty(const XmlNode& parent) {
    const Servis::Project& project = Servis::project();
    const bool premises = Servis::IsTP() && project.bytTipTP == 4;
    QString number;
    if (premises) {
        Servis::FlatList flats;
        Servis::GetFlatsColl(project.strFlatsProject, flats);
        if (flats.Count() == 0) {
            AddStatusFrm(QStringLiteral("Отсутствуют помещения"));
            return;
        }
        number = flats.Item(1)->strKNflat;
    } else {
        Servis::BuildOKSColl();
        const auto contour = Servis::FirstOKSPolygon(false);
        if (!contour) {
            AddStatusFrm(QStringLiteral("Отсутствуют объекты капитального строительства"));
            return;
        }
        number = contour->ChKN;
    }
    bool ok = false;
    const QString tested = Servis::TestKNFormat(number, Servis::KNParcel, ok);
    SetChildText(parent, QStringLiteral("CadastralNumber"), Value(tested), 0, 40);
    if (!ok)
        AddStatusFrm((premises ? QStringLiteral("Некорректный кадастровый номер помещения: '")
                               : QStringLiteral("Некорректный кадастровый номер ОКС: '")) +
                     number + u'\'');
    if (!IsGKNFormat()) return;
    QString name = QStringLiteral("Flat");
    if (!premises) {
        switch (project.bytTipTP) {
        case 0: name = QStringLiteral("Building"); break;
        case 1: name = QStringLiteral("Construction"); break;
        default: name = QStringLiteral("Uncompleted"); break;
        }
    }
    AddChanges(Add(parent, name));
}

// ---- Delivery

void tavExchange::AddDelivery(const XmlNode& parent, quint8 kind) {
    const XmlNode delivery = Add(parent, QStringLiteral("Delivery"));
    const QString& p = strPrefixDelivery;
    const QString way = ExchangeSetting(QStringLiteral("Kind_Delivery"), QStringLiteral("785004000000"));
    if (way == QStringLiteral("785003000000")) {
        SetChildText(delivery, p + NameRule(QStringLiteral("LinkE_mail")), Value(ExchangeSetting(QStringLiteral("LinkE_mail"))));
    } else if (way == QStringLiteral("785004000000")) {
        SetChildText(delivery, p + QStringLiteral("WebService"), Value(QStringLiteral("true")));
    } else if (way == QStringLiteral("785001000000")) {
        const QString office = ExchangeSetting(QStringLiteral("NameOKU"));
        if (IsNewestFormat()) {
            const XmlNode oku = Add(delivery, p + QStringLiteral("OKU"));
            SetChildText(oku, p + QStringLiteral("NameOKU"), Value(office));
            const bool copies = ExchangeSetting(QStringLiteral("Quantity"), QStringLiteral("1")).toInt() > 1;
            SetChildText(oku, p + QStringLiteral("AdditionalCopy"), Value(copies ? QStringLiteral("true") : QStringLiteral("false")));
        } else {
            SetChildText(delivery, p + QStringLiteral("NameOKU"), Value(office));
        }
    } else if (way == QStringLiteral("785005000000")) {
        const XmlNode mfc = Add(delivery, p + QStringLiteral("MFC"));
        SetChildText(mfc, p + QStringLiteral("NameMFC"), Value(ExchangeSetting(QStringLiteral("NameMFC"))));
        SetChildText(mfc, p + QStringLiteral("AddressMFC"), Value(ExchangeSetting(QStringLiteral("AddressMFC"))));
    } else if (way == QStringLiteral("785002000000")) {
        SetChildText(delivery, p + QStringLiteral("PostAddress"), Value(ExchangeSetting(QStringLiteral("Address"))));
    }
    if (IsRequestKind(kind)) return;
    if (ExchangeSetting(QStringLiteral("Refusal"), QStringLiteral("0")) != QStringLiteral("0")) {
        const XmlNode refusal = Add(delivery, p + QStringLiteral("Refusal"));
        SetChildText(refusal, p + QStringLiteral("Name"), Value(ExchangeSetting(QStringLiteral("RefusalName"))));
        SetChildText(refusal, p + QStringLiteral("Address"), Value(ExchangeSetting(QStringLiteral("RefusalAddress"))));
    }
    SetChildText(delivery, p + QStringLiteral("ReceiptPostAddress"),
                 Value(ExchangeSetting(QStringLiteral("ReceiptPostAddress"))), 0, 0, nullptr, true);
}

void tavExchange::AddDeliveryOld(const XmlNode& declarant) {
    const XmlNode delivery = Add(declarant, QStringLiteral("Delivery"));
    QString way = ExchangeSetting(QStringLiteral("Kind_Delivery"), QStringLiteral("785004000000"));
    if (way == QStringLiteral("785005000000")) way = QStringLiteral("785001000000");
    SetChildText(delivery, QStringLiteral("Kind_Delivery"), Value(way));
    if (way == QStringLiteral("785002000000")) {
        const XmlNode post = Add(delivery, QStringLiteral("Way_Delivery"));
        SetChildText(post, QStringLiteral("Recipient"), Value(QStringLiteral("01")));
        SetChildText(post, QStringLiteral("Address"), Value(ExchangeSetting(QStringLiteral("Address"))));
    } else if (way == QStringLiteral("785001000000")) {
        const XmlNode office = Add(delivery, QStringLiteral("Organization_RR"));
        for (const char* key : {"Name_RR", "INN_RR", "KPP_RR", "OGRN_RR", "Cod_RR"})
            SetChildText(office, QString::fromLatin1(key), Value(ExchangeSetting(QString::fromLatin1(key))));
    }
}

// ---- Applied documents and their files

QString tavExchange::FreeRequestName(const QString& fileName) const {
    const QString folder = strReqFolder + u'/';
    if (!QFileInfo::exists(folder + fileName)) return fileName;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral(" (%1)").arg(n) + extension;
        if (!QFileInfo::exists(folder + candidate)) return candidate;
    }
}

void tavExchange::AppliedFile(const XmlNode& element, const QString& imagePaths, const tavDocument* document) {
    Q_UNUSED(document);
    const QStringList paths = imagePaths.split(u'\r', Qt::SkipEmptyParts);
    qsizetype count = 0;
    for (const QString& entry : paths) {
        const QString source = Servis::ResolveRelativePath(entry.trimmed());
        if (source.isEmpty()) continue;
        if (IsNamespacedFormat() && count == 1) {
            AddStatusFrm(QStringLiteral("В выбранной версии XML-схемы заявления может быть прикреплен только один образ "
                                        "документа"));
            break;
        }
        if (!QFileInfo(source).isFile())
            Servis::Raise(Err::FileNotFound, QStringLiteral("Файл не найден: ") + source);
        const QString name = FreeRequestName(tavZIP::GetFileName(source));
        if (!tavZIP::CopyFile(source, strReqFolder + u'/' + name, false))
            Servis::Raise(Err::PathAccess, QStringLiteral("Не удалось скопировать файл: ") + source);
        const XmlNode file = Add(element, strPrefixDoc + QStringLiteral("AppliedFile"));
        tavXML::SetAttr(file, QStringLiteral("Kind"), Value(tavZIP::GetAppliedFileKind(source)));
        tavXML::SetAttr(file, QStringLiteral("Name"), Value(name));
        ++count;
    }
}

void tavExchange::AddAppliedDocument(const XmlNode& parent, quint8 kind, quint8 documentKind,
                                     const QString& imagePath, const QString& fileName, const tavDocument* document,
                                     const QString& documentId) {
    const QString& p = strPrefixDoc;
    const QString elementName = NameRule(QStringLiteral("Applied_Document"));
    XmlNode entry;
    auto head = [&](const QString& code, const QString& name, const QString& number) {
        entry = Add(parent, elementName);
        SetChildText(entry, p + NameRule(QStringLiteral("Code_Document")), Value(code), 0, 12);
        SetChildText(entry, p + QStringLiteral("Name"), Value(name), 0, 500);
        SetChildText(entry, p + QStringLiteral("Number"), Value(number), 0, 45);
        SetChildText(entry, p + QStringLiteral("Date"), Value(tavXSD::DateToXML(QDate::currentDate())));
    };
    auto planFile = [&]() {
        const XmlNode file = Add(entry, p + QStringLiteral("AppliedFile"));
        tavXML::SetAttr(file, QStringLiteral("Kind"), Value(tavZIP::GetAppliedFileKind(fileName)));
        tavXML::SetAttr(file, QStringLiteral("Name"), Value(fileName));
    };
    switch (documentKind) {
    case 0: head(RequestTypeCode(kind), RequestTypeName(kind), QStringLiteral("Номер еще не сформирован")); break;
    case 1:
        head(QStringLiteral("558203000000"), QStringLiteral("Межевой план"), QStringLiteral("1"));
        planFile();
        break;
    case 11:
        if (Servis::IsAktObsled())
            head(QStringLiteral("558219000000"), QStringLiteral("Акт обследования"), QStringLiteral("1"));
        else
            head(QStringLiteral("558211010000"), QStringLiteral("Технический план"), QStringLiteral("1"));
        planFile();
        break;
    case 50: {
        if (!document) return;
        ExportContext::DocumentOptions options;
        options.elementName = elementName;
        options.prefix = p;
        options.addSeries = true;
        options.addDesc = true;
        frmXML().Document(*document, parent, options);
        entry = parent.lastChild();
        if (!document->Date1.isValid() && IsNamespacedFormat())
            AddStatusFrm(QStringLiteral("Не установлена дата документа: ") + document->StringToList());
        AppliedFile(entry, imagePath, document);
        break;
    }
    default: return;
    }
    if (!documentId.isEmpty()) tavXML::SetAttr(entry, QStringLiteral("ID"), Value(documentId));
    const XmlNode quantity = Add(entry, NameRule(QStringLiteral("Quantity")));
    if (IsNamespacedFormat()) {
        SetChildText(quantity, strPrefixQua + QStringLiteral("Electronically"), Value(QStringLiteral("true")));
    } else {
        const XmlNode original = Add(quantity, QStringLiteral("Original"));
        tavXML::SetAttr(original, QStringLiteral("Quantity"), Value(QStringLiteral("1")));
        tavXML::SetAttr(original, QStringLiteral("Quantity_Sheet"),
                        Value(document && !document->strListov.isEmpty() ? document->strListov : QStringLiteral("1")));
    }
}
