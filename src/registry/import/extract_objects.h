#pragma once
// The readers of registry objects other than parcels, and the two older extract families built
// on them:
//   extract_objects.cpp  parts of buildings, constructions and premises; the key parameter of a
//                        part; the permitted uses of a territorial zone
//   extract_oks.cpp      the building, construction and premises extracts and passports (kinds
//                        6, 7, 11, 12): the object, its premises, their positions and levels,
//                        the year of exploitation and the floors of a building
//   extract_kpt.cpp      the cadastral plan of territory (kind 9) and the regional cadastral
//                        extract (kind 3)
//
// Like the parcel readers (extract_readers.h), they read what is there and skip what fails: an
// object whose reading raises is dropped and counted in the context's lngSkippedObjects.

#include <QString>

#include "model/buildings/flat.h"
#include "model/polygon/polygon.h"
#include "model/buildings/sub.h"
#include "platform/xml.h"
#include "registry/import/import_context.h"

namespace tavXML {

// ---- Parts, key parameters of parts, permitted uses of zones (extract_objects.cpp)

// The parts listed under element/listName (the caller spells the name for the layout). A part
// with a spatial description becomes a part contour (kind 58, a line 85, TreeLevel 1) inserted
// into the project's contours right behind the contours the project had before the part, the
// further contours of a part ("Contours") at TreeLevel 2, each in front of its own rings. A part
// without one, and every part of a premises (forPremises), becomes a part record appended to
// contour.Subs (or premises->strSubsFlat) by the character 31. A child "CadastralNumber" is no
// part. A part whose reading fails is dropped with the contours it added and counted; the other
// parts and their records are kept.
void ReadSubObjects(ImportContext& context, const platform::XmlNode& element, tavPolygon& contour,
                    const QString& listName, tavFlat* premises, bool forPremises);

// From the child "KeyParameterSubObject", when there is one: Key_Parameter_Type = its "Type"
// ("" when absent), Area = its "Value" (0 when absent or no number).
void ReadKeyParameterSub(const platform::XmlNode& element, tavSub& part);
void ReadKeyParameterSub(const platform::XmlNode& element, tavPolygon& part);

// The rows "type TAB land use TAB permitted use" of each child of zone/PermittedUses, each
// followed by the rows of its "PermitedAncillary" children, appended to contour.PermittedUses by
// CR and then converted to the current form. Nothing without PermittedUses.
void ReadZonePermittedUses(const platform::XmlNode& zone, tavPolygon& contour);

// ---- Buildings and premises (extract_oks.cpp)

// Reads an extract or passport of kind 6, 7, 11 or 12 into the project: a building, construction
// or unfinished object becomes one contour (a placeholder square, not measured, without spatial
// description) placed before the contours its reading added; a premises becomes a record of the
// project's premises. A passport (kind other than 6) whose "Version" is a number below 2 is
// refused with "Неподдерживаемая версия файла" before anything is read; otherwise the extract is
// registered as a source document, also when it holds no object.
void ImportRealtyExtract(const platform::XmlDocument& dom, ImportContext& context);

// One premises element into a premises record. destination 4: the project's premises; 6: the
// project's parking spaces (the record becomes a parking space and isParkingSpace is set);
// otherwise the contour's parking spaces (MM) or premises (Flats), nothing without a contour.
// destination 0 also reads the cadastral number from a child element instead of an attribute.
void ImportFlats(ImportContext& context, const platform::XmlNode& element, quint8 destination, bool& isParkingSpace,
                 tavPolygon* contour);

// The position of an object on the floor plans as level lines joined by CR: a direct "Position"
// gives one level with its number on the plan; otherwise one level per child of "Levels" with
// its plans (image path TAB scale, the images copied into the project). "" when none. Raises
// when an element cannot be read; the caller drops the levels.
QString ReadPositionsAndLevels(ImportContext& context, const platform::XmlNode& element);

// From "Exploitation_Char": YearTP = "Year_Used", else "Year_Built" with YearTPtype 1.
void ReadExploitationYear(ImportContext& context, const platform::XmlNode& element, tavPolygon& contour);
// From "Floors": floors = "Floors", Underground_Floors = "Underground_Floors".
void ReadFloors(ImportContext& context, const platform::XmlNode& element, tavPolygon& contour);

// ---- The cadastral plan of territory (extract_kpt.cpp)

// Reads the blocks of a KPT (kind 9) or a Region_Cadastr (kind 3, with or without "Version")
// into the project: parcels, realty objects, zones, boundaries, the block's boundary and its
// geodetic points (a contour "ПунктыОМС" and the project's initial points), steered by the
// options of section "ImportXML" read as they are needed; then registers the extract.
void ImportTerritoryPlan(const platform::XmlDocument& dom, ImportContext& context);

}  // namespace tavXML
