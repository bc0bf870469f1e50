#pragma once
// The contour menu's rules without a window: the kind an item assigns, the assignment of a kind to
// one contour with its point-count refusal and its renaming, the texts of the refusals, the
// candidates a ceasing or removed contour may be bound to, the default designation of a
// multi-contour object, and the adding of pasted contours to the project.

#include <QString>
#include <QStringList>

#include "model/polygon/polygon.h"

namespace Servis {

// The kind an item of a kind menu assigns: its index, or above 1000 the index divided by 100
// (3400 gives 34).
qint32 KindOfMenuIndex(qint32 index);

// The point check of a kind: areal below 70 (three points), line 70 to 89 (two), point from 90.
enum class KindClass { Areal, Line, Point };
KindClass KindClassOf(qint32 kind);

// The first part of giving kind k to a contour. An areal kind drops a closing point that repeats
// the first one and needs three points; a formed parcel (5) of a multi-contour or formed parcel
// code gets the code 1. A line kind needs two points; a point kind none. Answers false when the
// contour has too few points: its kind is then kept.
bool AssignKind(tavPolygon& c, qint32 k);

// The second part, after the binding: when kindBefore and the contour's kind now are not in one
// name group, the contour is named anew as a contour entering the project (PrepareNewPolygon with
// the designation and the shared counter j among the project's contours) and its entry of
// collPolygons is put under the new name at the same place. Answers whether it was named anew.
bool RenameAfterKindChange(tavPolygon& c, qint32 kindBefore, const QString& designation, qint32& j);

// The refusal of one contour: message and title.
QString KindRefusalText(const QString& name, qint32 k);
QString KindRefusalTitle(qint32 k);
// The refusal of several contours of one run: one message; its title is kKindRefusalsTitle.
QString KindRefusalsText(const QStringList& names, qint32 k);
inline const char* const kKindRefusalsTitle = "Недостаточное количество точек в контуре";

// The choice list that binds a contour given kind k (one of count selected contours) in a project
// of the type: 28 for a ceasing parcel, 41 for a ceasing part in a boundary plan or a removed line
// in a map-plan; 0 when no binding is offered.
quint8 BindingListKind(qint32 k, qsizetype count, quint8 projectType);
// The texts the binding offers, each once in the order found: for 15 the refined parcels (0, 2)
// by designation and name, for 63 and 83 the existing parts (35, 45, 47) or lines (80) by their
// designations; with the names of their inner contours.
QStringList BindingCandidates(qint32 k, const PolygonList& polygons);

// The designation "Добавить..." of the multi-contour kind k offers for the selected contours: the
// designation of the first one already of kind k, else the name of the first one of kind k - 2,
// else a free name of kind k - 2 among the project's contours.
QString DefaultMKDesignation(qint32 k, const PolygonList& selected);

// Appends pasted contours to the project's contours: one whose name the project already holds is
// named anew as a contour entering the project (which may change its kind by its points). Answers
// how many were added.
qsizetype AppendPastedPolygons(const PolygonList& pasted);

}  // namespace Servis
