#pragma once
// The print settings of one drawing kind of one project type: scale, basemap and its opacity,
// which labels are drawn, the styles of the main and the other contours, printer, paper,
// quality, orientation, the four margins and a sheet centre the user chose. Keyed by project
// type, "_" and drawing kind (0_2): drawing-kind codes repeat across project types.
//
// The record line is 24 fields joined by TAB (see Save); numbers with the decimal comma, read
// with either separator. A field that is missing or does not convert keeps its value; an empty
// line resets the record to its defaults. The user's default of a kind is stored in Setting.xml,
// section "Print", attribute "Setting" + Key.

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

#include "model/print/print_style.h"

class tavTochka;

class tavPrintSetting {
public:
    tavPrintSetting() { SetDefaults(); }
    tavPrintSetting(const tavPrintSetting& other);
    tavPrintSetting& operator=(const tavPrintSetting& other);

    quint8 ProjectType = 0;
    // The drawing kind; 255 the print of the map window.
    quint8 Index = 0;
    // The sheet centre the user chose (world X north, Y east), used when IsMove.
    double dblXcenter = 0;
    double dblYcenter = 0;
    bool IsMove = false;
    // Scale denominator.
    qint32 Mashtab = 0;
    // Position of the basemap in the print form's list; 0 none.
    qint16 Tiles = 0;
    // Basemap opacity, 0 transparent .. 255.
    quint8 Transparency = 0;
    bool IsPKK = false;
    bool IsToGray = false;
    bool IsDrawCircle = false;
    bool IsTochkiName = false;
    bool IsTochkiAuto = false;
    bool IsObozn = false;
    std::shared_ptr<tavPrintStyle> StyleMain;
    std::shared_ptr<tavPrintStyle> StyleEtc;
    QString Printer;
    // Paper code (9 A4), quality (-3 medium, above 0 dots per inch), 1 portrait, 2 landscape.
    qint16 Format = 0;
    qint16 PrintQuality = 0;
    qint16 Orientation = 0;

    void Import(const QString& text);
    QString Save() const;
    // Becomes the stored default of the drawing kind for the open project's type (its centre not
    // taken: IsMove False).
    void LoadDefault(quint8 IndexDefault);
    // Stores the record as that default.
    void SaveDefault() const;
    QString Key() const;
    // Margins 0..3 (top, left, bottom, right) in millimetres; another index raises 9.
    double Margin(quint8 index) const;
    void SetMargin(quint8 index, double value);
    qint16 CheckPKK() const { return IsPKK ? 1 : 0; }
    qint16 CheckToGray() const { return IsToGray ? 1 : 0; }
    qint16 CheckDrawCircle() const { return IsDrawCircle ? 1 : 0; }
    qint16 CheckTochkiName() const { return IsTochkiName ? 1 : 0; }
    qint16 CheckTochkiAuto() const { return IsTochkiAuto ? 1 : 0; }
    qint16 CheckObozn() const { return IsObozn ? 1 : 0; }
    // A new point at the chosen centre on every read; setting it marks the centre chosen.
    std::shared_ptr<tavTochka> Center() const;
    void SetCenter(const tavTochka& point);

private:
    // Scale by the kind (255: the map view's; others the configured drawing scale or 500),
    // opacity 204, the four label flags on, new styles, A4 at medium quality, portrait, margins 10.
    void SetDefaults();

    std::array<double, 4> margins_{};
};
