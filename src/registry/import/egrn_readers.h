#pragma once
// The readers of the registry's newer extracts (elements in lower case with underscores, no
// prefixes) through the DOM:
//   egrn_state.cpp     the import options, quarter and kind rules, customers, project replacement
//   egrn_geometry.cpp  contours, rings and points; naming, visibility, duplicate holes
//   egrn_address.cpp   the structured address and the location relative to a landmark
//   egrn_rights.cpp    cost and engineers, the extract's status, rights and right holders,
//                      documents
//   egrn_parts.cpp     parts of land records and realty, key parameters, floors
//   egrn_land.cpp      land records (a unified land use and its entries included)
//   egrn_realty.cpp    boundaries, buildings, constructions, objects under construction, rooms
//   egrn_roots.cpp     the five extract roots (kinds 33 to 37)
//
// The state of the import (options, the block being read) lives in the import context. Paths are
// plain element names; a missing element gives the default of the text read. A reader that reads
// a whole object raises AppError when the object cannot be read (a corner without a coordinate,
// a coordinate that is no number); the caller skips that object and counts it in
// lngSkippedObjects. Every other failing step is skipped on its own.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/import/import_context.h"

class tavFlat;
class tavSub;

namespace tavImportEGRN {

using platform::XmlNode;
using tavXML::ImportContext;

// ---- State and shared rules (egrn_state.cpp)

// Section "ImportXML": visible-only off; "ImportXMLReplace", "ImportUchType", "ImportVirtualKonturs"
// (defaults "0"); the double-number flag and the block stay as they are.
void LoadImportOptions(ImportContext& context);
// Kvartal: the block being read in plan mode, else the object's "common_data/quarter_cad_number".
void SetQuarter(const ImportContext& context, const XmlNode& object, tavPolygon& contour, bool inPlan);
// A realty contour's kind by its point count: 1 point 90, 2 points 80, more 35 when the ring was
// closed and 80 when not.
void SetRealtyContourKind(tavPolygon& contour, bool closed);
// A contour of a multi-contour parcel: kind + 2 while the import kind is below 15.
void SetMultiContourKind(const ImportContext& context, tavPolygon& contour);
// Appends the customer's record to the project's customers.
void AddProjectClient(const tavClient& client);
// Under "ImportXMLReplace": project type, the technical plan's object kind (type 1), the address
// (a new one when null; the caller's variable receives it), the dictionaries and the main
// window's commands. Nothing otherwise.
void ApplyToProject(const ImportContext& context, quint8 projectType, quint8 objectKind, AddressPtr& address);
// What ApplyToProject asks of the main window once the project's type changed: its menus,
// captions and commands adapted (installed by the main window; none in tests).
std::function<void()>& SetProjectTypeHook();

// ---- Geometry (egrn_geometry.cpp)

// The contours of a "contours" element (each child one contour) added to the project, each outer
// ring before its holes; the first added comes back (null: none). Naming: one child gives
// baseName; several give baseName + "(number_pp)" (a whole number_pp makes that contour and the
// following ones multi-contour kinds), or with names the i-th name (baseName past their end)
// and, with a parent, a link of each entry to it.
std::shared_ptr<tavPolygon> ReadContours(ImportContext& context, const XmlNode& contours, const QString& baseName,
                                         const QStringList* names, tavPolygon* parent, bool withCircle, bool isPart,
                                         bool readMethod);
// One contour: the outer ring back (not added), the holes added to the project. The largest ring
// wins the outer role; a closing repeat is dropped; rings outside the view are dropped under the
// visible-only option; holes equal to a contour already there are dropped.
std::shared_ptr<tavPolygon> ReadContour(ImportContext& context, const XmlNode& contour, const QString& name,
                                        bool withCircle, bool isPart, bool readMethod, bool isMulti);
// Outer: Name and ChKN = name; inner: "внутренний контур " (+ "части ") + name; then unique.
void NameContour(ImportContext& context, tavPolygon& contour, const QString& name, bool isInner, qint32 mode,
                 bool isPart);
bool PassesVisibleFilter(const ImportContext& context, tavPolygon& contour);
// Whether one of the project's first count contours equals the contour (count < 0: all of them,
// handed back). Always false under blnVnutrToVnesh.
bool IsDuplicateContour(ImportContext& context, tavPolygon& contour, qsizetype& count);
// Adds the contour to the project after position after (0: first; at the end when after is
// negative or the count) under its name, made unique when another import step took it meanwhile.
void AddContour(ImportContext& context, const std::shared_ptr<tavPolygon>& contour, qsizetype after = -1);
// Under blnVnutrToVnesh: a hole (no line) whose inside point is not inside outer takes outer's
// kind, and level 1 when outer is a building contour.
void AdjustInnerContours(const PolygonList& inner, tavPolygon* outer);
// The duplicate test's key of a contour: point count, area to 3 decimals, least X and least Y
// (its caches made).
QString ContourShapeKey(tavPolygon& contour);

// ---- Addresses (egrn_address.cpp)

// The address of an "address_location" (or a room's "address") element; a new address when null.
AddressPtr ReadAddress(const XmlNode& element);

// ---- Cost, rights and documents (egrn_rights.cpp)

void ReadCostAndEngineers(const XmlNode& record, tavPolygon& contour);
void ReadExtractStatus(const XmlNode& root, tavPolygon& contour);
// Every right holder of "right_records" as a neighbour (once), with the right's document; under
// "ImportXMLReplace" also a customer.
void ReadRights(ImportContext& context, const XmlNode& root, const QString& number, const AddressPtr& address,
                bool boundary);
DocumentPtr ReadDocument(const XmlNode& element);
void AddDecisionDocuments(const XmlNode& element, bool add);

// ---- Parts, key parameters, floors (egrn_parts.cpp)

void ReadLandParts(ImportContext& context, const XmlNode& record);
// Part contours added to the project; the parts without contours into object.Subs. A part that
// fails is skipped and counted; Subs is set from the parts read.
void ReadObjectParts(ImportContext& context, const XmlNode& record, tavPolygon& object, quint8 objectKind);
// "base_parameters": onlyFirst: Area and Key_Parameter_Type from each entry's first parameter
// (the last entry wins); otherwise KeyParameterAdd for every parameter.
void ReadKeyParameters(const XmlNode& element, tavPolygon& target, bool onlyFirst);
void ReadKeyParameters(const XmlNode& element, tavSub& target);
// "extension" 01, "depth" 02, "volume" 03, "height" 04, "area" 05, "built_up_area" 06,
// "occurence_depth" 07 (as the registry spells it); any other name "".
QString KeyParameterCode(const QString& elementName);
// The floors as level records joined by CR; "" for no element.
QString ReadFloors(const XmlNode& floors);

// ---- Land records (egrn_land.cpp)

// The parcel's contour (a unified land use's parent), or null. number and address are handed
// back (address null when the record was skipped).
std::shared_ptr<tavPolygon> ReadLandRecord(ImportContext& context, const XmlNode& record, QString& number,
                                           AddressPtr& address, bool isKPT);

// ---- Boundaries, realty, rooms and lists (egrn_realty.cpp)

// What a boundary's or zone's record says of itself, outside its contours, written into the
// contours the project holds after position from (not into holes), as the streaming reader
// writes it: the remark lines of its registration date, description and type, a zone's name by
// document, number, index, other and type, a boundary's neighbouring subjects, its address.
void ReadBoundaryRecord(const XmlNode& record, bool zone, PolygonList& contours, qsizetype from);
// prefix: "subject", "municipal", "inhabited_locality" or "coastline".
void ReadBoundaries(ImportContext& context, const XmlNode& block, const QString& prefix);
void ReadRealtyRecords(ImportContext& context, const XmlNode& baseData, quint8 kind);
// kind: 0 building, 1 construction, 2 object under construction.
std::shared_ptr<tavPolygon> ReadRealtyRecord(ImportContext& context, const XmlNode& record, quint8 kind,
                                             AddressPtr& address, bool inPlan, bool withRooms);
QString RealtyKindName(quint8 kind);
std::shared_ptr<tavFlat> ReadRoomRecord(ImportContext& context, const XmlNode& record, AddressPtr& address,
                                        bool isParking);
// "old_numbers" as previous-number records joined by CR.
QString ReadOldNumbers(const XmlNode& element);
QString ReadPermittedUses(const XmlNode& element);
QString FlatsFromNumbers(const QStringList& numbers, bool isParking);

// ---- The extract roots (egrn_roots.cpp)

void ImportKPT(const platform::XmlDocument& dom, ImportContext& context);
void ImportLand(const platform::XmlDocument& dom, ImportContext& context);
void ImportOKS(const platform::XmlDocument& dom, ImportContext& context);
void ImportRoom(const platform::XmlDocument& dom, ImportContext& context);
void ImportZone(const platform::XmlDocument& dom, ImportContext& context);

}  // namespace tavImportEGRN
