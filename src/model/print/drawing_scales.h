#pragma once
// The scale of the CAD drawing being made, by project type and drawing kind, the texts that a
// drawing template's placeholder tags receive, and the scale indices of older project files.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"

class tavPolygon;
using PolygonList = OrderedCollection<std::shared_ptr<tavPolygon>>;

namespace Servis {

// Scale denominators of the older index form: the first list (index 0 to 11: 1:50000 to 1:10),
// and the second list (0 to 7: 1:100000 to 1:500), which the three others share. An index
// outside its list raises 5.
qint32 MashtabFromIndex(quint8 index);
qint32 MashtabFromIndex2(quint8 index);
qint32 MashtabFromIndex3(quint8 index);
qint32 MashtabFromIndex4(quint8 index);

// The scale factor (denominator / 1000) of the drawing kind in the open project's type: 1 for a
// technical plan's floor plan (kind 4), 0 in a project type without drawings. With blnVynoska
// the factor is snapped up to the fine steps (at most 75000). A kind without a drawing in the
// project type raises 5.
double GetMashtabCAD(quint8 drawingKind);

// The texts of a drawing template's placeholder tags, in this order: KN_UCH (parcel), KN_CH
// (part; complex works: KN_OKS, the object), N_T (first point), O_T (a point of a ceasing
// parcel), KN_OLD_UCH (ceasing parcel), C_T (a point where a building crosses other cadastral
// numbers). A text is set only while it is empty, except the part, which ends as the last
// documented part of a parcel; a text nothing supplies stays empty. Reads the object blocks, the
// document collections and the parcel list as they were last built. With `drawn` (a drawing's
// contours), the part is one the drawing draws: a part of a parcel it leaves out (a neighbour's,
// from a plan of territory) names no part on its sheets.
void GetChertegPlaceholders(QString& knUch, QString& knCh, QString& nT, QString& oT, QString& knOldUch, QString& cT,
                            const PolygonList* drawn = nullptr);

}  // namespace Servis
