#pragma once
// The source-point catalogue and the project dialog's grid of initial points: the automatic
// choice of the catalogue points nearest to the work area, and the rows sent to the catalogue.
// Both work on texts (rows by CR, cells by TAB) and change nothing themselves.

#include <QString>
#include <optional>

#include "model/polygon/polygon.h"

namespace Servis {

// The contours whose points measure a catalogue point's distance to the work area: in the
// document, measured, neither inner nor a scheme, not of kind 3, 15, 20, 63 or 68, and not
// determined analytically ("аналит" in the method, any case).
bool IsIshPunktyAutoContour(const tavPolygon& contour);

// The grid text after the automatic choice within the radius (metres), or none when the
// catalogue text (decoded, rows of ten cells) holds no named point.
//  - A catalogue point whose X and Y equal a named grid row's fills that row's empty cells
//    (type to the last state; the name never); it is never appended again.
//  - With fewer than three named rows, the other catalogue points are ranked by their distance
//    to the nearest point of the counted contours (1 000 000 m without any; equal distances keep
//    catalogue order) and taken from the nearest until three named rows stand in the grid or the
//    next one lies beyond the radius. A grid holding only its blank row is replaced.
// A coordinate that is not a number, in the grid or in the catalogue, raises 13 before anything
// is decided.
std::optional<QString> SelectIshPunktyAuto(const QString& gridText, const QString& catalogueText,
                                           const PolygonList& contours, double radius);

// The catalogue text with the grid's selected rows (eight cells each) appended, each completed
// by an empty note and no tick ("q"); a CR between the catalogue and the rows when the catalogue
// is not empty.
QString KatalogWithRows(const QString& catalogueText, const QString& rows);

}  // namespace Servis
