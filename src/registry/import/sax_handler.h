#pragma once
// The content handler of the streaming reader of the newer cadastral plan of territory. The
// parser (sax_reader.cpp) hands it element starts and ends by their local names, already turned
// into SaxName values, and the character data between them; the handler keeps a few context
// flags and one record's values, assembles contours (sax_assembly.cpp) and collects them, in
// reading order, in getPolygonsImport(). Nothing reaches the project from here: tavSAX::Import
// adds the result once the parse has ended well.
//
// What it reads it reads as the document reader of the same plan does (tavImportEGRN::ImportKPT):
// the same contours under the same names and kinds, the placeholder of a unified land use, the
// block's geodetic points ("ImportXMLoms") as a point contour and initial points, and the same
// objects passed over and counted (a point without its place, a ring closed on two distinct
// points). It reads no parts of objects and no rights.
//
// A value that does not convert (a coordinate, precision, radius, area, base parameter, parcel
// code, date or Boolean) raises AppError naming the element and its text; the reader stops the
// parse on it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/collection_ex.h"

class tavAddress;
class tavLandUse;
class tavLandUsePermitted;
class tavPolygon;
class tavTochka;

// The element names the handler reacts to; None for every other name.
enum class SaxName : unsigned char {
    None,
    // points
    ordinate, x, y, under_y, ord_nmb, num_geopoint, delta_geopoint, geopoint_zacrep, r, r__,
    // addresses
    name, address, okato, kladr, fias, oktmo, postal_code, code, type_district, name_district, type_city,
    name_city, type_urban_district, name_urban_district, type_soviet_village, name_soviet_village, type_locality,
    name_locality, type_street, name_street, type_level1, name_level1, type_level2, name_level2, type_level3,
    name_level3, type_apartment, name_apartment, other, note, readable_address, position_description,
    address_type, rel_position, in_boundaries_mark, ref_point_name, location_description, address_location,
    // land record parameters
    by_document, reg_numb_border, permitted_use_text, value, category, land_use_mer, area, land_use,
    permittes_uses_grad_reg,
    // realty parameters (the key parameters by their names)
    purpose, permitted_uses, base_parameters, base_parameter, extension, depth, volume, height, built_up_area,
    occurence_depth,
    // boundaries and zones
    registration_date, description, type_boundary, b_contours_location, name_by_doc, number, index, type_zone,
    neighbour_regions,
    // details statement
    organ_registr_rights, date_formation, registration_number, full_name_position, initials_surname,
    details_statement, group_lower_requisites,
    // a land record's established use
    permitted_use_established,
    // records and geometry
    cad_number, cadastral_number, number_pp, spatial_element, spatials_elements, contour, contours, entity_spatial,
    cost, common_data, sub_type, subtype, common_land_cad_number, params, level_contour, united_cad_number,
    record_info, land_record, build_record, construction_record, object_under_construction_record,
    // the block's geodetic points
    oms_points, oms_point, p_nmb, p_name, p_klass, ord_x, ord_y,
    // sections
    land_records, build_records, construction_records, object_under_construction_records, subject_boundaries,
    municipal_boundaries, inhabited_locality_boundaries, coastline_boundaries, zones_and_territories_boundaries,
    record_data,
    Count
};

// The names in SaxName order (index 0, None, is empty).
const char* SaxNameText(SaxName name);

using SaxPolygonPtr = std::shared_ptr<tavPolygon>;
using SaxPolygons = CollectionEx<SaxPolygonPtr>;

class tavSaxContentHandler {
public:
    tavSaxContentHandler();
    ~tavSaxContentHandler();

    void startDocument();
    void endDocument() { blnDocumentEnded = true; }
    void startElement(SaxName n);
    void endElement(SaxName n);
    // Raises for a value longer than kMaxText bytes (no registry value comes near).
    void characters(const char* text, int length) {
        if (!blnCollect) return;
        if (strText.size() + size_t(length) > kMaxText) RaiseTooLong();
        strText.append(text, size_t(length));
    }
    static constexpr size_t kMaxText = 10000000;

    // Every contour delivered, in delivery order, without keys.
    const SaxPolygons& getPolygonsImport() const { return polygonsImport; }
    // Whether the document end was reached, and the extract's details statement.
    bool DocumentEnded() const { return blnDocumentEnded; }
    // The issuing body, then, when the extract names its official, the official's name and
    // position, as the document reader composes them.
    QString Issuer() const;
    const QDate& Formation() const { return datFormation; }
    const QString& RegNumber() const { return strRegNumber; }
    // Objects passed over: a record, boundary or zone with a point lacking a coordinate or a ring
    // closed on two distinct points (it would have no area), a geodetic point without both
    // ordinates.
    qint32 Skipped() const { return lngSkipped; }
    // The block's geodetic points with their classes, in reading order; their contours are among
    // getPolygonsImport().
    const std::vector<std::pair<std::shared_ptr<tavTochka>, QString>>& InitialPoints() const { return collInitialPoints; }
    // The element whose text is being converted (for the message of a failed conversion).
    SaxName CurrentElement() const { return current; }

private:
    enum Flag : unsigned {
        fOrdinate, fAddress, fAddressType, fLand, fSubtype, fCommonLand, fParams, fCategory, fArea, fLandUse,
        fLandUseMer, fPermittes, fRealty, fBuild, fConstruction, fUnfinished, fPurpose, fPermittedUses,
        fBaseParameters, fLevel, fUnited, fCommonData, fCost, fBoundaries, fZones, fTypeBoundary, fRegions,
        fTypeZone, fDetails, fOms, FlagCount
    };
    bool Is(Flag f) const { return (flags >> f) & 1u; }
    void Set(Flag f) { flags |= 1u << f; }
    void Clear(Flag f) { flags &= ~(1u << f); }

