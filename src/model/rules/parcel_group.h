#pragma once
// The parcel group of the contour editor's OK: the contours that receive a parcel's shared values
// (quarter, flags, category, owners ...) when one of its contours is written. For a multi-contour
// parcel that is every contour of a list with the same NameMK, otherwise the contour alone.
//
// One OK may write a thousand selected contours of a project of thousands: the list is indexed by
// NameMK once (ParcelGroupIndex), and every contour is written at most once per OK
// (ParcelGroupWriter keeps the written set, keyed by Name as AddPolygonIfNew keys it).

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "model/polygon/polygon.h"

namespace Servis {

class ParcelGroupIndex {
public:
    ParcelGroupIndex() = default;
    // Indexes the multi-contour contours of the list by NameMK, in list order.
    explicit ParcelGroupIndex(const PolygonList& contours);
    // The group of the contour: for a multi-contour contour every indexed contour with its
    // NameMK in list order (the contour itself first when the list does not hold it); otherwise
    // the contour alone.
    QList<std::shared_ptr<tavPolygon>> Members(const std::shared_ptr<tavPolygon>& contour) const;

private:
    QHash<QString, QList<std::shared_ptr<tavPolygon>>> byNameMK_;
};

class ParcelGroupWriter {
public:
    explicit ParcelGroupWriter(const PolygonList& contours) : index_(contours) {}
    // The members of the contour's group not yet written in this OK; they count as written from
    // now on.
    QList<std::shared_ptr<tavPolygon>> TakeUnwritten(const std::shared_ptr<tavPolygon>& contour);
    const ParcelGroupIndex& Index() const { return index_; }

private:
    ParcelGroupIndex index_;
    PolygonList written_;
};

// The owners of a survey-project parcel: the text goes to every member of the contour's group.
void WriteOwnersToGroup(const ParcelGroupIndex& index, const std::shared_ptr<tavPolygon>& contour, const QString& owners);

}  // namespace Servis
