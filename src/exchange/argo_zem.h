#pragma once
// ARGO drawings (".zem"): XML with a point list and contours that refer to the points by their
// 0-based position. The reader gives a point set of every point first (kind 92), then the
// contours, which hold the set's point objects. The drawing's X is the easting and its Y the
// northing. Nothing of the project is changed; names are only made unique against it. A point
// whose coordinates the program cannot hold (past tavTochka::kMaxCoordinate, not finite) is left
// out, and so is every contour that refers to it; both are named in Skipped.

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "exchange/coordinate_range.h"

class tavPolygon;
class tavTochka;
namespace platform {
class XmlNode;
}

class tavArgoZem {
public:
    // Reads the drawing; false when the file does not load as XML (Error() tells why).
    bool Import(const QString& strImportFile);

    QList<std::shared_ptr<tavPolygon>> collPolygons;
    const QString& Error() const { return error_; }
    Exchange::SkippedObjects Skipped;

private:
    void ImportContours(const platform::XmlNode& contours);

    std::shared_ptr<tavPolygon> points_;
    // The drawing's points by their position in its list; null for a point left out.
    std::vector<std::shared_ptr<tavTochka>> positions_;
    QString error_;
};
