// Owners of the rights of a registry object: as customers of the job and as neighbours.

#include "common/project_state.h"
#include "common/validators.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

namespace {

// The owners of one right: its Owner (older layout) or the children of its Owners.
QList<XmlNode> OwnersOfRight(ImportContext& context, const XmlNode& right) {
    if (!context.blnNamesWithoutUnderscore) {
        const XmlNode owner = ExtractNode(right, QStringLiteral("Owner"));
        return owner.isNull() ? QList<XmlNode>() : QList<XmlNode>{owner};
    }
    return ExtractNode(right, QStringLiteral("Owners")).childElements();
}

QString OwnersContactName(ImportContext& context) {
    return context.blnNamesWithoutUnderscore ? QStringLiteral("ContactOwner") : QStringLiteral("Contact");
}
QString OwnersPostalName(ImportContext& context) {
    return context.blnNamesWithoutUnderscore ? QStringLiteral("Address") : QStringLiteral("Contact_Adress");
}

AddressPtr& OwnersAddress(AddressPtr& address) {
    if (!address) address = std::make_shared<tavAddress>();
    return address;
}

}  // namespace

ClientPtr ReadPerson(ImportContext& context, const XmlNode& owner, bool usePrefix) {
    auto client = std::make_shared<tavClient>();
    const bool plain = context.blnNamesWithoutUnderscore;
    const QString p = usePrefix ? context.strNsSupplementary : QString();
    const QString surname = ExtractText(owner, plain ? QStringLiteral("Person/") + p + QStringLiteral("FamilyName")
                                                     : QStringLiteral("Person/FIO/Surname"), QStringLiteral("-"));
    if (surname != QStringLiteral("-")) {
        client->ClientType = 0;
        client->Surname = surname;
        client->First = ExtractText(owner, plain ? QStringLiteral("Person/") + p + QStringLiteral("FirstName") : QStringLiteral("Person/FIO/First"));
        client->Patronymic = ExtractText(owner, plain ? QStringLiteral("Person/") + p + QStringLiteral("Patronymic") : QStringLiteral("Person/FIO/Patronymic"));
        const QString snils = ExtractText(owner, QStringLiteral("Person/SNILS"));
        if (!snils.isEmpty()) {
            client->SNILS = Servis::DigitsToSnils(snils);
        } else {
            client->objAdresClient = ReadAddress(context, ExtractNode(owner, QStringLiteral("Person")), true);
            if (DocumentPtr doc = ReadDocument(context, ExtractNode(owner, QStringLiteral("Person/Document")))) {
                doc->bytStatus = 1;
                client->Document = doc;
            }
        }
    } else {
        const QString organisation = ExtractText(owner, QStringLiteral("Organization/Name"), QStringLiteral("-"));
        const QString governance = ExtractText(owner, QStringLiteral("Governance/Name"), QStringLiteral("-"));
        if (organisation != QStringLiteral("-")) {
            client->ClientType = 1;
            client->Name = organisation;
        } else if (governance != QStringLiteral("-")) {
            client->ClientType = 2;
            client->Name = governance;
        } else {
            client->ClientType = 3;
            client->Name = ExtractText(owner, QStringLiteral("ForeignOrganization/Name"), QStringLiteral("-"));
            client->Country = ExtractText(owner, QStringLiteral("ForeignOrganization/Country"), QStringLiteral("-"));
            client->RegNumber = ExtractText(owner, QStringLiteral("ForeignOrganization/RegNumber"));
            const QDate reg = ExtractDate(ExtractText(owner, QStringLiteral("ForeignOrganization/RegDate")));
            if (reg.isValid()) client->RegDate = reg;
            OwnersAddress(client->objAdresClient)->Note = ExtractText(owner, QStringLiteral("ForeignOrganization/Address"));
            client->Email = ExtractText(owner, QStringLiteral("ForeignOrganization/Email"));
        }
        OwnersAddress(client->objAdresClientUr)->Note =
            ExtractText(owner, OwnersContactName(context) + QStringLiteral("/") + OwnersPostalName(context));
        const XmlNode first = owner.firstChildElement();
        client->INN = ExtractText(first, QStringLiteral("INN"));
        client->Code_OGRN = ExtractText(first, QStringLiteral("OGRN"));
    }
    const XmlNode contactAddress = ExtractNode(owner, OwnersContactName(context) + QStringLiteral("/") + OwnersPostalName(context));
    if (!contactAddress.isNull()) OwnersAddress(client->objAdresClient)->Note = contactAddress.text();
    const XmlNode email = ExtractNode(owner, QStringLiteral("ContactOwner/Email"));
    if (!email.isNull()) client->Email = email.text();
    return client;
}

