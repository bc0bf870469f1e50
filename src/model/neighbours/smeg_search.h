#pragma once
// The automatic search of neighbours: walks along a parcel's boundary (and the boundaries of its
// inner contours that go into the document), finds every stretch that lies on the boundary of a
// registered parcel of the project, and names it in the parcel's neighbours table: first point,
// last point and the neighbour. A cadastral number that no neighbour of the working list carries
// gets a new neighbour "-" with that number and the adjacent parcel's address.
//
// The search works on texts and copies only: it returns the new table text and the neighbours to
// append, and leaves every contour and point as it was (the contours found at each point are kept
// in the search itself, not in the points' neighbour lists).

#include <QString>
#include <memory>

#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"

namespace SmegSearch {

// Whether a contour can be a neighbour: a parcel of kind 0, 2, 3, 10, 12 or 20 whose full
// designation is a parcel's cadastral number, or an inner contour of such a parcel.
bool IsSmegSource(const tavPolygon& contour);

struct Result {
    // The neighbours table after the search (rows by CR, cells by TAB).
    QString table;
    // The neighbours created by the search, in order; the caller appends them to its list.
    SmegnikList added;
};

// Searches the contour against the candidates (the project's contours, in project order), given
// the table's text and the working neighbour list (which the search reads, never changes).
Result AutoFindSmeg(const tavPolygon& contour, const PolygonList& candidates, const QString& table,
                    const SmegnikList& neighbours);

}  // namespace SmegSearch
