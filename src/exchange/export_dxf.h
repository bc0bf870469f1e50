#pragma once
// ASCII DXF of the project's contours for CAD programs: the plane drawing of every contour that
// goes into the document, with its designation and area as texts, or the three-dimensional
// model of one real-estate object, each vertex at its point's height. Coordinates stay in the
// project's plane system: the DXF x is the point's Y (easting), the DXF y its X (northing).
//
// What a caller may rely on:
// - Group codes are written padded as CAD programs of the platform write them (" 70 " keeps its
//   trailing space); every number with "." whatever the locale; lines end in CR LF; the file is in
//   Windows-1251 and its header names that code page, so Cyrillic layers and texts read back.
// - The whole file is built before it is saved (atomically): an error leaves the file as it was.
// - The vertices come from the points themselves, rounded by the coordinate rounding setting.

#include <QString>

class tavPolygon;

class tavExportDXF {
public:
    bool bln3D = false;

    // The file's text; raises when the 3D model has no object block to take.
    QString DxfText() const;
    void WriteDXF(const QString& path) const;

    // One TEXT entity, its lines broken by CR LF, without the final break.
    static QString DXF_Text(const QString& iLayer, double x, double y, double z, double height, const QString& iText);
    // The text with every "|" replaced by CR LF.
    static QString DXF_Lines(const QString& text);
    // The entities of one contour, each write ended by CR LF.
    static QString KoorDXF(const tavPolygon& contour, bool Is3D);
};
