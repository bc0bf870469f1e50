// A contour's coordinates in further zones of the project's coordinate system: computed from the
// points' X and Y in the project zone, and removed again.
//
// The conversion runs through latitude and longitude on the project zone's ellipsoid and
// projects them with the target zone's parameters as they are (no datum shift): the zones of one
// system share their ellipsoid. Every point is converted before any is written, so a point that
// fails leaves the contour as it was. A point's zone list is shared with its clones (the undo
// snapshots among them); it is copied before it is written, so that a snapshot keeps the old
// values.

#include <QList>
#include <cmath>
#include <limits>

#include "common/error.h"
#include "common/project_state.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/polygon/contour_zones.h"
#include "model/polygon/polygon.h"

namespace {

const tavWGSconvert& UsableParams(const tavCoordZone* zone) {
    if (!zone || !zone->IsWGS() || zone->objWGSconvert->IsBadSettings() || zone->objWGSconvert->aP <= 0)
        Servis::Raise(Err::ObjectNotSet, QStringLiteral("Не заданы параметры зоны для пересчета координат"));
    return *zone->objWGSconvert;
}

}  // namespace

namespace Servis {

QList<std::pair<double, double>> TochkiInZone(const tavPolygon& contour, const tavCoordZone& objCoordZone) {
    const auto& objTochki = contour.objTochki;
    const tavWGSconvert& from = UsableParams(Servis::project().objCoordZoneProject.get());
    const tavWGSconvert& to = UsableParams(&objCoordZone);

    // A step the engine refuses as an overflow (a point far outside the zones) gives no number:
    // the check below names the point.
    const auto step = [](void (*convert)(double&, double&), double& x, double& y) {
        if (!std::isfinite(x)) return;
        try {
            convert(x, y);
        } catch (const AppError& e) {
            if (e.number() != Err::Overflow) throw;
            x = y = std::numeric_limits<double>::quiet_NaN();
        }
    };
    QList<std::pair<double, double>> values;
    values.reserve(objTochki->Count());
    tavCoordinatesConvert::SetWGSconvert(from);
    for (const auto& p : *objTochki) {
        double x = p->X, y = p->Y;
        step(&tavCoordinatesConvert::TMinverse, x, y);
        values.append({x, y});
    }
    tavCoordinatesConvert::SetWGSconvert(to);
    for (auto& [x, y] : values) step(&tavCoordinatesConvert::TMforward, x, y);
    // A result the project file could not hold stops the conversion before any point changes.
    qsizetype i = 0;
    for (const auto& p : *objTochki) {
        tavTochka::CheckedCoordinate(values[i].first, p->Name());
        tavTochka::CheckedCoordinate(values[i].second, p->Name());
        ++i;
    }
    return values;
}

void SetTochkiZone(tavPolygon& contour, quint8 bytZone, const QList<std::pair<double, double>>& values) {
    const auto& objTochki = contour.objTochki;
    qsizetype i = 0;
    for (const auto& p : *objTochki) {
        if (i >= values.size()) break;
        p->DetachZones();
        p->SetXYzone(bytZone, values[i].first, values[i].second);
        ++i;
    }
}

}  // namespace Servis

void tavPolygon::TochkiToZone(const tavCoordZone& objCoordZone) {
    Servis::SetTochkiZone(*this, objCoordZone.Number, Servis::TochkiInZone(*this, objCoordZone));
}

void tavPolygon::TochkiToZoneDelete(quint8 bytZone) {
    for (const auto& p : *objTochki) {
        if (p->Xzone(bytZone) == 0 && p->Yzone(bytZone) == 0) continue;
        p->DetachZones();
        p->SetXYzone(bytZone, 0, 0);
    }
}
