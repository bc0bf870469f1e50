#pragma once
// One basemap source of the settings: a tile server (an address template with {S}, {Z}, {X},
// {Y}) or a folder of georeferenced rasters. Stored as a WMSsetting element of section
// WMSsettings of Setting.xml, one attribute per field.

#include <QString>
#include <QtGlobal>

#include "platform/xml.h"

class tavWMSsetting {
public:
    QString Name;
    QString Connection;        // address template of the tiles
    QString Ellipsoid;         // as stored
    QString TileExt;           // file extension of the tiles
    quint8 TypeConnection = 0; // 0 tile server, 1 raster folder
    QString FileRaster;        // the raster folder
    bool TransparentRaster = false;
    bool CutRaster = false;
    QString ZoomMax;           // as stored

    // Fills the fields from the attributes of a WMSsetting element in order; a missing
    // attribute keeps its field. A value that does not convert raises 13 (or 6) with the
    // fields before it read.
    void Import(const platform::XmlNode& element);
    // A new WMSsetting element of a document of its own with every field.
    platform::XmlNode Save() const;

    bool IsRaster() const { return TypeConnection == 1; }
    // A raster source without a folder, or a tile source without an address template.
    bool IsEmpty() const;
    // The source's list text: its name and what it connects to.
    QString NameToList() const;

    // The source offered when the settings hold none: OpenStreetMap's tiles.
    static tavWMSsetting DefaultSource();
};
