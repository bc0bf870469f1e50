// The contexts of the streaming reader: which element does what, by the context flags set when
// it starts or ends. The first context whose condition holds handles the element (the point, the
// address, a land record's parameters, a realty record's parameters, a boundary's or zone's
// record information, the details statement, everything else); the record-structure rules follow
// while the section is imported, and the section rules always run.

#include "registry/import/sax_handler.h"

#include <array>
#include <charconv>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/registry_codes.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/model_support.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "registry/import/import_names.h"
#include "settings/setting_file.h"

namespace {

constexpr std::array<const char*, size_t(SaxName::Count)> kNames{
    "",
    "ordinate", "x", "y", "_y", "ord_nmb", "num_geopoint", "delta_geopoint", "geopoint_zacrep", "r", "r__",
    "name", "address", "okato", "kladr", "fias", "oktmo", "postal_code", "code", "type_district", "name_district",
    "type_city", "name_city", "type_urban_district", "name_urban_district", "type_soviet_village",
    "name_soviet_village", "type_locality", "name_locality", "type_street", "name_street", "type_level1",
    "name_level1", "type_level2", "name_level2", "type_level3", "name_level3", "type_apartment", "name_apartment",
    "other", "note", "readable_address", "position_description", "address_type", "rel_position",
    "in_boundaries_mark", "ref_point_name", "location_description", "address_location",
    "by_document", "reg_numb_border", "permitted_use_text", "value", "category", "land_use_mer", "area", "land_use",
    "permittes_uses_grad_reg",
    "purpose", "permitted_uses", "base_parameters", "base_parameter", "extension", "depth", "volume", "height",
    "built_up_area", "occurence_depth",
    "registration_date", "description", "type_boundary", "b_contours_location", "name_by_doc", "number", "index",
    "type_zone", "neighbour_regions",
    "organ_registr_rights", "date_formation", "registration_number", "full_name_position", "initials_surname",
    "details_statement", "group_lower_requisites",
    "permitted_use_established",
    "cad_number", "cadastral_number", "number_pp", "spatial_element", "spatials_elements", "contour", "contours",
    "entity_spatial", "cost", "common_data", "sub_type", "subtype", "common_land_cad_number", "params",
    "level_contour", "united_cad_number", "record_info", "land_record", "build_record", "construction_record",
    "object_under_construction_record",
    "oms_points", "oms_point", "p_nmb", "p_name", "p_klass", "ord_x", "ord_y",
    "land_records", "build_records", "construction_records", "object_under_construction_records",
    "subject_boundaries", "municipal_boundaries", "inhabited_locality_boundaries", "coastline_boundaries",
    "zones_and_territories_boundaries", "record_data",
};

// An option of section "ImportXML" as a Boolean: a number other than 0, or the word true.
bool SaxOption(const char* key, const char* defaultValue) {
    const QString text = tavXML::GetSettingXML(QStringLiteral("ImportXML"), QLatin1String(key),
                                               QLatin1String(defaultValue)).trimmed();
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (ok) return n != 0;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The code of a key parameter's element ("" for a name that is none).
QString KeyParameterCode(SaxName n) {
    switch (n) {
    case SaxName::extension: return QStringLiteral("01");
    case SaxName::depth: return QStringLiteral("02");
    case SaxName::volume: return QStringLiteral("03");
    case SaxName::height: return QStringLiteral("04");
    case SaxName::area: return QStringLiteral("05");
    case SaxName::built_up_area: return QStringLiteral("06");
    case SaxName::occurence_depth: return QStringLiteral("07");
    default: return {};
    }
}

// The address field an address element fills, or null.
QString* AddressField(tavAddress& a, SaxName n) {
    switch (n) {
    case SaxName::okato: return &a.Code_OKATO;
    case SaxName::kladr: return &a.Code_KLADR;
    case SaxName::fias: return &a.FIAS;
    case SaxName::oktmo: return &a.OKTMO;
    case SaxName::postal_code: return &a.Postal_Code;
    case SaxName::type_district: return &a.DistrictType;
    case SaxName::name_district: return &a.DistrictName;
    case SaxName::type_city: return &a.CityType;
    case SaxName::name_city: return &a.CityName;
    case SaxName::type_urban_district: return &a.Urban_DistrictType;
    case SaxName::name_urban_district: return &a.Urban_DistrictName;
    case SaxName::type_soviet_village: return &a.Soviet_VillageType;
    case SaxName::name_soviet_village: return &a.Soviet_VillageName;
    case SaxName::type_locality: return &a.LocalityType;
    case SaxName::name_locality: return &a.LocalityName;
    case SaxName::type_street: return &a.StreetType;
    case SaxName::name_street: return &a.StreetName;
    case SaxName::type_level1: return &a.Level1Type;
    case SaxName::name_level1: return &a.Level1Name;
    case SaxName::type_level2: return &a.Level2Type;
    case SaxName::name_level2: return &a.Level2Name;
    case SaxName::type_level3: return &a.Level3Type;
    case SaxName::name_level3: return &a.Level3Name;
    case SaxName::type_apartment: return &a.ApartmentType;
    case SaxName::name_apartment: return &a.ApartmentName;
    case SaxName::other: return &a.Other;
    case SaxName::note: return &a.Note;
    default: return nullptr;
    }
}

}  // namespace

const char* SaxNameText(SaxName name) { return kNames[size_t(name)]; }

tavSaxContentHandler::tavSaxContentHandler() = default;
tavSaxContentHandler::~tavSaxContentHandler() = default;

// ---- text and conversions

void tavSaxContentHandler::BeginText() {
    strText.clear();
    if (blnImport) blnCollect = true;
}

QString tavSaxContentHandler::Text() const { return QString::fromUtf8(strText.data(), qsizetype(strText.size())); }

void tavSaxContentHandler::RaiseConversion(const QString& text) const {
    Servis::Raise(Err::TypeMismatch, QStringLiteral("элемент ") + QLatin1String(SaxNameText(current)) +
                                         QStringLiteral(": значение «") + text + QStringLiteral("» не преобразуется"));
}

void tavSaxContentHandler::RaiseTooLong() const {
    Servis::Raise(Err::Overflow, QStringLiteral("элемент ") + QLatin1String(SaxNameText(current)) +
                                     QStringLiteral(": значение длиннее ") + QString::number(kMaxText) +
                                     QStringLiteral(" байт"));
}

double tavSaxContentHandler::Number() const {
    // The bytes as they stand when they are a plain number, either separator; anything else by
    // the program's own rule, which raises for a text that is no number.
    const char* b = strText.data();
    const char* e = b + strText.size();
    while (b < e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\n' || e[-1] == '\r')) --e;
    if (b == e) return 0;
    char buffer[64];
    const size_t n = size_t(e - b);
    if (n < sizeof buffer) {
        for (size_t i = 0; i < n; ++i) buffer[i] = b[i] == ',' ? '.' : b[i];
        double value = 0;
        const auto [end, ec] = std::from_chars(buffer, buffer + n, value);
        if (ec == std::errc() && end == buffer + n) return value;
    }
    const QString text = Text();
    double value = 0;
    if (!Servis::TryStrToDbl(text.trimmed(), value)) RaiseConversion(text);
    return value;
}

quint8 tavSaxContentHandler::ByteValue() const {
    const QString text = Text();
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 255) RaiseConversion(text);
    return quint8(v);
}

QDate tavSaxContentHandler::DateValue() const {
    const QString text = Text().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) RaiseConversion(text);
    return d;
}

