#pragma once
// The number lists the contour editor fills from the project itself: the cadastral numbers of
// the registered contours that overlap the edited one (source parcels, the parcels and quarters
// under a building, the parcels of an economic zone), the stand-in contour of a whole
// multi-contour object, and the owners of a survey-project parcel taken from the neighbours.
// The grids are handled as their texts: rows by CR, cells by TAB.

#include <QString>
#include <QtGlobal>
#include <memory>

class tavPolygon;
class tavOKS;

namespace KonturFills {

// Whether a contour of this kind is registered and may lend its number: refined (0, 2),
// unified land use (3), changed (10, 12), ceasing (15), other or neighbour (20).
bool IsNumberSourceKind(qint32 kind);

// Appends the number as a row of the grid text unless a row equals it exactly (whole rows:
// "50:20:0010101:5 ч" is not 50:20:0010101:5); answers whether it appended.
bool AddNumberToGrid(const QString& number, QString& gridText);
// The number standing for one source contour (its unified land use's number for an entry, its
// number without the contour part, or the cadastral number of a building-related contour),
// appended to the grid; nothing when none of them is a parcel or object number.
void AddContourNumber(const tavPolygon& source, QString& gridText);
// Every contour of the project, in project order, other than the contour, of an existing kind,
// designated by a number of the mode (Servis::TestKN, blanks removed) and overlapping the
// contour: its number appended (AddContourNumber). Boxes are compared before the overlap test.
void AddNumbersOfOverlapping(tavPolygon& contour, QString& gridText, qint32 mode);
// The fill of one grid for the edited contour, by project type (map-plan, technical plan of a
// single real-estate complex through every block, other technical plans through the contour's
// own block, the other types).
void AutoFillNumbers(tavPolygon& contour, QString& gridText, qint32 mode, bool singleComplex);

// The contour itself, or for a multi-contour object a new contour (not in the project) named
// after the object whose members (VneshKonturs) are the project's contours of that object.
std::shared_ptr<tavPolygon> GetMKContour(const std::shared_ptr<tavPolygon>& contour);

// The owners grid filled from the neighbours: for each neighbour whose number equals a row of
// sourceRows (blanks ignored), the row "name TAB kind of right" is appended unless the grid
// holds it already. A grid text shorter than 3 characters counts as empty. False (and owners
// untouched) when the source rows and the neighbours together are fewer than two.
bool FillOwners(const QString& sourceRows, QString& owners);

}  // namespace KonturFills
