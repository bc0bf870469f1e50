// The structured address of a newer extract's record, with the landmark put into words.

#include "common/settings_globals.h"
#include "common/state.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"

namespace tavImportEGRN {

namespace {

// A field from the element at path: its text; when absent, "" (keep false) or the field as it
// is (keep true).
void AddressField(const XmlNode& from, const char* path, QString& field, bool keep) {
    const XmlNode n = tavXML::ExtractNode(from, QLatin1String(path));
    if (!n.isNull()) field = n.text();
    else if (!keep) field.clear();
}

// The words true/false in any case, or a number (0 false).
bool AddressBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok && n != 0;
}

}  // namespace

AddressPtr ReadAddress(const XmlNode& element) {
    auto a = std::make_shared<tavAddress>();
    if (element.isNull()) return a;
    const XmlNode address = tavXML::ExtractNode(element, QStringLiteral("address"));
    const XmlNode l = tavXML::ExtractNode(address, QStringLiteral("address_fias/level_settlement"));
    if (!l.isNull()) {
        AddressField(l, "fias", a->FIAS, false);
        AddressField(l, "okato", a->Code_OKATO, false);
        AddressField(l, "kladr", a->Code_KLADR, false);
        AddressField(l, "oktmo", a->OKTMO, false);
        AddressField(l, "postal_code", a->Postal_Code, false);
        AddressField(l, "region/code", a->Region, true);
        AddressField(l, "district/type_district", a->DistrictType, true);
        AddressField(l, "district/name_district", a->DistrictName, false);
        AddressField(l, "city/type_city", a->CityType, true);
        AddressField(l, "city/name_city", a->CityName, false);
        AddressField(l, "urban_district/type_urban_district", a->Urban_DistrictType, true);
        AddressField(l, "urban_district/name_urban_district", a->Urban_DistrictName, false);
        AddressField(l, "soviet_village/type_soviet_village", a->Soviet_VillageType, true);
        AddressField(l, "soviet_village/name_soviet_village", a->Soviet_VillageName, false);
        AddressField(l, "locality/type_locality", a->LocalityType, true);
        AddressField(l, "locality/name_locality", a->LocalityName, false);
    }
    const XmlNode d = tavXML::ExtractNode(address, QStringLiteral("address_fias/detailed_level"));
    if (!d.isNull()) {
        AddressField(d, "street/type_street", a->StreetType, true);
        AddressField(d, "street/name_street", a->StreetName, false);
        AddressField(d, "level1/type_level1", a->Level1Type, true);
        AddressField(d, "level1/name_level1", a->Level1Name, false);
        AddressField(d, "level2/type_level2", a->Level2Type, true);
        AddressField(d, "level2/name_level2", a->Level2Name, false);
        AddressField(d, "level3/type_level3", a->Level3Type, true);
        AddressField(d, "level3/name_level3", a->Level3Name, false);
        AddressField(d, "apartment/type_apartment", a->ApartmentType, true);
        AddressField(d, "apartment/name_apartment", a->ApartmentName, false);
    }
    a->Other = tavXML::ExtractText(address, QStringLiteral("other"));
    a->Note = tavXML::ExtractText(address, QStringLiteral("note"));
    if (a->Note.isEmpty()) a->Note = tavXML::ExtractText(address, QStringLiteral("readable_address"));
    // The kind of description stands beside the address; a record's whole "address_location"
    // given as the element is read the same way.
    XmlNode type = tavXML::ExtractNode(element, QStringLiteral("address_type"));
    if (type.isNull()) type = tavXML::ExtractNode(element, QStringLiteral("address_location/address_type"));
    a->IsAddress = tavXML::ExtractText(type, QStringLiteral("code")) != QStringLiteral("02");
    const XmlNode rel = tavXML::ExtractNode(element, QStringLiteral("rel_position"));
    if (Servis::settings().blnAddElaborationXML && !rel.isNull()) {
        QString mark = tavXML::ExtractText(rel, QStringLiteral("in_boundaries_mark"));
        if (!mark.isEmpty())
            mark = QStringLiteral("Местоположение установлено относительно ориентира, расположенного ") +
                   (AddressBool(mark) ? QStringLiteral("в границах участка. ") : QStringLiteral("за пределами участка. "));
        QString ref = tavXML::ExtractText(rel, QStringLiteral("ref_point_name"));
        if (!ref.isEmpty()) ref = QStringLiteral("Ориентир: ") + ref + QStringLiteral(". ");
        const QString desc = tavXML::ExtractText(rel, QStringLiteral("location_description"));
        QString text = mark + ref;
        if (!desc.isEmpty()) text += desc + QStringLiteral(". ");
        a->Note = text + QStringLiteral("Почтовый адрес ориентира: ") + a->Note;
    }
    return a;
}

}  // namespace tavImportEGRN