bool tavSaxContentHandler::BoolValue(const QString& text) const {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    double n = 0;
    if (!Servis::TryStrToDbl(t, n)) RaiseConversion(text);
    return n != 0;
}

// ---- document, records, remarks

void tavSaxContentHandler::startDocument() {
    polygonsImport.RemoveAll();
    lngSkipped = 0;
    blnObjectFailed = false;
    collCommonLands.clear();
    collInitialPoints.clear();
    blnImport = true;
    const auto& s = Servis::settings();
    blnXtoY = s.blnXtoYxmlKPT;
    blnNameToNomer = s.blnNameToNomerXml;
    blnAddElaboration = s.blnAddElaborationXML;
    blnVisibleOnly = false;
    if (Servis::view().ViewScale != 0) {
        const QString v = tavXML::GetSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLVisibleOnly"),
                                                QStringLiteral("0")).trimmed();
        double n = 0;
        blnVisibleOnly = Servis::TryStrToDbl(v, n) && n == 1;
    }
}

QString tavSaxContentHandler::Issuer() const {
    if (!blnLowerRequisites) return strIssuer;
    return (strIssuer.isEmpty() ? QString() : strIssuer + QStringLiteral(". ")) + strIssuerName + QStringLiteral(". ") +
           strIssuerPosition;
}

