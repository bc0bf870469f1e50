#pragma once
// Small questions every document writer asks of the project: which contours go into this
// document, which is the first formed, specified or ceasing one, which map-plan contours the
// purpose concerns, whether a changed parcel is present. The selectors read what
// Servis::PolygonsSort and VedMP::CollectDocContours left and never rebuild it, except
// GetDocPolygons.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "model/polygon/polygon.h"

namespace Servis {

// The map-plan's contours, in project order, keyed by Name (two of one name raise 457). For a
// purpose other than formation: the parcels of the document that are not being formed (unless
// skipUnformed), and for a liquidation the ceasing and removed contours switched on for documents;
// for formation: the parcels of the document being formed (unless skipFormed).
PolygonList GetKPContours(bool skipUnformed, bool skipFormed);
// The existing lines (kind 80) switched on for documents, keyed by Name.
PolygonList GetLinearContours();
// The first of GetLinearContours when the map-plan's purpose concerns parts, else the first of
// GetKPContours(false, false); null when there is none.
std::shared_ptr<tavPolygon> GetFirstKPContour();

// The 1-based position in collPolygonsUch of the first changed parcel (kind 10 or 12) switched on
// for documents; 0 when none. Installed as the test of Servis::HasIzmenUch by the main window.
qsizetype FindIzmenUch();

// The first item of a document collection as the last run of CollectDocContours left it; null
// when it is empty.
std::shared_ptr<tavPolygon> FirstDocPolygon();
std::shared_ptr<tavPolygon> FirstObrPolygon();
std::shared_ptr<tavPolygon> FirstUtochnPolygon();
std::shared_ptr<tavPolygon> FirstUtrPolygon();
// The first part switched on for documents of the first document parcel that has one.
std::shared_ptr<tavPolygon> FirstDocChast();

// The first contour of the first object block (Servis::BuildOKSColl's last build) that is being
// formed, or with formed false that is not; null when none or before any build.
std::shared_ptr<tavPolygon> FirstOKSPolygon(bool formed);

// The contour's designation (tavPolygon::Obozn with the options); empty for no contour.
QString OboznOrEmpty(const tavPolygon* contour, bool blnText = false, bool blnMKmain = true, bool blnKPT = false,
                     bool blnAddEZ = false);
// Whether a designation marks an existing object: the flag is set and the trimmed designation is
// filled and does not begin with "ч" (the parts). The caller's text is left trimmed.
bool IsExistByObozn2(bool manual, QString& designation);

// The contours that go into the document. Outside technical plans the document collections are
// rebuilt and collPolygonsDoc itself is the answer. In technical plans and complex works the
// object blocks are rebuilt and their outer contours appended: in a technical plan to a new
// collection, in complex works to collPolygonsDoc itself.
std::shared_ptr<PolygonList> GetDocPolygons();

// The kind of right of the first neighbour whose cadastral number is kn (blanks around aside);
// empty when there is none.
QString SmegnikVidPravaByKN(const QString& kn);

}  // namespace Servis
