// An address or description of location as an element of a registry document: the classifier
// codes, the region, the levels from the district down to the apartment, the free texts and the
// attributes, each named by the document kind and the address namespace prefix.

#include "registry/export/export_context.h"

#include "common/dictionaries.h"
#include "common/predicates.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"
#include "settings/xsd_dictionaries.h"

namespace {

bool LocationFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

}  // namespace

void ExportContext::Location(const tavAddress& address, const XmlNode& parent, const QString& objectName,
                             const QString& elementName, QString& prefix, const QString& numberRoom, bool isParcel,
                             bool isShortAddress, bool isPropiska, bool isDate) {
    const QString tail = u' ' + objectName;
    if (prefix.isEmpty()) prefix = strNsAdrInp;
    const QString p = prefix;
    const bool newNames = IsNewNames();
    const bool newest = Servis::IsNewSchema();

    if (Servis::IsTP() && address.IsEmpty()) {
        AddZamech(QStringLiteral("Не установлен адрес") + tail, IsReq ? Remark::Note : Remark::FailsSchema);
        return;
    }
    const XmlNode element = tavXML::SetChildText(parent, elementName);
    if (address.IsEmpty()) {
        AddZamech(QStringLiteral("Не установлен адрес") + tail, IsReq ? Remark::Note : Remark::FailsSchema);
        return;
    }

    if (LocationFilled(address.FIAS) && newest) tavXML::SetChildText(element, QStringLiteral("FIAS"), address.FIAS, 0, 36);
    if (!address.Code_OKATO.isEmpty())
        tavXML::SetChildText(element, newNames ? p + QStringLiteral("OKATO") : QStringLiteral("Code_OKATO"),
                             address.Code_OKATO, 0, 11);
    bool written = false;
    if (!address.Code_KLADR.isEmpty())
        tavXML::SetChildText(element, newNames ? p + QStringLiteral("KLADR") : QStringLiteral("Code_KLADR"),
                             address.Code_KLADR, 0, 20, &written);
    if ((newNames || Servis::IsMPorKKR()) && !written)
        // Every registry document's address schema requires the code (after the optional FIAS
        // and OKATO); a portal request's is not the program's to judge.
        AddZamech((QStringLiteral("Не заполнен код КЛАДР в адресе") + tail).trimmed(),
                  IsReq ? Remark::Note : Remark::FailsSchema);
    if (newNames && !address.OKTMO.isEmpty())
        tavXML::SetChildText(element, p + QStringLiteral("OKTMO"), address.OKTMO, 0, 11);
    if (!address.Postal_Code.isEmpty()) {
        tavXML::SetChildText(element, newNames ? p + QStringLiteral("PostalCode") : QStringLiteral("Postal_Code"),
                             address.Postal_Code, 5, 6, &written);
        // A longer code is cut to six characters; it is reported like a short one, since the cut
        // text is another, valid-looking code.
        if (!written || address.Postal_Code.size() > 6)
            AddZamech(QStringLiteral("Почтовый индекс адреса") + tail + QStringLiteral(" должен содержать 6 символов"));
    }
    if (address.RF && (newest || Servis::IsKKR()))
        tavXML::SetChildText(element, p + QStringLiteral("RussianFederation"), QStringLiteral("Российская Федерация"));
    tavXML::SetChildText(element, p + QStringLiteral("Region"), address.Region, 1, 2, &written);
    if (!written) AddZamech(QStringLiteral("Не выбран регион в адресе") + tail);

    const tavXSD::Dictionaries& d = tavXSD::dicts();
    // One level: written when both its type and its name are given.
    auto level = [&](const QString& name, const QString& type, const QString& value, const Array2D* types,
                     const QString& valueName, bool requestType) {
        if (type.isEmpty() || value.isEmpty()) return;
        const XmlNode e = tavXML::SetChildText(element, p + name);
        tavXML::SetAttr(e, QStringLiteral("Type"), tavXML::Value(requestType ? AddressTypeReq2014(type) : type), 0, 255);
        if (types) tavXSD::CheckAddressType(type, *types, strZamech, value);
        tavXML::SetAttr(e, valueName, tavXML::Value(value), 0, 255);
    };
    const QString nameAttr = QStringLiteral("Name");
    const QString valueAttr = QStringLiteral("Value");
    level(QStringLiteral("District"), address.DistrictType, address.DistrictName, &d.dicDistrict, nameAttr, false);
    level(QStringLiteral("City"), address.CityType, address.CityName, &d.dicCity, nameAttr, false);
    level(TagName(QStringLiteral("Urban_District")), address.Urban_DistrictType, address.Urban_DistrictName,
          &d.dicUrbanDistrict, nameAttr, false);
    level(TagName(QStringLiteral("Soviet_Village")), address.Soviet_VillageType, address.Soviet_VillageName,
          &d.dicSovietVillage, nameAttr, false);
    level(QStringLiteral("Locality"), address.LocalityType, address.LocalityName, &d.dicInhabitedLocalities, nameAttr,
          false);
    if (isShortAddress) return;

    if (newest)
        level(QStringLiteral("PlanningElement"), address.PlanningElementType, address.PlanningElementName, nullptr,
              nameAttr, true);
    level(QStringLiteral("Street"), address.StreetType, address.StreetName, &d.dicStreets, nameAttr, true);
    level(QStringLiteral("Level1"), address.Level1Type, address.Level1Name, &d.dicLocationLevel1, valueAttr, true);
    level(QStringLiteral("Level2"), address.Level2Type, address.Level2Name, &d.dicLocationLevel2, valueAttr, true);
    level(QStringLiteral("Level3"), address.Level3Type, address.Level3Name, &d.dicLocationLevel3, valueAttr, true);
    level(QStringLiteral("Apartment"), address.ApartmentType, address.ApartmentName, &d.dicApartment, valueAttr, true);

    tavXML::SetChildText(element, p + QStringLiteral("Other"), address.Other, 0, 2500, nullptr, true);
    const bool noNote = (newest && isPropiska) || (Servis::IsMPSchemaAbove4() && !newest);
    if (!noNote) tavXML::SetChildText(element, p + QStringLiteral("Note"), address.Note, 0, 4000, nullptr, true);
    // The basis document of the address: older boundary-plan schemas, not in the 2014 requests.
    if (!IsReq2014 && Servis::IsMP() && !newest && address.Document) {
        DocumentOptions o;
        o.addImage = o.addSeries = o.addDesc = true;
        o.isAppliedFilePDF = true;
        Document(*address.Document, element, o);
    }
    std::shared_ptr<tavPolygon> house;
    if (LocationFilled(numberRoom) && !GetApartHouse(house))
        tavXML::SetChildText(element, p + QStringLiteral("NumberRoom"), numberRoom, 0, 255);
    if (Servis::IsKKR() || (newest && !isPropiska) || (Servis::IsMPSchemaAbove4() && isParcel))
        tavXML::SetAttr(element, QStringLiteral("AddressOrLocation"),
                        tavXML::Value(address.IsAddress ? QStringLiteral("1") : QStringLiteral("0")));
    if (isDate && newest && !isPropiska && address.IsAddressDate.isValid())
        tavXML::SetAttr(element, QStringLiteral("LastUpdate"), tavXML::Value(tavXSD::DateToXML(address.IsAddressDate)));
}