void tavSaxContentHandler::ResetRecord() {
    blnLandUseGiven = false;
    strObjectNumber.clear();
    strEZparent.clear();
    strCategoryCode.clear();
    strZoneRegNumber.clear();
    strPurposeCode.clear();
    strPermittedUses.clear();
    strCost.clear();
    strRemarks.clear();
    strNameByDoc.clear();
    strZoneNumber.clear();
    strZoneIndex.clear();
    strZoneOther.clear();
    strZoneTypeCode.clear();
    strZoneType.clear();
    bytKodUch = 1;
    dblArea = 0;
    objLandUse.reset();
    objPermitted.reset();
    blnRegions = false;
    collRegions.clear();
    collBaseParameters.clear();
    // Nothing of one record passes to the next: its address, type code and level code go too.
    objAddress.reset();
    recordDelivered.clear();
    strTypeCode.clear();
    strLevelCode.clear();
}

void tavSaxContentHandler::AddRemark(const QString& line) {
    if (!strRemarks.isEmpty()) strRemarks += QStringLiteral("\r\n");
    strRemarks += line;
}

void tavSaxContentHandler::ComposeLandmarkNote() {
    tavAddress& a = *objAddress;
    QString mark;
    if (!a.in_boundaries_mark.isEmpty())
        mark = QStringLiteral("Местоположение установлено относительно ориентира, расположенного ") +
               (BoolValue(a.in_boundaries_mark) ? QStringLiteral("в границах участка. ")
                                                : QStringLiteral("за пределами участка. "));
    QString ref = a.ref_point_name;
    if (!ref.isEmpty()) ref = QStringLiteral("Ориентир: ") + ref + QStringLiteral(". ");
    QString text = mark + ref;
    if (!a.location_description.isEmpty()) text += a.location_description + QStringLiteral(". ");
    a.Note = text + QStringLiteral("Почтовый адрес ориентира: ") + a.Note;
}

void tavSaxContentHandler::CompleteRecord() {
    if (!blnImport) return;
    tavXML::ImportStep();
    if (blnObjectFailed) {
        // As the document reader does: an object one of whose points has no place gives nothing.
        blnObjectFailed = false;
        ++lngSkipped;
        collContours.RemoveAll();
        objAddress.reset();
        return;
    }
    const bool land = Is(fLand), realty = Is(fRealty);
    if (land && collContours.Count() > 0) CompleteLandRecord(*collContours.Item(1));
    const qsizetype delivered = polygonsImport.Count();
    if (land && objLandUse && objPermitted && !objPermitted->IsEmpty()) objLandUse->collPermitUses.Add(objPermitted);
    for (const SaxPolygonPtr& c : collContours) {
        Deliver(*c);
        if (land) {
            Servis::SetCategoryByCode(strCategoryCode, c.get());
            c->RegisterNumberZone = strZoneRegNumber;
            if (objLandUse) {
                c->LandUse = objLandUse;
                // Parameters without a use (an area alone) give none.
                if (blnLandUseGiven) c->IsUtilization = true;
            }
            // As the document reader gives them: the block's number, and the area typed in too
            // (not for a contour of a multi-contour parcel).
            c->AreaInGKN = dblArea;
            if (!c->IsNameMK()) c->Area = dblArea;
            c->Kvartal = strBlockNumber;
        } else if (realty) {
            c->TP = Servis::OKSKindByCode(strTypeCode);
            c->Kvartal = strBlockNumber;
            if (Is(fBuild)) {
                c->Assignation_Code = strPurposeCode;
                c->Area = dblArea;
            }
            if (Is(fBuild) || Is(fConstruction)) c->UtilizationTP = strPermittedUses;
            if (Is(fConstruction) || Is(fUnfinished)) {
                for (const auto& [code, number] : collBaseParameters) c->KeyParameterAdd(code, number);
                // The main parameter, as the document reader takes it: the last one given.
                if (!collBaseParameters.empty()) {
                    c->Key_Parameter_Type = collBaseParameters.back().first;
                    c->Area = collBaseParameters.back().second;
                }
            }
        } else if (Is(fBoundaries)) {
            c->ETCadd(strRemarks);
            if (Is(fZones)) {
                c->NameZone = strNameByDoc;
                c->NumberZone = strZoneNumber;
                c->Index = strZoneIndex;
                c->AdditionalName = strZoneOther;
                c->CodeZone = strZoneTypeCode;
                if (c->NameZone.isEmpty()) c->NameZone = strZoneType;
            } else if (blnRegions && !collRegions.isEmpty()) {
                c->SubjectsBoundary = collRegions.join(u'\r');
            }
        }
        if (objAddress) c->AddressObj = objAddress;
        recordDelivered.push_back(c);
        if (!strCost.isEmpty()) c->ETCadd(QStringLiteral("Кадастровая стоимость: ") + strCost + QStringLiteral("р."));
    }
    if (Is(fZones) && collContours.Count() > 0) {
        // A zone's contour lying in another of its contours is that one's hole, as the document
        // reader settles it (tavXML::SetInnerContours), names included.
        PolygonList zone;
        for (qsizetype i = delivered + 1; i <= polygonsImport.Count(); ++i) {
            const SaxPolygonPtr& c = polygonsImport.Item(i);
            c->TestName(1, false, &zone);
            zone.Add(c, c->Name);
        }
        tavXML::ImportContext context;
        context.blnImportXMLVisibleOnly = blnVisibleOnly;
        tavXML::SetInnerContours(context, 0, *collContours.Item(1), &zone, QString());
    }
    collContours.RemoveAll();
    objAddress.reset();
}

