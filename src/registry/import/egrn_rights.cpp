// Cost, engineers and status lines of a record; right holders as neighbours (and customers);
// documents of the newer extracts.

#include "common/project_state.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smegnik.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"
#include "registry/import/source_document.h"

namespace tavImportEGRN {

namespace {

QString RightsText(const XmlNode& from, const char* path) { return tavXML::ExtractText(from, QLatin1String(path)); }

XmlNode RightsFirstChild(const XmlNode& from) {
    if (from.isNull()) return {};
    const QList<XmlNode> children = from.childElements();
    return children.isEmpty() ? XmlNode() : children.first();
}

void RightsHolder(const XmlNode& holder, tavClient& c) {
    const XmlNode e = RightsFirstChild(holder);
    const QString kind = e.isNull() ? QString() : e.name();
    if (kind == QStringLiteral("individual")) {
        c.Surname = RightsText(e, "surname");
        c.First = RightsText(e, "name");
        c.Patronymic = RightsText(e, "patronymic");
        c.SNILS = RightsText(e, "snils");
        if (auto d = ReadDocument(tavXML::ExtractNode(e, QStringLiteral("identity_doc")))) c.Document = d;
        if (!c.objAdresClient) c.objAdresClient = std::make_shared<tavAddress>();
        c.objAdresClient->Note = RightsText(e, "contacts/mailing_addess");
        c.Email = RightsText(e, "contacts/email");
    } else if (kind == QStringLiteral("legal_entity")) {
        const XmlNode o = RightsFirstChild(tavXML::ExtractNode(e, QStringLiteral("entity")));
        const QString form = o.isNull() ? QString() : o.name();
        if (form == QStringLiteral("resident")) {
            c.ClientType = 1;
        } else if (form == QStringLiteral("govement_entity")) {
            c.ClientType = 2;
            c.Name = RightsText(o, "full_name");
        } else if (form == QStringLiteral("not_resident")) {
            c.ClientType = 3;
        }
        if (c.ClientType == 1 || c.ClientType == 3) {
            const QString incorporation = RightsText(o, "incorporation_form/value");
            c.Name = incorporation.isEmpty() ? RightsText(o, "name") : incorporation + u' ' + RightsText(o, "name");
        }
        if (c.ClientType == 3) {
            c.Country = RightsText(o, "incorporate_country");
            c.RegNumber = RightsText(o, "registration_number");
            c.RegDate = tavXML::ExtractDate(RightsText(o, "date_state_reg"));
        }
        c.INN = RightsText(o, "inn");
        c.Code_OGRN = RightsText(o, "ogrn");
        if (!c.objAdresClientUr) c.objAdresClientUr = std::make_shared<tavAddress>();
        c.objAdresClientUr->Note = RightsText(e, "contacts/mailing_addess");
        c.EmailUr = RightsText(e, "contacts/email");
    } else if (kind == QStringLiteral("public_formation")) {
        c.ClientType = 2;
        const XmlNode o = RightsFirstChild(tavXML::ExtractNode(e, QStringLiteral("public_formation_type")));
        const QString form = o.isNull() ? QString() : o.name();
        if (form == QStringLiteral("union_state") || form == QStringLiteral("municipality")) {
            c.Name = RightsText(o, "name");
        } else {
            c.Name = RightsText(o, "name/value");
            if (form == QStringLiteral("foreign_public")) c.ClientType = 3;
        }
    }
}

}  // namespace

void ReadCostAndEngineers(const XmlNode& record, tavPolygon& contour) {
    const XmlNode cost = tavXML::ExtractNode(record, QStringLiteral("cost"));
    if (!cost.isNull())
        contour.ETCadd(QStringLiteral("Кадастровая стоимость: ") + RightsText(cost, "value") + QStringLiteral("р."));
    const XmlNode works = tavXML::ExtractNode(record, QStringLiteral("cad_works"));
    if (works.isNull()) return;
    for (const XmlNode& w : works.childElements())
        for (const XmlNode& x : w.childElements())
            contour.ETCadd(QStringLiteral("Кадастровый инженер: ") + RightsText(x, "surname") + u' ' + RightsText(x, "name") +
                           u' ' + RightsText(x, "patronymic"));
}

void ReadExtractStatus(const XmlNode& root, tavPolygon& contour) {
    const QString status = RightsText(root, "status");
    if (!status.isEmpty()) contour.ETCadd(status);
    const QString recipient = RightsText(root, "recipient_statement");
    if (!recipient.isEmpty()) contour.ETCadd(QStringLiteral("Получатель выписки: ") + recipient);
}

DocumentPtr ReadDocument(const XmlNode& element) {
    if (element.isNull()) return nullptr;
    auto d = std::make_shared<tavDocument>();
    d->strCode = RightsText(element, "document_code/code");
    d->strName = RightsText(element, "document_name");
    d->strSeries = RightsText(element, "document_series");
    d->strNumber = RightsText(element, "document_number");
    d->Date1 = tavXML::ExtractDate(RightsText(element, "document_date"));
    d->strIssueOrgan = RightsText(element, "document_issuer");
    d->strDesc = RightsText(element, "special_marks");
    return d;
}

void AddDecisionDocuments(const XmlNode& element, bool add) {
    if (element.isNull()) return;
    for (const XmlNode& child : element.childElements()) {
        auto d = ReadDocument(child);
        if (add && d) Servis::AddIshDocument(d);
    }
}

void ReadRights(ImportContext& context, const XmlNode& root, const QString& number, const AddressPtr& address,
                bool boundary) {
    const XmlNode records = tavXML::ExtractNode(root, QStringLiteral("right_records"));
    if (records.isNull()) return;
    for (const XmlNode& r : records.childElements()) {
        tavXML::ImportStep();
        const QString right = RightsText(r, "right_data/right_type/value");
        auto doc = std::make_shared<tavDocument>();
        doc->strNumber = RightsText(r, "right_data/right_number");
        const XmlNode holders = tavXML::ExtractNode(r, QStringLiteral("right_holders"));
        if (holders.isNull()) continue;
        for (const XmlNode& h : holders.childElements()) {
            tavClient c;
            c.Right = right;
            RightsHolder(h, c);
            if (context.blnImportReplace) AddProjectClient(c);
            auto nb = c.GetSmegnik();
            if (!nb) continue;
            nb->KN = number;
            nb->GZK = boundary;
            if (address) nb->AdresUch = address->StringToTxt(true, true, true, false, true);
            if (doc->IsNameOrNumber()) nb->Documents.Add(doc);
            tavXML::AddSmegnikUnique(context, nb);
        }
    }
}

}  // namespace tavImportEGRN
