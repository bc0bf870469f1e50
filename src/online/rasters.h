#pragma once
// The georeferenced rasters of a raster basemap source: the MapInfo raster tables (*.tab) of a
// folder, each naming its image and three or more control points "(x, y) (px, py) Label", and
// the coordinate system of the points: CoordSys NonEarth (metres of the project's plane, x east,
// y north), Earth Projection 1 (longitude and latitude of WGS-84) or Earth Projection 10 (Web
// Mercator metres), the latter two through the converter's active transformation. Each image is
// placed by the least-squares affine fit of its points and drawn under that transformation.
//
// A table that cannot be placed (fewer than three points, points on one line, a missing image,
// another coordinate system) is skipped with a status text; the others are kept.

#include <QImage>
#include <QList>
#include <QString>

#include "geometry/affine_fit.h"
#include "geometry/xy.h"

class QPainter;

class tavRasters {
public:
    struct Raster {
        QString tabFile;
        QString imageFile;
        int width = 0;
        int height = 0;
        // Image pixel (px, py) -> plane: Y = a0 px + a1 py + a2, X = b0 px + b1 py + b2.
        Zadachi::AffineParams params;
        bool transparent = false;
        QImage image;  // read when first drawn
    };

    // Reads the tables of the folder (and its subfolders), replacing what was held. transparent
    // draws white as transparent; cut is kept and has no effect.
    void LoadDir(const QString& folder, bool withSubfolders, bool transparent, bool cut);
    // Draws every raster that falls into the area: the view (isCAD False) or the corners given
    // (upper-left, lower-right) stretched over the painter's device.
    void DrawRasters(QPainter& painter, bool isCAD, const Zadachi::XY& cornerUpLeft, const Zadachi::XY& cornerDownRight);

    const QList<Raster>& Items() const { return rasters_; }
    bool CutRaster() const { return blnCut; }
    static Zadachi::XY PixelToPlane(const Raster& raster, double px, double py);
    // Reads one table; nullopt with the reason when it cannot be placed.
    static std::optional<Raster> ReadTab(const QString& tabFile, QString& reason);

private:
    QList<Raster> rasters_;
    bool blnCut = false;
};