// ---- element events

void tavSaxContentHandler::startElement(SaxName n) {
    if (blnImport) {
        Context(n, true);
        Structure(n, true);
    }
    Section(n, true);
}

void tavSaxContentHandler::endElement(SaxName n) {
    if (blnImport) {
        Context(n, false);
        Structure(n, false);
    }
    Section(n, false);
    if (n == SaxName::record_data) {
        // The block's own boundary follows its records; none of the last record's values passes
        // to it.
        blnImport = true;
        blnBlockContour = true;
        bytSectionKind = 20;
        objAddress.reset();
        strTypeCode.clear();
        strLevelCode.clear();
        strEZparent.clear();
        strCost.clear();
        bytKodUch = 1;
        StartBlockContour();
    }
}

bool tavSaxContentHandler::Context(SaxName n, bool start) {
    current = n;
    if (Is(fOrdinate)) {
        if (n == SaxName::ordinate) {
            if (!start) AddPoint();
        } else if (start) {
            BeginText();
        } else {
            PointValue(n);
        }
        return true;
    }
    if (Is(fOms)) {
        OmsElement(n, start);
        return true;
    }
    if (Is(fAddress)) AddressElement(n, start);
    else if (Is(fLand) && Is(fParams)) LandParameter(n, start);
    else if (Is(fRealty) && Is(fParams)) RealtyParameter(n, start);
    else if (Is(fBoundaries) && Is(fParams)) BoundaryParameter(n, start);
    else if (Is(fDetails)) DetailsElement(n, start);
    else OtherElement(n, start);
    return true;
}

void tavSaxContentHandler::PointValue(SaxName n) {
    blnCollect = false;
    switch (n) {
    // An ordinate the project could not save refuses the file here, as a text that is no number does.
    case SaxName::x:
    case SaxName::y: {
        const bool toX = (n == SaxName::x) != blnXtoY;
        (toX ? objPoint->X : objPoint->Y) = tavTochka::CheckedCoordinate(Number(), objPoint->Name());
        (toX ? blnPointX : blnPointY) = true;
        break;
    }
    case SaxName::under_y:
        dblPointY2 = tavTochka::CheckedCoordinate(Number(), objPoint->Name());
        blnPointY2 = true;
        break;
    // A point is named as the document reader names it: by "num_geopoint", or by "ord_nmb" under
    // the setting; without either, by its place in the ring (AddPoint).
    case SaxName::ord_nmb:
    case SaxName::num_geopoint:
        if ((n == SaxName::ord_nmb) == blnNameToNomer) {
            objPoint->SetName(Text());
            blnPointNamed = true;
        }
        break;
    case SaxName::delta_geopoint: objPoint->SKP = Number(); break;
    case SaxName::geopoint_zacrep: objPoint->SetMZ(Text()); break;
    case SaxName::r:
    case SaxName::r__: {
        const double radius = Number();
        if (objRing) objRing->r = radius;
        break;
    }
    default: break;
    }
}

