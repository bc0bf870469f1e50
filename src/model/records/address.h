#pragma once
// A structured address or location description as the registry's schemas hold it: classifier
// codes, the region, ten levels (a type and a name each), a planning-structure element, two free
// texts, the choice between an assigned address and a location description, the date of its last
// update in the address register, its basis document, and whether its text begins with the
// country.
//
// Its record line holds 35 fields joined by TAB (VEMORA_ADDRESS_FIELDS for 0 to 25, then an
// always empty field 26, the basis document's line in field 27 with its fields separated by the
// character 30, and the fields 28 to 34). Names, codes and free texts are written cleaned, the
// region and the level types as they stand with only the breaking characters blanked (see
// model/record_fields.h). Import accepts the shorter lines of older versions.

#include <QDate>
#include <QString>
#include <memory>

#include "model/records/document.h"

// X(member, kind): fields 0 to 25 of the record line, in order.
#define VEMORA_ADDRESS_FIELDS(X)                                                                       \
    X(Code_OKATO, Clean) X(Code_KLADR, Clean) X(Postal_Code, Clean) X(Region, Code)                    \
    X(DistrictType, Code) X(DistrictName, Clean) X(CityType, Code) X(CityName, Clean)                  \
    X(Urban_DistrictType, Code) X(Urban_DistrictName, Clean) X(Soviet_VillageType, Code)               \
    X(Soviet_VillageName, Clean) X(LocalityType, Code) X(LocalityName, Clean) X(StreetType, Code)      \
    X(StreetName, Clean) X(Level1Type, Code) X(Level1Name, Clean) X(Level2Type, Code)                  \
    X(Level2Name, Clean) X(Level3Type, Code) X(Level3Name, Clean) X(ApartmentType, Code)               \
    X(ApartmentName, Clean) X(Other, Clean) X(Note, Clean)

class tavAddress {
public:
    // The defaults: the types of the urban district, village council, house, block, building and
    // apartment take the first code of their classifier; the region the first two characters of
    // the default cadastral number when they form a number ("50" otherwise; empty when that
    // setting has one character or none); IsAddress and RF true.
    tavAddress();
    ~tavAddress();
    // Whether this address holds the types and the region a new one would take now; asks the
    // classifiers and the setting without building an address.
    bool HasNewDefaults() const;

    QString Code_OKATO;
    QString OKTMO;
    QString Code_KLADR;
    QString Postal_Code;
    QString Region;  // region classifier code
    QString DistrictType, DistrictName;
    QString CityType, CityName;
    QString Urban_DistrictType, Urban_DistrictName;
    QString Soviet_VillageType, Soviet_VillageName;
    QString LocalityType, LocalityName;
    QString StreetType, StreetName;
    QString Level1Type, Level1Name;  // house
    QString Level2Type, Level2Name;  // block
    QString Level3Type, Level3Name;  // building
    QString ApartmentType, ApartmentName;
    QString Other;  // other description of the location
    QString Note;   // the non-formalised description
    bool IsAddress = true;  // an assigned address; false: a location description
    QDate IsAddressDate;    // last update in the address register; null: none
    DocumentPtr Document;   // the basis of the address (status 5), or none
    QString FIAS;
    bool RF = true;  // the text begins with the country
    QString PlanningElementType, PlanningElementName;
    // Filled and consumed by the reader of registry extracts; never stored.
    bool rel_position = false;
    QString in_boundaries_mark;
    QString ref_point_name;
    QString location_description;

    // Reads a record line. Raises AppError naming the field ("Адрес, поле 30: поле отсутствует")
    // on a line of fewer than 26 fields, one that ends between fields 29 and 30 or inside 31 to
    // 34, and on a field that does not convert (the basis document's errors come inside field 27);
    // the fields read before keep their new values.
    void Import(const QString& line);
    QString Save() const;

    // The address as one line of text. A call is limited when blnKPfull is false in a map-plan
    // project: then the note is not taken alone and the text stops after the locality.
    QString StringToTxt(bool AddOther = false, bool AddNote = false, bool AddRegion = false, bool blnKPfull = false,
                        bool AddRF = false) const;
    // Shorter than two characters as StringToTxt(true, true, true, false, true) gives it.
    bool IsEmpty() const;
    // No field holds anything: every name, code and free text empty, no basis document, no
    // date (the region, the level types and the two flags, which a new address fills, do not
    // count).
    bool IsBlank() const;
    quint8 IsAddressByte() const { return IsAddress ? 0 : 1; }
    QString RFtoString(bool AddZap = false) const;
};

using AddressPtr = std::shared_ptr<tavAddress>;
