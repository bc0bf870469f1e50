#pragma once
// Questions about the open project asked the same way everywhere: the kind of document the job
// produces, the kind of works, the object of a technical plan or a map-plan, the registry schema
// version chosen, and the groups of contour kind codes. They read the project attributes
// (Servis::project()), the schema-version settings (Servis::settings()) and the export dialog's
// status (Servis::startup().bytStatusXML) at the moment of the call and change nothing.

#include <QString>
#include <QtGlobal>

namespace Servis {

struct Project;

// Contour kind codes.
bool IsTipPodArea(qint32 kind);    // below 70, the kind taken as an unsigned byte
bool IsTipPodLine(qint32 kind);    // 70 to 89
bool IsTipPodPoints(qint32 kind);  // 90 and above
// Both kinds in {0, 3, 10, 15, 20}, both in {40, 50} or both in {35, 45, 63}.
bool IsSameTipPodGroup(qint32 kind1, qint32 kind2);

// Project type.
bool IsMP();
bool IsTP();
bool IsPM();
bool IsKP();
bool IsKKR();
bool IsMPorKKR();

// Kind of works and object.
bool IsMPChasti();
bool IsTPPostanovka();
bool IsTPChasti();
bool IsAktObsled();
bool IsChastiOnly();
bool IsExistingObject();
bool IsNewObject();
bool IsNewObject(const Project& p);  // the same for a project not yet in place
bool IsTPONS();
bool IsTPPomeshenie();
bool IsTPENK();
bool IsTPMM();
bool IsTPPomeshenieOrMM();
bool IsConditionalLinearPart();

// Map-plan: the first seven answer from their attribute alone, the others need a map-plan project.
bool IsKPNotObr();
bool IsKPChasti();
bool IsKPLikvid();
bool IsKPZone();
bool IsKPZoneOrNP();
bool IsKPEconomicZone();
bool IsOpisanieGranic();
bool IsKPVersion2();
bool IsKPZoneVersion2();
bool IsKPZoneV2Doc();
bool IsOpisanieZone();
bool IsOpisanieTerrZoneOrNP();
// "ZoneToGKN" for zones, "BoundToGKN" for boundaries.
QString ZoneOrBoundTag();

// Schema and document.
bool IsPlanDocument();
bool IsShemaKPTNewSchema();
bool IsNewSchema();
bool IsSchemaAbove3();
bool IsMPSchemaAbove3();
bool IsMPSchemaAbove4();
bool IsTPNewSchema();

// The two-digit schema version texts of the boundary plan (bytVersionSchema 0..6) and the
// technical plan (bytVersionSchemaTP 0..2); a setting outside the table raises 9.
QString GetVersionSchema();
QString GetVersionSchemaTP();
// The same for a given setting value; the empty text outside the table.
QString VersionSchemaText(quint8 value);
QString VersionSchemaTPText(quint8 value);

}  // namespace Servis