void tavSaxContentHandler::AddressElement(SaxName n, bool start) {
    // A section or record starting inside an address (no registry file does) resets the record.
    if (!objAddress) objAddress = std::make_shared<tavAddress>();
    tavAddress& a = *objAddress;
    if (Is(fBoundaries)) {
        if (n == SaxName::name) {
            if (start) BeginText();
            else {
                blnCollect = false;
                a.Note = Text();
            }
        } else if (n == SaxName::address && !start) {
            Clear(fAddress);
        }
        return;
    }
    if (QString* field = AddressField(a, n)) {
        if (start) BeginText();
        else {
            blnCollect = false;
            *field = Text();
        }
        return;
    }
    switch (n) {
    case SaxName::code:
        if (start) BeginText();
        else {
            blnCollect = false;
            if (Is(fAddressType)) a.IsAddress = Text() != QStringLiteral("02");
            else a.Region = Text();
        }
        break;
    case SaxName::readable_address:
    case SaxName::position_description:
        if (start) BeginText();
        else {
            blnCollect = false;
            if (a.Note.isEmpty()) a.Note = Text();
        }
        break;
    case SaxName::address_type:
        if (start) Set(fAddressType);
        else Clear(fAddressType);
        break;
    case SaxName::rel_position:
        if (start && blnAddElaboration) a.rel_position = true;
        break;
    case SaxName::in_boundaries_mark:
    case SaxName::ref_point_name:
    case SaxName::location_description:
        if (!blnAddElaboration) break;
        if (start) BeginText();
        else {
            blnCollect = false;
            QString& f = n == SaxName::in_boundaries_mark ? a.in_boundaries_mark
                         : n == SaxName::ref_point_name   ? a.ref_point_name
                                                          : a.location_description;
            f = Text();
        }
        break;
    case SaxName::address_location:
        if (!start) {
            Clear(fAddress);
            if (a.rel_position) ComposeLandmarkNote();
            // Given after the record's contours: theirs, and no later record's.
            if (!recordDelivered.empty() && collContours.Count() == 0) {
                for (const SaxPolygonPtr& c : recordDelivered) c->AddressObj = objAddress;
                objAddress.reset();
            }
        }
        break;
    default: break;
    }
}

void tavSaxContentHandler::LandParameter(SaxName n, bool start) {
    switch (n) {
    case SaxName::code:
        if (start) BeginText();
        else {
            blnCollect = false;
            if (Is(fCategory)) strCategoryCode = Text();
            else if (Is(fLandUse)) {
                if (objLandUse) objLandUse->intUtilization = Servis::SetUtilizationByCode(Text(), nullptr, false);
            } else if (Is(fLandUseMer)) {
                // A use by the classifier of permitted uses, as the document reader marks it.
                if (objLandUse && !Text().isEmpty()) {
                    objLandUse->bytUtilizationAllowedUse = 1;
                    objLandUse->strAllowedUse = Text();
                }
            } else if (Is(fPermittes)) {
                if (objPermitted) objPermitted->strAllowedUse = Text();
            }
        }
        break;
    case SaxName::by_document:
        if (start) BeginText();
        else {
            blnCollect = false;
            if (objLandUse) objLandUse->strIspolz = Text();
        }
        break;
    case SaxName::reg_numb_border:
        if (start) BeginText();
        else {
            blnCollect = false;
            strZoneRegNumber = Text();
        }
        break;
    case SaxName::permitted_use_text:
        if (start) BeginText();
        else {
            blnCollect = false;
            if (objPermitted) objPermitted->strPermittedUseText = Text();
        }
        break;
    case SaxName::value:
        if (!Is(fArea)) break;
        if (start) BeginText();
        else {
            blnCollect = false;
            dblArea = Number();
        }
        break;
    case SaxName::category:
    case SaxName::land_use_mer:
    case SaxName::area: {
        const Flag f = n == SaxName::category ? fCategory : n == SaxName::area ? fArea : fLandUseMer;
        if (start) Set(f);
        else Clear(f);
        break;
    }
    case SaxName::land_use:
        if (Is(fPermittes)) break;
        if (start) Set(fLandUse);
        else Clear(fLandUse);
        break;
    case SaxName::permitted_use_established:
        // As the document reader reads it: a use without its document reads "-".
        if (start) {
            blnLandUseGiven = true;
            if (objLandUse) objLandUse->strIspolz = QStringLiteral("-");
        }
        break;
    case SaxName::permittes_uses_grad_reg:
        if (start) {
            blnLandUseGiven = true;
            Set(fPermittes);
            objPermitted = std::make_shared<tavLandUsePermitted>();
        } else {
            Clear(fPermittes);
        }
        break;
    default: break;
    }
}