QString ReadOwnersAsClients(ImportContext& context, const XmlNode& element) {
    const XmlNode rights = ExtractNode(element, QStringLiteral("Rights"));
    if (rights.isNull()) return {};
    QStringList lines;
    for (const XmlNode& right : rights.childElements())
        for (const XmlNode& owner : OwnersOfRight(context, right)) lines << ReadPerson(context, owner, false)->Save();
    return lines.join(QChar(13));
}

QString ReadShareText(const XmlNode& right) {
    const XmlNode share = ExtractNode(right, QStringLiteral("Share"));
    const QString numerator = share.attribute(QStringLiteral("Numerator"));
    const QString text = !numerator.isEmpty() ? numerator + QStringLiteral("/") + share.attribute(QStringLiteral("Denominator"))
                                              : ExtractText(right, QStringLiteral("ShareText"));
    return text.isEmpty() ? QString() : QStringLiteral(": ") + text;
}

void ReadOwnersAsNeighbours(ImportContext& context, const XmlNode& parcel, bool territoryPlan, bool inProject) {
    tavSmegnik base;
    base.GZK = inProject;
    base.AdresUch = ReadAddress(context, parcel, false)->StringToTxt(true, true, true, false, true);
    base.KN = parcel.attribute(QStringLiteral("CadastralNumber"), QStringLiteral("-"));
    const XmlNode rights = ExtractNode(parcel, QStringLiteral("Rights"));
    if (rights.isNull()) {
        AddSmegnikUnique(context, base.Clone());
        return;
    }
    if (territoryPlan) {
        base.VidPrava = ExtractText(rights.firstChildElement(), QStringLiteral("Name"));
        AddSmegnikUnique(context, base.Clone());
        return;
    }
    bool made = false;
    for (const XmlNode& right : rights.childElements()) {
        for (const XmlNode& owner : OwnersOfRight(context, right)) {
            made = true;
            SmegnikPtr s = base.Clone();
            s->GZK = base.GZK;
            s->Name = ReadPerson(context, owner, false)->StringToList(true);
            const XmlNode contact = ExtractNode(owner, OwnersContactName(context));
            if (!contact.isNull()) {
                QString text = ExtractText(contact, OwnersPostalName(context));
                const QString phone = ExtractText(contact, QStringLiteral("Phone"));
                if (!phone.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("тел.") + phone;
                const QString mail = ExtractText(contact, context.blnNamesWithoutUnderscore ? QStringLiteral("Email") : QStringLiteral("E_mail"));
                if (!mail.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("E-mail: ") + mail;
                s->Propiska = text;
            }
            s->VidPrava = ExtractText(right, QStringLiteral("Name"), QStringLiteral("-")) + ReadShareText(right);
            OrderedCollection<DocumentPtr> documents;
            for (const XmlNode& d : ExtractNode(right, QStringLiteral("Documents")).childElements())
                if (DocumentPtr doc = ReadDocument(context, d)) documents.Add(doc);
            if (!documents.isEmpty()) s->Documents = documents;
            AddSmegnikUnique(context, s);
        }
    }
    if (!made) AddSmegnikUnique(context, base.Clone());
}

}  // namespace tavXML
