#pragma once
// ARGO drawings (".zem"): XML with a point list and contours that refer to the points by their
// 0-based position. The reader gives a point set of every point first (kind 92), then the
// contours, which hold the set's point objects. The drawing's X is the easting and its Y the
// northing. Nothing of the project is changed; names are only made unique against it.

#include <QList>
#include <QString>
#include <memory>

class tavPolygon;
namespace platform {
class XmlNode;
}

class tavArgoZem {
public:
    // Reads the drawing; false when the file does not load as XML (Error() tells why).
    bool Import(const QString& strImportFile);

    QList<std::shared_ptr<tavPolygon>> collPolygons;
    const QString& Error() const { return error_; }

private:
    void ImportContours(const platform::XmlNode& contours);

    std::shared_ptr<tavPolygon> points_;
    QString error_;
};
