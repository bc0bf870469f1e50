// Adding contours to the derived collections once, and in designation order in complex works.

#include "model/polygon/polygon_insert.h"

#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"

namespace Servis {

void InsertPolygonSorted(PolygonList& collection, const std::shared_ptr<tavPolygon>& item) {
    if (!IsKKR()) {
        collection.Add(item);
        return;
    }
    const QString T = item->OboznT(true, false, false);
    const QString key = collection.Exists(item->Name) ? QString() : item->Name;
    for (qsizetype i = 1; i <= collection.Count(); ++i) {
        // QString's comparison is by UTF-16 code units, case-sensitive: the ordinal order.
        if (collection.Item(i)->Name > T) {
            collection.AddBefore(item, i, key);
            return;
        }
    }
    collection.Add(item, key);
}

bool AddPolygonIfNew(PolygonList& collection, const std::shared_ptr<tavPolygon>& item, bool sorted) {
    if (!item) return false;
    try {
        if (item->Name.isEmpty()) {
            // no key to find it by: the same object is not added twice
            for (const auto& p : collection)
                if (p == item) return false;
        } else if (!sorted) {
            // appended under its name unless the name is a key already: one look-up for both
            return collection.TryAdd(item, item->Name);
        } else if (GetItemByKey(collection, item->Name)) {
            return false;
        }
        if (sorted)
            InsertPolygonSorted(collection, item);
        else
            collection.Add(item, item->Name);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace Servis
