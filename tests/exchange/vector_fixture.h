#pragma once
// Contours for the exchange writers' tests, the WGS-84 transformation they convert with, and the
// outside programs (GDAL's ogrinfo, PROJ's cs2cs) that read back what the writers wrote.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/polygon/polygon.h"

namespace vector_fixture {

// Points given as (X north, Y east), named "1", "2", ... in order, caches built; added to the
// project's contours under the name.
inline std::shared_ptr<tavPolygon> Add(const QString& name, const std::vector<std::pair<double, double>>& pts,
                                       qint32 kind, bool toProject = true) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->TipPod = kind;
    int i = 0;
    for (const auto& [x, y] : pts) p->AddTochka(QString::number(++i), x, y);
    p->KalkMaxMin(true);
    if (toProject) Servis::project().collPolygons.Add(p, name);
    return p;
}

// hole becomes an inner contour (kind 30) of outer.
inline void AddHole(tavPolygon& outer, const std::shared_ptr<tavPolygon>& hole) {
    hole->TipPod = 30;
    if (!outer.VnutrKonturs) outer.VnutrKonturs = std::make_shared<PolygonList>();
    outer.VnutrKonturs->Add(hole, hole->Name);
    hole->SetParentObject(outer.shared_from_this());
}

// A square of side a with its south-west corner at (x, y).
inline std::vector<std::pair<double, double>> Square(double x, double y, double a) {
    return {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}};
}

// WGS-84 on both sides, transverse Mercator on the meridian 39° with the false easting 500 km:
// the plane (6200000, 500000) lies near 55.9° N, 39° E.
inline void UseWgsZone() {
    tavCoordinatesConvert::ResetState();
    tavCoordinatesConvert::SetParams(6378137, 298.257223563, 6378137, 298.257223563, 0, 0, 0, 0, 0, 0, 0, 0, 500000, 1,
                                     0, 39, 0, 0, 0, 0, 0, 0);
}

// Standard output of a program; empty when it cannot be run.
inline QString RunTool(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) return QString();
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace vector_fixture
