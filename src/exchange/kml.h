#pragma once
// KML 2.2 exchange with virtual-globe viewers. The writer puts every contour of the project that
// goes into the document in one folder of placemarks: parts and buildings as polygons with their
// holes, other contours as extruded outlines, every point of a point set as a point placemark,
// each with a view (LookAt) that centres it, and one view of the whole after them. Coordinates
// are WGS-84 degrees made by the active transformation (code 23); the reader converts back by
// code 21. Neither changes the project's points.
//
// What a caller may rely on:
// - WriteKML builds the whole document before it saves it (atomically): an error leaves the
//   file as it was.
// - Import never raises. A file that does not load gives false and Error(); a container
//   (the document's own placemarks, or one folder) whose reading fails keeps the contours read
//   before the fault and the reading goes on with the next folder. A placemark holding a latitude
//   past ±90°, a longitude past ±180° or a value that is not finite, or one whose plane
//   coordinates the program cannot hold, is left out whole and named in Skipped.

#include <QList>
#include <QString>
#include <memory>

#include "common/collection.h"
#include "exchange/coordinate_range.h"

class tavPolygon;
namespace platform {
class XmlNode;
}

// The href written for the point style: empty, so that a viewer shows its own pin.
inline const QString kKmlDefaultIconHref;

class tavKML {
public:
    // The project's contours as a KML document at the path; the project's name names it.
    void WriteKML(const QString& path, const QString& projectName);
    // Reads polygons (outer rings kind 20, inner rings 30), lines (82) and points (92) of
    // kml/Document and its folders into collPolygons.
    bool Import(const QString& strImportFile);

    QList<std::shared_ptr<tavPolygon>> collPolygons;
    const QString& Error() const { return error_; }
    Exchange::SkippedObjects Skipped;

private:
    void ImportFolder(const platform::XmlNode& container);
    void ImportCoordinates(const platform::XmlNode& placemark, const platform::XmlNode& coordinates, qint32 kind);

    std::shared_ptr<OrderedCollection<QString>> names_;
    qsizetype placemarks_ = 0;  // placemarks met so far, for the number of an unnamed one
    QString error_;
};

namespace Exchange {
// The contour's KML coordinates text: " " + tuples "lon,lat,h" separated by LF + " ", an areal
// contour closed by its first point again; the height is the contour's own, else the default
// of PolMain's kind (the contour itself when null). Empty for a contour without points.
QString KoorKML(const tavPolygon& contour, const tavPolygon* PolMain = nullptr);
}  // namespace Exchange