void tavSaxContentHandler::RealtyParameter(SaxName n, bool start) {
    if (Is(fBuild)) {
        if (!Is(fPurpose)) {
            if (n == SaxName::area) {
                if (start) BeginText();
                else {
                    blnCollect = false;
                    dblArea = Number();
                }
            } else if (n == SaxName::purpose && start) {
                Set(fPurpose);
            }
        } else if (n == SaxName::code) {
            if (start) BeginText();
            else {
                blnCollect = false;
                strPurposeCode = Text();
            }
        } else if (n == SaxName::purpose && !start) {
            Clear(fPurpose);
        }
    }
    if (Is(fBuild) || Is(fConstruction)) {
        if (!Is(fPermittedUses)) {
            if (n == SaxName::permitted_uses && start) Set(fPermittedUses);
        } else if (n == SaxName::name) {
            if (start) BeginText();
            else {
                blnCollect = false;
                if (!strPermittedUses.isEmpty()) strPermittedUses += u'\r';
                strPermittedUses += Text();
            }
        } else if (n == SaxName::permitted_uses && !start) {
            Clear(fPermittedUses);
        }
    }
    if (Is(fConstruction) || Is(fUnfinished)) {
        if (!Is(fBaseParameters)) {
            if (n == SaxName::base_parameters && start) Set(fBaseParameters);
        } else if (n == SaxName::base_parameters) {
            if (!start) Clear(fBaseParameters);
        } else if (n != SaxName::base_parameter) {
            if (start) BeginText();
            else {
                blnCollect = false;
                // An unknown element name has no code and adds nothing; a repeated code adds its row.
                const QString code = KeyParameterCode(n);
                if (!code.isEmpty()) collBaseParameters.emplace_back(code, Number());
            }
        }
    }
}

void tavSaxContentHandler::BoundaryParameter(SaxName n, bool start) {
    auto value = [&](auto use) {
        if (start) BeginText();
        else {
            blnCollect = false;
            use(Text());
        }
    };
    switch (n) {
    case SaxName::reg_numb_border: value([&](const QString& t) { strObjectNumber = t; }); return;
    case SaxName::registration_date:
        value([&](const QString& t) { AddRemark(QStringLiteral("Дата постановки на учёт: ") + t); });
        return;
    case SaxName::description:
        value([&](const QString& t) { AddRemark(QStringLiteral("Наименование объекта: ") + t); });
        return;
    case SaxName::type_boundary:
        if (start) Set(fTypeBoundary);
        else Clear(fTypeBoundary);
        return;
    case SaxName::address:
        if (start) {
            Set(fAddress);
            objAddress = std::make_shared<tavAddress>();
        }
        return;
    case SaxName::b_contours_location:
        if (start) Clear(fParams);
        return;
    default: break;
    }
    if (n == SaxName::value && Is(fTypeBoundary)) {
        value([&](const QString& t) { AddRemark(QStringLiteral("Наименование объекта: ") + t); });
        return;
    }
    if (Is(fZones)) {
        switch (n) {
        case SaxName::name_by_doc:
            value([&](const QString& t) {
                strNameByDoc = t;
                AddRemark(QStringLiteral("Вид по документу: ") + t);
            });
            break;
        case SaxName::number:
            value([&](const QString& t) {
                strZoneNumber = t;
                if (model_detail::IsTextFilled(t)) AddRemark(QStringLiteral("Номер: ") + t);
            });
            break;
        case SaxName::index:
            value([&](const QString& t) {
                strZoneIndex = t;
                AddRemark(QStringLiteral("Индекс: ") + t);
            });
            break;
        case SaxName::other:
            value([&](const QString& t) {
                strZoneOther = t;
                AddRemark(QStringLiteral("Иное: ") + t);
            });
            break;
        case SaxName::type_zone:
            if (start) Set(fTypeZone);
            else Clear(fTypeZone);
            break;
        case SaxName::code:
            if (Is(fTypeZone)) value([&](const QString& t) { strZoneTypeCode = t; });
            break;
        case SaxName::value:
            if (Is(fTypeZone))
                value([&](const QString& t) {
                    strZoneType = t;
                    AddRemark(QStringLiteral("Тип зоны: ") + t);
                });
            break;
        default: break;
        }
    } else if (n == SaxName::neighbour_regions) {
        if (start) {
            Set(fRegions);
            blnRegions = true;
            collRegions.clear();
        } else {
            Clear(fRegions);
        }
    } else if (n == SaxName::code && Is(fRegions)) {
        value([&](const QString& t) { collRegions << t; });
    }
}

