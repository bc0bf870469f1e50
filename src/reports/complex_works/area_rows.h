#pragma once
// The area row of a parcel's sheet, shared by the boundary plan's formed and specified parcels
// and the complex works' parcel sheets: the area with its tolerance, and for a single land use or
// a multi-contour parcel the area of each contour.

#include <QString>

#include "reports/office/workbook.h"

class tavPolygon;

namespace VedKKR {

// Writes at row r + offset, column column: "area±tolerance", then one line per contour
// "(label) area±tolerance" for up to 20 contours. Above 20 contours the cell holds the total
// alone and one row per contour follows (inserted below it, merged lastColumns' pair), r advanced
// by their number; A and first..second are merged down over them.
void AddAreaRows(office::Sheet* sheet, tavPolygon& parcel, int& r, int offset, int column, const QString& first,
                 const QString& second, const QString& third, const QString& fourth);

}  // namespace VedKKR
