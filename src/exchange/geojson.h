#pragma once
// GeoJSON exchange with GIS programs. The writer puts every outer contour of the project that
// goes into the document as one Feature of a FeatureCollection in spherical Web Mercator metres
// (EPSG 3857): areal contours as polygons with their holes, lines as line strings, one-point
// contours as points, circles as polygons. The file is one line of UTF-8 with a byte-order mark.
//
// What a caller may rely on:
// - WriteGeoJson builds the whole text before it saves it (atomically); an error leaves the file
//   as it was. Contours that give no geometry (no points, an areal contour of fewer than three
//   points, a point set) are left out.
// - Import never raises. Positions are taken as Web Mercator metres when "crs" names EPSG 3857,
//   as WGS-84 degrees when "crs" is absent or names CRS84 or EPSG 4326; any other "crs", or a
//   text that does not parse, gives false and Error(). A feature or part that does not read is
//   left out. A feature holding a value that is not finite, a latitude past ±90°, a longitude
//   past ±180° (a Web Mercator easting past half the sphere's circumference), or plane
//   coordinates the program cannot hold, is left out whole and named in Skipped.

#include <QList>
#include <QString>
#include <memory>

#include "common/collection.h"
#include "exchange/coordinate_range.h"

class tavPolygon;
class tavTochka;
class jsonBag;

class tavGeoJson {
public:
    void WriteGeoJson(const QString& path);
    bool Import(const QString& strImportFile);

    QList<std::shared_ptr<tavPolygon>> collPolygons;
    const QString& Error() const { return error_; }
    Exchange::SkippedObjects Skipped;

private:
    void ImportGeometry(const jsonBag& node, const QString& type, const QString& name, bool later);
    std::shared_ptr<tavTochka> ImportPosition(const jsonBag& position);

    std::shared_ptr<OrderedCollection<QString>> names_;
    qint32 counter_ = 0;
    bool mercator_ = true;
    QString error_;
};

namespace Exchange {
// One contour's Feature, empty when it gives none; positions rounded to bytOkrugl decimals.
QString KoorGeoJson(tavPolygon& contour, quint8 bytOkrugl);
// The positions of one contour (areal: its closed ring in brackets, then its holes' rings).
QString KoorGeoJsonCoordinates(const tavPolygon& contour, quint8 bytOkrugl);
}  // namespace Exchange
