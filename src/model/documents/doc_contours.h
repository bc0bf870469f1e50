#pragma once
// The document contour collections: the parcels switched on for documents, sorted into roles.
// Every operation that produces a document for parcels runs Servis::PolygonsSort and then
// VedMP::CollectDocContours, and reads the collections of the open project afterwards:
//
//   collPolygonsDoc           every parcel of the document: ordinary parcels, one wrapper per
//                             multi-contour parcel, unified land uses reached through their entries
//                             (complex works: in the order of the designations)
//   collPolygonsObr           formed parcels
//   collPolygonsUtochn        specified parcels and unified land uses
//   collPolygonsUtochnApprox  complex works: specified parcels refined with approximate boundaries
//   collPolygonsIzmen         changed parcels
//   collPolygonsUtr           ceasing and removed contours switched on for documents, keyed by Name
//   blnObrSmeg                a formed parcel has a neighbours table of more than 4 characters
//
// A wrapper is a contour made for one run and never added to the project: Name is the
// multi-contour designation, TipPod the contours' kind, VneshKonturs the contours in project
// order, Chasti and ChastiProtocol the parts gathered from them, and the land, forest and zone
// attributes of its first contour. A caller that keeps a wrapper past the next run keeps a stale
// object.
//
// A multi-contour part group is headed by the first part met: the head's VneshKonturs lists the
// head itself (an entry that does not own it) and the later members, whose ParentMK is the head.
//
// A run also rewrites working links of the project's contours that are never saved: the
// VneshKonturs of parcels and parts, NotIzmerTemp, the entries' EZparentTemp, the parts'
// ParentMK, and the VneshKonturs and Chasti of unified land uses.

#include <QHash>
#include <QList>
#include <memory>

#include "model/polygon/polygon.h"

namespace VedMP {

// Rebuilds the document collections from project().collPolygonsUch and collPolygonsEZ.
// keepOuter keeps the VneshKonturs of parcels and parts as the sorting left them (the registry
// writers need them); withoutRights selects, in complex works, the parcels whose IsKKR_NO is set
// (the statement of objects without rights) instead of the others.
void CollectDocContours(bool keepOuter = false, bool withoutRights = false);

// The multi-contour wrappers, or the heads of the multi-contour part groups, made so far in one
// run: in the order made, and found by kind and multi-contour designation (exact text).
class DocGroups {
public:
    void Add(const std::shared_ptr<tavPolygon>& item, const QString& nameMK);
    const QList<std::shared_ptr<tavPolygon>>& Of(qint32 kind, const QString& nameMK) const;
    const PolygonList& items() const { return items_; }

private:
    PolygonList items_;
    QHash<QString, QList<std::shared_ptr<tavPolygon>>> byKey_;
};

// The two steps of a run, for one parcel and for the parts of one parcel.
void AddDocParcel(const std::shared_ptr<tavPolygon>& P, DocGroups& wrappers, DocGroups& partHeads, bool keepOuter);
void AddDocParts(tavPolygon& owner, const std::shared_ptr<PolygonList>& parts, DocGroups& partHeads, bool addToOwner,
                 bool keepOuter);

}  // namespace VedMP