    void BeginText();
    // The gathered text as stored; as a number (either separator, empty 0); as a Byte; as a date;
    // as a Boolean. The conversions raise for a text that is not one.
    QString Text() const;
    double Number() const;
    quint8 ByteValue() const;
    QDate DateValue() const;
    bool BoolValue(const QString& text) const;
    [[noreturn]] void RaiseConversion(const QString& text) const;
    [[noreturn]] void RaiseTooLong() const;

    void ResetRecord();
    void CompleteRecord();
    void AddRemark(const QString& line);
    void ComposeLandmarkNote();
    bool Section(SaxName n, bool start);
    void Structure(SaxName n, bool start);
    bool Context(SaxName n, bool start);
    void PointValue(SaxName n);
    void AddressElement(SaxName n, bool start);
    void LandParameter(SaxName n, bool start);
    void RealtyParameter(SaxName n, bool start);
    void BoundaryParameter(SaxName n, bool start);
    void DetailsElement(SaxName n, bool start);
    void OtherElement(SaxName n, bool start);
    void OmsElement(SaxName n, bool start);
    void CompleteLandRecord(tavPolygon& first);

    // ---- contour assembly (sax_assembly.cpp)
    void StartPoint();
    void AddPoint();
    void StartRing();
    void CompleteRing();
    bool IsRingVisible();
    void StartContour();
    // "(" + the contour number + ")", the mark of one contour of several.
    QString ContourSuffix() const;
    void CompleteContour();
    void StartContours();
    void StartBlockContour();
    void Deliver(tavPolygon& outer);

    // options
    bool blnVisibleOnly = false;
    bool blnXtoY = false;
    bool blnNameToNomer = false;  // points named by "ord_nmb", not by "num_geopoint"
    bool blnAddElaboration = true;

    bool blnImport = true;
    bool blnCollect = false;
    bool blnDocumentEnded = false;
    std::string strText;
    SaxName current = SaxName::None;
    unsigned flags = 0;

    SaxPolygons polygonsImport;
    qint32 lngSkipped = 0;
    // A point of the current record lacks a coordinate: the record gives no contour.
    bool blnObjectFailed = false;
    // The unified land uses whose placeholder contour this plan made, by number.
    std::unordered_map<QString, SaxPolygonPtr> collCommonLands;
    // The geodetic points of the block being read: their contour, the point being read (its name,
    // number, class and ordinate texts) and every point read with its class.
    std::shared_ptr<tavPolygon> objOms;
    QString strOmsName, strOmsNumber, strOmsClass, strOmsX, strOmsY;
    bool blnOmsX = false, blnOmsY = false, blnOmsName = false, blnOmsNumber = false;
    std::vector<std::pair<std::shared_ptr<tavTochka>, QString>> collInitialPoints;
    quint8 bytSectionKind = 0;
    QString strNamePrefix;
    QString strObjectNumber;
    QString strBlockNumber;
    bool blnBlockContour = false;
    QString strTypeCode;
    quint8 bytKodUch = 0;
    QString strEZparent;
    std::shared_ptr<tavAddress> objAddress;
    std::shared_ptr<tavLandUse> objLandUse;
    std::shared_ptr<tavLandUsePermitted> objPermitted;
    QString strCategoryCode;
    QString strZoneRegNumber;
    double dblArea = 0;
    QString strPurposeCode;
    QString strPermittedUses;
    // A construction's base parameters as code and value, in reading order; a repeated code keeps
    // each row, an unknown name gives none.
    std::vector<std::pair<QString, double>> collBaseParameters;
    QString strLevelCode;
    QString strCost;
    QString strRemarks;
    QString strNameByDoc, strZoneNumber, strZoneIndex, strZoneOther, strZoneTypeCode, strZoneType;
    bool blnRegions = false;
    QStringList collRegions;
    QString strIssuer;
    QString strIssuerName, strIssuerPosition;
    bool blnLowerRequisites = false;
    // The record's parameters give a land use (an established or a town-planning permitted use).
    bool blnLandUseGiven = false;
    QDate datFormation;
    QString strRegNumber;

    // geometry
    std::shared_ptr<tavTochka> objPoint;
    bool blnPointNamed = false;  // the point's name element was read
    // Which of the point's coordinates were read, and its "_y" when there was one.
    bool blnPointX = false, blnPointY = false, blnPointY2 = false;
    double dblPointY2 = 0;
    SaxPolygonPtr objRing;
    qint32 lngRingCount = 0;
    bool blnInnerRing = false;
    bool blnContourNumber = false;
    qint32 lngContourNumber = 0;
    // The contour elements of the "contours" element being read so far.
    qint32 lngContourElements = 0;
    SaxPolygons collContours;
    // The outer contours the record being read has delivered already: an address the record
    // gives after its contours is theirs too, as the document reader reads the whole record.
    std::vector<SaxPolygonPtr> recordDelivered;
    SaxPolygons collRings;
    // The outer contour of the contour element being read (none until one of its rings is kept).
    SaxPolygonPtr objOuter;
};
