#pragma once
// Adding contours to the derived collections (the document collections, the object blocks): once
// by name, and in complex cadastral works in the order of their designations.

#include <memory>

#include "model/polygon/polygon.h"

namespace Servis {

// Outside complex works the contour is appended without a key. In complex works it goes before
// the first entry whose Name is greater than the contour's OboznT (character codes compared, so
// "10" goes before "2"), else to the end; an entry with the same text does not stop the scan. In
// complex works the contour is keyed by its Name whenever that key is still free, so that
// AddPolygonIfNew finds it again; a name already keyed is inserted without a key.
void InsertPolygonSorted(PolygonList& collection, const std::shared_ptr<tavPolygon>& item);

// Adds the contour unless an entry is keyed by its Name: sorted through InsertPolygonSorted,
// otherwise appended under the key of its Name. True when it was added. A contour without a name
// is added unless the collection holds that very object; any failure on the way adds nothing and
// answers false.
bool AddPolygonIfNew(PolygonList& collection, const std::shared_ptr<tavPolygon>& item, bool sorted);

}  // namespace Servis
