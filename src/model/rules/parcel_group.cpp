// The parcel group of the contour editor's OK (see parcel_group.h).

#include "model/rules/parcel_group.h"

#include "model/polygon/polygon_insert.h"

namespace Servis {

ParcelGroupIndex::ParcelGroupIndex(const PolygonList& contours) {
    for (const auto& c : contours)
        if (c && c->IsMK()) byNameMK_[c->NameMK()].append(c);
}

QList<std::shared_ptr<tavPolygon>> ParcelGroupIndex::Members(const std::shared_ptr<tavPolygon>& contour) const {
    if (!contour) return {};
    if (!contour->IsMK()) return {contour};
    QList<std::shared_ptr<tavPolygon>> members = byNameMK_.value(contour->NameMK());
    // A contour missing from the list still receives its own values.
    if (!members.contains(contour)) members.prepend(contour);
    return members;
}

QList<std::shared_ptr<tavPolygon>> ParcelGroupWriter::TakeUnwritten(const std::shared_ptr<tavPolygon>& contour) {
    QList<std::shared_ptr<tavPolygon>> out;
    for (const auto& m : index_.Members(contour))
        if (AddPolygonIfNew(written_, m, false)) out.append(m);
    return out;
}

void WriteOwnersToGroup(const ParcelGroupIndex& index, const std::shared_ptr<tavPolygon>& contour, const QString& owners) {
    for (const auto& m : index.Members(contour)) m->Sobstvenniki = owners;
}

}  // namespace Servis
