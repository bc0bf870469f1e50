#pragma once
// How one group of contours looks on a drawing sheet: the fill of area contours with its colour
// and opacity, the heights of the point labels and of the contour designations, and their
// backgrounds. A print settings record owns two: the main contours' and the others'.
//
// The style text is the nine fields joined by "|": the fill flag, the fill colour, its opacity
// (0 transparent .. 255), the two font heights (points), the point labels' background flag and
// colour, the designations' background flag and colour; flags as 1 or 0, the rest decimal.
// Colours are RGB with red in the low byte.

#include <QString>
#include <QtGlobal>

class tavPrintStyle {
public:
    tavPrintStyle() { SetDefaults(); }

    bool IsKontursFill = false;
    qint32 ColorFill = 0;
    quint8 TransparencyFill = 0;
    quint8 FontHeightTochki = 0;
    quint8 FontHeightObozn = 0;
    bool IsFontFillTochki = false;
    qint32 ColorFontFillTochki = 0;
    bool IsFontFillObozn = false;
    qint32 ColorFontFillObozn = 0;

    // Reads a style text; never raises. An empty text sets the defaults (the flags stay); a field
    // that is missing or does not convert keeps its value.
    void Import(const QString& text);
    QString Save() const;
    qint16 CheckKontursFill() const { return IsKontursFill ? 1 : 0; }
    qint16 CheckFontFillTochki() const { return IsFontFillTochki ? 1 : 0; }
    qint16 CheckFontFillObozn() const { return IsFontFillObozn ? 1 : 0; }

    bool operator==(const tavPrintStyle&) const = default;

private:
    // White fills and backgrounds, opaque, both heights the main window's font size.
    void SetDefaults();
};