void tavSaxContentHandler::DetailsElement(SaxName n, bool start) {
    switch (n) {
    case SaxName::organ_registr_rights:
    case SaxName::registration_number:
    case SaxName::full_name_position:
    case SaxName::initials_surname:
    case SaxName::date_formation:
        if (start) {
            BeginText();
            return;
        }
        blnCollect = false;
        if (n == SaxName::organ_registr_rights) strIssuer = Text();
        else if (n == SaxName::registration_number) strRegNumber = Text();
        else if (n == SaxName::date_formation) datFormation = DateValue();
        else if (n == SaxName::initials_surname) strIssuerName = Text();
        else strIssuerPosition = Text();
        break;
    case SaxName::group_lower_requisites:
        if (start) blnLowerRequisites = true;
        break;
    case SaxName::details_statement:
        if (!start) Clear(fDetails);
        break;
    default: break;
    }
}

void tavSaxContentHandler::OtherElement(SaxName n, bool start) {
    if (!start && Is(fRealty) && !Is(fParams) && Is(fLevel)) {
        // Inside a level element only its code counts.
        if (n == SaxName::code) {
            blnCollect = false;
            strLevelCode = Text();
        }
        return;
    }
    switch (n) {
    case SaxName::cad_number:
        if (start) BeginText();
        else {
            blnCollect = false;
            if (Is(fCommonLand)) strEZparent = Text();
            else if (!Is(fUnited)) strObjectNumber = Text();
        }
        break;
    case SaxName::code:
        if (start) BeginText();
        else {
            blnCollect = false;
            if (Is(fCommonData)) strTypeCode = Text();
            else if (Is(fSubtype)) bytKodUch = ByteValue();
        }
        break;
    case SaxName::cadastral_number:
        if (start) BeginText();
        else {
            blnCollect = false;
            strBlockNumber = Text();
        }
        break;
    case SaxName::number_pp:
        if (start) BeginText();
        else {
            blnCollect = false;
            blnContourNumber = true;
            lngContourNumber = Servis::LongFromText(Text().trimmed());
        }
        break;
    case SaxName::ordinate:
        if (start) StartPoint();
        break;
    case SaxName::spatials_elements:
        if (start) {
            lngRingCount = 0;
            blnInnerRing = false;
        }
        break;
    case SaxName::spatial_element:
        if (start) StartRing();
        else CompleteRing();
        break;
    case SaxName::contour:
        if (start) StartContour();
        else CompleteContour();
        break;
    case SaxName::contours:
        if (start) StartContours();
        else CompleteRecord();
        break;
    case SaxName::entity_spatial:
        if (!start && blnBlockContour) {
            // The block's boundary has no contour element of its own: its rings are resolved here.
            CompleteContour();
            CompleteRecord();
            blnBlockContour = false;
        }
        break;
    case SaxName::address_location:
        if (start) {
            objAddress = std::make_shared<tavAddress>();
            Set(fAddress);
        }
        break;
    case SaxName::cost:
        if (start) Set(fCost);
        else Clear(fCost);
        break;
    case SaxName::value:
        if (!Is(fCost)) break;
        if (start) BeginText();
        else {
            blnCollect = false;
            strCost = Text();
        }
        break;
    case SaxName::common_data:
        if (start) {
            ResetRecord();
            Set(fCommonData);
        } else {
            Clear(fCommonData);
        }
        break;
    case SaxName::details_statement:
        if (start) Set(fDetails);
        break;
    case SaxName::oms_points:
        if (start && SaxOption("ImportXMLoms", "1")) {
            Set(fOms);
            objOms = std::make_shared<tavPolygon>();
            objOms->SetTipPod(90);
            objOms->Name = QStringLiteral("ПунктыОМС");
        }
        break;
    default: break;
    }
}

