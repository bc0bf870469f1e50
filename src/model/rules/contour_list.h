#pragma once
// The rules of the main window's contour list and processing panel that need no window: what the
// contour data frame shows for a selection, whether the contour properties editor may open for
// it, the key of a contour's kind picture, the checks of a rename, the kind a contour handed over
// from the active contour gets, and the coordinates a zone replacement copies.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"

class tavPolygon;

namespace Servis {

// The key of the contour's kind picture: "pic_" + kind + "_" + in the document (1/0) + "_" +
// shown on the map (1/0).
QString KonturPictureKey(const tavPolygon& contour);

// Whether the contour properties editor ("Контур") may open for a selection of n contours of
// which this is one; complex-works projects allow every selection.
bool KonturEditorAllows(const tavPolygon& contour, qsizetype n);

// What the contour data frame shows for the selected contours (in ascending row order).
struct KonturFrameState {
    qsizetype count = 0;
    QString name;          // the last selected contour's name
    QString label;         // designation and kind, or "*разные*" and the count
    int chkDoc = 0;        // 0 none, 1 all, 2 mixed
    int chkVisible = 0;
    bool editor = false;   // "Контур" enabled
    bool sosedi = false;   // "Смежники" enabled
};
// Nothing selected gives count 0 and changes nothing in the frame.
KonturFrameState KonturFrameOf(const QList<std::shared_ptr<tavPolygon>>& selected);

// The checks of a rename of the contour at 1-based position `at` of the collection to `text`
// (trimmed here): Ok, or why not.
enum class RenameCheck { Ok, SameName, Empty, InUse, NotMultiContour };
RenameCheck CheckKonturRename(const OrderedCollection<std::shared_ptr<tavPolygon>>& contours, qsizetype at,
                              QString& text);

// Moves the item at 1-based position `from` to position `to`, keeping its key.
template <class T>
void MoveCollectionItem(OrderedCollection<T>& coll, qsizetype from, qsizetype to) {
    if (from == to) return;
    T item = coll.Item(from);
    const QString key = coll.Key(from);
    coll.Remove(from);
    if (to > coll.Count()) coll.Add(std::move(item), key);
    else coll.AddBefore(std::move(item), to, key);
}

// The kind of a contour handed over from the active contour before it is named: a parcel kind
// (SetTipPodNewUch) when the project has no parcel in the document and is no technical plan, or
// is a survey project or a map-plan; otherwise 50 in a boundary plan and 40 in the others.
// parcelsInDocument is the project's count of parcels going into the documents.
void SetHandOverKind(tavPolygon& contour, qint32 parcelsInDocument);

// Zone replacement: the first min(count) points of target take the source points' X and Y, as
// their own X and Y when zone is the project's zone, else as their coordinates in that zone.
void CopyPointsToZone(const tavPolygon& source, tavPolygon& target, quint8 zone, quint8 projectZone);

}  // namespace Servis
