#pragma once
// The program's own documents read back into the open project:
//   own_sections.cpp  the sections several own documents share (general data of the works,
//                     coordinate system, input data: documents, geodetic basis, instruments;
//                     scheme files)
//   own_mp.cpp        the boundary plan (MP, STD_MP) and the scheme of parcel layout
//   own_tp.cpp        the technical plan (TP, STD_TP)
//   own_small.cpp     the map-plan (MapPlan, TerritoryToGKN), the inspection act and the
//                     registry's zone description (KVZone)
//
// Like the extract readers (extract_readers.h) they skip a step that fails and go on with the
// next one; they show nothing. Project data (kind of works, conclusion, schemes, general data)
// are taken over only under the options "ImportXMLReplaceTP" (own documents) or
// "ImportXMLReplace" (the zone description) of section "ImportXML".

#include <QString>
#include <functional>

#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/import/import_context.h"

namespace tavXML {

// ---- Shared sections (own_sections.cpp)

// Runs the step; a failing step (AppError) is passed over.
void OwnStep(const std::function<void()>& step);
// Runs the reading of one object (a contour with its geometry); an object that fails is passed
// over and counted in lngSkippedObjects, as the other readers count theirs.
void OwnObjectStep(ImportContext& context, const std::function<void()>& step);
// A Boolean option of section "ImportXML" ("1"/"0", "true"/"false"; default off).
bool OwnOption(const QString& key);
// The root's "Version" as a number from 0 to 255; absent or anything else: 0.
quint8 OwnVersion(const platform::XmlNode& root);
// The document element the detection named; nothing when the document has none of that name.
platform::XmlNode OwnRoot(const platform::XmlDocument& dom, const ImportContext& context);

// Purpose, reason, date of the works, customers and (newest layout) the contract, each value
// its own step: a missing or unreadable value leaves the others to be read.
void ReadGeneralCadastralWorks(ImportContext& context, const platform::XmlNode& holder);
// One customer element appended to the project's customers (prefixed: the person's name parts
// under the supplementary namespace prefix).
void AddImportedClient(ImportContext& context, const platform::XmlNode& element, bool prefixed);
// The coordinate-system name from the first child of "CoordSystems", then the project's system
// rebuilt; nothing in the newest layout or without "CoordSystems".
void ReadCoordSystem(ImportContext& context, const platform::XmlNode& holder);
// holder/"InputData": source documents, geodetic basis, instruments.
void ReadInputData(ImportContext& context, const platform::XmlNode& holder);
// Each child of inputData/"Documents" appended to the project's source documents, sheets "0".
void ReadInputDocuments(ImportContext& context, const platform::XmlNode& inputData);
// Each child of inputData/"GeodesicBases" appended to the project's geodetic points; in the
// newest layout the first "AsOfDate" met sets the basis date while it is unset. An empty sign
// state stays empty; an unknown code stays the code.
void ReadGeodesicBases(ImportContext& context, const platform::XmlNode& inputData);
// Each child of inputData/"MeansSurvey" appended to the project's instruments; a "MeansSurvey"
// read (also an empty one) makes the project's own list the one used.
void ReadMeansSurvey(ImportContext& context, const platform::XmlNode& inputData);
// The files of a scheme element as rows joined by CR: the element's own "Name", or else one row
// per "AppliedFile" child. "" when none was taken over (files refused or missing).
QString ReadSchemeFiles(ImportContext& context, const platform::XmlNode& scheme);

// ---- Boundary plan and scheme of parcel layout (own_mp.cpp)

void ImportBoundaryPlan(const platform::XmlDocument& dom, ImportContext& context);
void ImportSchemaParcels(const platform::XmlDocument& dom, ImportContext& context);

// ---- Technical plan (own_tp.cpp)

void ImportTechnicalPlan(const platform::XmlDocument& dom, ImportContext& context);

// ---- Map-plan, inspection act, zone description (own_small.cpp)

void ImportMapPlan(const platform::XmlDocument& dom, ImportContext& context);
void ImportInspectionAct(const platform::XmlDocument& dom, ImportContext& context);
void ImportKVZone(const platform::XmlDocument& dom, ImportContext& context);

}  // namespace tavXML