void tavSaxContentHandler::OmsElement(SaxName n, bool start) {
    switch (n) {
    case SaxName::oms_point:
        if (start) {
            strOmsName.clear();
            strOmsNumber.clear();
            strOmsClass = Servis::settings().strKlassSeti;
            blnOmsX = blnOmsY = blnOmsName = blnOmsNumber = false;
            break;
        }
        {
            // A point without both ordinates has no place: neither a point of the contour nor an
            // initial point.
            double x = 0, y = 0;
            if (!blnOmsX || !blnOmsY || !Servis::TryStrToDbl(strOmsX.trimmed(), x) ||
                !Servis::TryStrToDbl(strOmsY.trimmed(), y)) {
                ++lngSkipped;
                break;
            }
            auto point = std::make_shared<tavTochka>();
            point->IsNew = false;
            point->SetName(blnOmsName ? strOmsName : blnOmsNumber ? strOmsNumber : QStringLiteral("1"));
            point->X = blnXtoY ? y : x;
            point->Y = blnXtoY ? x : y;
            objOms->AddObjTochka(point);
            collInitialPoints.emplace_back(point, strOmsClass);
        }
        break;
    case SaxName::p_name:
    case SaxName::p_nmb:
    case SaxName::p_klass:
    case SaxName::ord_x:
    case SaxName::ord_y:
        if (start) {
            BeginText();
            break;
        }
        blnCollect = false;
        if (n == SaxName::p_name) strOmsName = Text(), blnOmsName = true;
        else if (n == SaxName::p_nmb) strOmsNumber = Text(), blnOmsNumber = true;
        else if (n == SaxName::p_klass) strOmsClass = Text();
        else if (n == SaxName::ord_x) strOmsX = Text(), blnOmsX = true;
        else strOmsY = Text(), blnOmsY = true;
        break;
    case SaxName::oms_points:
        if (start) break;
        Clear(fOms);
        if (objOms->objTochki->Count() > 0) polygonsImport.Add(objOms);
        objOms.reset();
        break;
    default: break;
    }
}

void tavSaxContentHandler::Structure(SaxName n, bool start) {
    auto toggle = [&](Flag f) {
        if (start) Set(f);
        else Clear(f);
    };
    if (Is(fLand)) {
        if (!Is(fParams)) {
            if (n == SaxName::sub_type || n == SaxName::subtype) toggle(fSubtype);
            else if (n == SaxName::common_land_cad_number) toggle(fCommonLand);
            else if (n == SaxName::params && start) {
                Set(fParams);
                objLandUse = std::make_shared<tavLandUse>();
            }
        } else if (n == SaxName::params && !start) {
            Clear(fParams);
        }
    } else if (Is(fRealty)) {
        if (n == SaxName::params) toggle(fParams);
        else if (n == SaxName::level_contour) toggle(fLevel);
        else if (n == SaxName::united_cad_number) toggle(fUnited);
    } else if (Is(fBoundaries)) {
        // A record's information is read from its start, whether or not "record_info" heads it:
        // the section's start and the end of each record's contours begin the next record.
        if (n == SaxName::record_info && start && !Is(fParams)) {
            ResetRecord();
            Set(fParams);
        } else if (n == SaxName::b_contours_location && !start) {
            ResetRecord();
            Set(fParams);
        }
    }
    // Nothing of one record passes to the next, also where a record has no "common_data".
    if (start && (n == SaxName::land_record || n == SaxName::build_record || n == SaxName::construction_record ||
                  n == SaxName::object_under_construction_record))
        ResetRecord();
}

bool tavSaxContentHandler::Section(SaxName n, bool start) {
    switch (n) {
    case SaxName::land_records:
        if (start) {
            bytSectionKind = 20;
            blnImport = SaxOption("ImportXMLParcels", "1");
            if (blnImport) Set(fLand);
        } else {
            Clear(fLand);
        }
        return true;
    case SaxName::build_records:
    case SaxName::construction_records:
    case SaxName::object_under_construction_records: {
        const Flag kind = n == SaxName::build_records ? fBuild : n == SaxName::construction_records ? fConstruction
                                                                                                 : fUnfinished;
        if (start) {
            bytSectionKind = 35;
            blnImport = SaxOption("ImportXMLRealty", "1");
            if (blnImport) {
                Set(fRealty);
                Set(kind);
            }
        } else {
            Clear(fRealty);
            Clear(kind);
        }
        return true;
    }
    case SaxName::subject_boundaries:
    case SaxName::municipal_boundaries:
    case SaxName::inhabited_locality_boundaries:
    case SaxName::coastline_boundaries:
    case SaxName::zones_and_territories_boundaries: {
        const bool zones = n == SaxName::zones_and_territories_boundaries;
        if (start) {
            bytSectionKind = 20;
            blnImport = zones ? SaxOption("ImportXMLTerritorialZone", "1") || SaxOption("ImportXMLSpecialZone", "1")
                              : SaxOption("ImportXMLBound", "1");
            Set(fBoundaries);
            if (zones) Set(fZones);
            strNamePrefix = zones ? QStringLiteral("Зона ") : QStringLiteral("Граница ");
            ResetRecord();
            Set(fParams);
        } else {
            strNamePrefix.clear();
            Clear(fParams);
            Clear(fBoundaries);
            if (zones) Clear(fZones);
        }
        return true;
    }
    default: return false;
    }
}
