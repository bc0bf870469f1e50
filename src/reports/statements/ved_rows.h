#pragma once
// The rows of one contour's coordinate statement, computed without a sheet: what the area
// statement writes into its workbook, and what the parcel drawing's tables show.
//
// What a caller may rely on:
// - Written from start row p, a contour of n points takes rows p + 2 to p + 2n + 2: point i on
//   p + 2i (name, X2, Y2), side i on p + 2i + 1 (angle text, length; the last side closes back to
//   point 1), point 1 again on p + 2n + 2. Each inner contour follows, all of them in collection
//   order: an empty separator row merged over the five columns, then its rows the same way.
// - A contour without points takes no rows (its separator is still counted).
// - Nothing of the contour is changed.

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class tavPolygon;

namespace VedExcel {

struct VedRowsTable {
    // rows[k] is sheet row p + 2 + k; columns A to E, a null value where the row leaves the cell
    // empty: the name (text), the angle (text), the length, X2 and Y2 (numbers).
    std::vector<std::array<QVariant, 5>> rows;
    // The separator rows, as offsets from p (sheet row p + offset), merged A to E.
    std::vector<int> separators;
    // The last row as an offset from p (sheet row p + last): 0 when nothing was written.
    int last = 0;
};

// minutes: angles as degrees and minutes with one decimal of the minutes, else degrees, minutes
// and whole seconds.
VedRowsTable VedRows(const tavPolygon& contour, bool minutes);

}  // namespace VedExcel
