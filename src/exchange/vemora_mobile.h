#pragma once
// The mobile companion's exchange file. Export ("*.tv3m"): the project's contours that go into
// the document, their points once each in WGS-84 degrees, and the coordinate transformation's
// parameters as JSON so that the companion can convert its own measurements. Import: the
// companion's points in plane coordinates and its contours, which refer to the points by number.
//
// What a caller may rely on:
// - WriteTV3M builds the whole document before it saves it (atomically); an error leaves the
//   file as it was. Points are keyed by name and coordinates through a hash: a point shared by
//   contours is written once, and every written point's Number is left set to its number.
// - Import never raises. A file that does not load gives false and Error(); otherwise the point
//   set (kind 92, named after the file) comes first and the contours share its point objects.

#include <QList>
#include <QString>
#include <memory>

class tavPolygon;
class tavWGSconvert;

class tavVemoraMobile {
public:
    // gps: the chosen system's transformation, whose parameters go into "coordinate_system";
    // null writes none. The positions come from the active transformation.
    void WriteTV3M(const QString& path, const tavWGSconvert* gps);
    bool Import(const QString& strImportFile);

    QList<std::shared_ptr<tavPolygon>> collPolygons;
    const QString& Error() const { return error_; }

    // The transformation's parameters as the companion reads them: one compact JSON object.
    static QString GpsJson(const tavWGSconvert& w);

private:
    std::shared_ptr<tavPolygon> points_;
    QString error_;
};
