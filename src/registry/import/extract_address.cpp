// The address of a registry element, and the location of a parcel relative to a reference mark.

#include "common/settings_globals.h"
#include "common/state.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

namespace {

// Type and name (or value) of one level of the address: the type keeps the record's value when
// the element has none; the name is "" when the element is absent.
void AddressLevel(const XmlNode& address, const QString& path, const QString& valueName, QString& type,
                  QString& name) {
    const XmlNode level = ExtractNode(address, path);
    if (level.isNull()) {
        name.clear();
        return;
    }
    type = level.attribute(QStringLiteral("Type"), type);
    name = level.attribute(valueName);
}

}  // namespace

AddressPtr ReadAddress(ImportContext& context, const XmlNode& element, bool addressOnly, QString* numberRoom,
                       bool elementIsAddress) {
    auto a = std::make_shared<tavAddress>();
    XmlNode address;
    if (elementIsAddress) {
        address = element;
    } else {
        QString path;
        if (addressOnly || (context.blnOwnDocument && context.blnNamesWithoutUnderscore))
            path = QStringLiteral("Address");
        else if (IsImportOKS(context) || context.blnOwnDocument)
            path = QStringLiteral("Location");
        else
            path = QStringLiteral("Location/Address");
        address = ExtractNode(element, path);
    }
    const QString& p = context.strNsAddress;
    const bool plain = context.blnNamesWithoutUnderscore;
    if (numberRoom) numberRoom->clear();
    if (!address.isNull()) {
        auto text = [&](const QString& path) { return ExtractText(address, path); };
        a->RF = ExtractText(address, p + QStringLiteral("RussianFederation"), QStringLiteral("Российская Федерация")) ==
                QStringLiteral("Российская Федерация");
        a->Code_OKATO = plain ? text(p + QStringLiteral("OKATO")) : text(QStringLiteral("Code_OKATO"));
        a->FIAS = text(p + QStringLiteral("FIAS"));
        a->Code_KLADR = plain ? text(p + QStringLiteral("KLADR")) : text(QStringLiteral("Code_KLADR"));
        a->Postal_Code = text(p + StripUnderscore(context, QStringLiteral("Postal_Code")));
        a->Region = ExtractText(address, p + QStringLiteral("Region"), a->Region);
        const QString name = QStringLiteral("Name");
        const QString value = QStringLiteral("Value");
        AddressLevel(address, p + QStringLiteral("District"), name, a->DistrictType, a->DistrictName);
        AddressLevel(address, p + QStringLiteral("City"), name, a->CityType, a->CityName);
        AddressLevel(address, p + StripUnderscore(context, QStringLiteral("Urban_District")), name,
                     a->Urban_DistrictType, a->Urban_DistrictName);
        AddressLevel(address, p + StripUnderscore(context, QStringLiteral("Soviet_Village")), name,
                     a->Soviet_VillageType, a->Soviet_VillageName);
        AddressLevel(address, p + QStringLiteral("Locality"), name, a->LocalityType, a->LocalityName);
        AddressLevel(address, p + QStringLiteral("PlanningElement"), name, a->PlanningElementType,
                     a->PlanningElementName);
        AddressLevel(address, p + QStringLiteral("Street"), name, a->StreetType, a->StreetName);
        AddressLevel(address, p + QStringLiteral("Level1"), value, a->Level1Type, a->Level1Name);
        AddressLevel(address, p + QStringLiteral("Level2"), value, a->Level2Type, a->Level2Name);
        AddressLevel(address, p + QStringLiteral("Level3"), value, a->Level3Type, a->Level3Name);
        AddressLevel(address, p + QStringLiteral("Apartment"), value, a->ApartmentType, a->ApartmentName);
        a->Other = text(p + QStringLiteral("Other"));
        a->Note = text(p + QStringLiteral("Note"));
        if (numberRoom) *numberRoom = text(p + QStringLiteral("NumberRoom"));
        const XmlNode document = ExtractNode(address, QStringLiteral("Document"));
        if (!document.isNull()) {
            a->Document = ReadDocument(context, document);
            if (a->Document) a->Document->bytStatus = 5;
        }
        bool ok = false;
        const int kind = address.attribute(p + QStringLiteral("AddressOrLocation"), QStringLiteral("1")).trimmed().toInt(&ok);
        if (ok) a->IsAddress = kind == 1;
        a->IsAddressDate = ExtractDate(text(p + QStringLiteral("LastUpdate")));
    }
    if (!Servis::settings().blnAddElaborationXML || context.blnOwnDocument) return a;
    const XmlNode location = ExtractNode(element, QStringLiteral("Location"));
    if (location.isNull()) return a;
    bool ok = false;
    int inBounds = ExtractText(location, QStringLiteral("inBounds"), QStringLiteral("2")).trimmed().toInt(&ok);
    if (!ok) inBounds = 1;
    if (inBounds == 2) return a;
    QString sentence = QStringLiteral("Местоположение установлено относительно ориентира, расположенного ");
    if (inBounds == 1) {
        sentence += QStringLiteral("в границах участка");
    } else {
        const XmlNode elaboration = ExtractNode(element, QStringLiteral("Location/Elaboration"));
        if (!elaboration.isNull())
            sentence += QStringLiteral("за пределами участка. Ориентир ") +
                        ExtractText(elaboration, QStringLiteral("ReferenceMark")) +
                        QStringLiteral(". Участок находится примерно в ") +
                        ExtractText(elaboration, QStringLiteral("Distance")) +
                        QStringLiteral(" от ориентира по направлению на ") +
                        ExtractText(elaboration, QStringLiteral("Direction"));
        else
            sentence.chop(1);  // the opening phrase alone, without its trailing blank
    }
    a->Note = sentence + QStringLiteral(". Почтовый адрес ориентира: ") + a->Note;
    return a;
}

}  // namespace tavXML
