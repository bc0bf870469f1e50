#pragma once
// Whether the project holds what a document needs, and the small counters over the parcels that
// the document writers choose their wordings and sections by. They read the open project, the
// parcel list of Servis::PolygonsSort and the document collections, and change nothing (except
// that an inspection act's number in strVidRabot is left without blanks).

#include <QString>
#include <QtGlobal>

class tavPolygon;

namespace Servis {

// True when the document cannot be made; with showMessage the reason is shown as an error box.
// requireParcels: a boundary plan or survey project needs a parcel switched on for documents;
// xml: the document is a registry XML document.
bool NoDataForDoc(bool requireParcels, bool showMessage, bool xml);

// Over collPolygonsUch: the position of the first parcel in the document (0 none), the number of
// parcels in the document, and the number of parcels of a kind.
qsizetype FirstUchToDoc();
qsizetype CountUchToDoc();
qsizetype CountByTipPod(qint32 kind);
// Changed parcels (kinds 10 and 12); with toDocOnly only those switched on for documents.
qsizetype CountIzmenUch(bool toDocOnly);
// Whether the document has no part (0), one part (1) or several (2): the documented parts, other
// than removed ones (kind 63), of the first parcel in the document (not ceasing) that has any.
qsizetype CountChastiToDoc();
// Over collPolygonsDoc: specified parcels that are no entries of a unified land use, and formed
// parcels.
qsizetype CountUtochnUch();
qsizetype CountObrUch();
// Over collPolygonsDoc and each one's protocol parts in order: a part lies on no parcel (no Parent).
bool HasChastiProtocolWithoutParent();
// The contour is an entry of a unified land use (tavPolygon::IsEntryEZ) listed by its designation
// in EZins of a unified land use of collPolygonsDoc as the last CollectDocContours left it.
bool IsInsertInEZ(const tavPolygon& contour);

// Whether the name is one of the project's initial geodetic points.
bool IsIshPunktName(const QString& name);

}  // namespace Servis
