#pragma once
// Projects of every kind of registry document with all the data an engineer enters for it, built
// in code into the program state: each is written whole by its root and validates. The table test
// of the documents takes one piece of their data away at a time.
//
// image(name) makes an attached file of that name and answers its path. Each builder starts from
// a fresh program state (Servis::ResetState) and loads the dictionaries; VEMORA_HOME must be a
// RegistryXsdHome.

#include <QString>
#include <functional>
#include <memory>

#include "model/records/client.h"
#include "model/buildings/flat.h"

class tavPolygon;

namespace registry_testing {

using ImageMaker = std::function<QString(const QString& name)>;

// Boundary plans (schema 08): a division of 50:01:0010101:10 into ЗУ1 and ЗУ2 (kind of works 1),
// the refinement of 50:01:0010101:10 (8) and the formation of the part чзу1 on it (7).
void BoundaryPlanDivision(const ImageMaker& image);
void BoundaryPlanRefinement(const ImageMaker& image);
void BoundaryPlanParts(const ImageMaker& image);
// The scheme of parcel layout of ЗУ1 (the export dialog in its scheme mode).
void SchemeOfParcelLayout(const ImageMaker& image);
// Technical plans (schema 06), each of a new object: the building "А"; the single real-estate
// complex of the building "А"; the premises of the building 50:12:0101010:10.
void TechnicalPlanBuilding(const ImageMaker& image);
void TechnicalPlanComplex(const ImageMaker& image);
void TechnicalPlanPremises(const ImageMaker& image);
// The formation of the part "Часть" (чп1, its main characteristic an area of 8) of the
// construction 50:12:0101010:11 "А" (kind of works 2).
void TechnicalPlanConstructionPart(const ImageMaker& image);
// Map-plans, each of the formed contour "Зона": a special-use zone (ZoneToGKN 05 with its
// MapPlan), a settlement boundary (BoundToGKN with its MapPlan) and an economic zone (ZoneToGKN 05
// with its TerritoryToGKN).
void MapPlanSpecialZone(const ImageMaker& image);
// The special-use zone's MapPlan alone (the setting "MapPlan отдельно").
void MapPlanAlone(const ImageMaker& image);
void MapPlanSettlementBoundary(const ImageMaker& image);
// The boundary between the subjects 77 and 50, agreed with the region's administration
// (BoundToGKN with its MapPlan).
void MapPlanSubjectsBoundary(const ImageMaker& image);
void MapPlanEconomicZone(const ImageMaker& image);

// The parcel 50:01:0010101:15 of a plan of territory (kind 20) beside the first parcel of the
// project that goes into the document, and the neighbours table of every such parcel filled by
// the automatic search as the neighbours editor's «A» does: the neighbour it creates has a number
// and nothing else.
void NeighboursFromPlanOfTerritory();

// The project's contour of that name; null when there is none.
std::shared_ptr<tavPolygon> ProjectContour(const QString& name);
// The agreement of a boundary between subjects with the region's administration, and the
// registration of the information about it.
void SubjectsAgreement();

// ---- Pieces of these projects that the registry's other tests build theirs from.
// The engineer of slot 0 with every particular of his card; kind 0 a cadastral engineer, 1 a legal
// entity, 2 an authority, 3 an entrepreneur.
void EngineerCard(quint8 kind = 0, const QString& position = QString(), const QString& organisation = QString());
// A building contour of the kind for a technical plan, a 10 by 12 rectangle at (100 + shift, 100),
// its points numbered from first, with what a new building carries (method, formula, block
// 50:12:0101010, purpose, walls, year, floors, area, a floor with its plan, the drawing and the
// scheme of geodetic constructions); appended to the project.
std::shared_ptr<tavPolygon> TechnicalPlanObject(qint32 kind, const QString& name, double shift, int first,
                                                const ImageMaker& image);
// The formed contour "Зона" of a map-plan of the kind, a 200 by 300 m rectangle, with what a
// special-use zone carries; appended to the project.
std::shared_ptr<tavPolygon> MapPlanContour(qint32 kind = 5);
// The declarant of a map-plan: an organisation (type 1) or an authority (type 2) with its
// representative.
tavClient MapPlanDeclarant(quint8 type);
// A new premises of 12.5 square metres on floor 1 (with its plan) of the building
// 50:12:0101010:10 in block 50:12:0101010, with its address.
tavFlat PremisesRecord(const ImageMaker& image);
// The approval of a scheme of parcel layout with its image; its record line.
QString SchemeApproval(const ImageMaker& image);

}  // namespace registry_testing
