#include "controls/grid/grid_points.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/sized_list.h"
#include "controls/grid/grid_model.h"
#include "geometry/angle_texts.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace {

// A latitude or longitude cell: a plain number of degrees, or degrees, minutes and seconds
// separated by blanks or any other non-digits ("55 45 30.5", "37°37'12").
bool ReadDegrees(QString text, double& degrees) {
    text.replace(u' ', u'\'');
    if (Servis::TryStrToDbl(text, degrees)) return true;
    bool ok = false;
    degrees = Zadachi::DMSToDeg(text, ok);
    return ok;
}

// A number cell. A short cell of ASCII characters is read without a string made; the rules are
// StrToDbl's either way.
bool ReadNumber(QStringView text, double& value) {
    char ascii[64];
    if (text.size() <= qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) break;
            ascii[n++] = char(c.unicode());
        }
        if (n == text.size()) {
            try {
                value = Servis::StrToDbl(QLatin1StringView(ascii, n));
                return true;
            } catch (const AppError&) {
                return false;
            }
        }
    }
    return Servis::TryStrToDbl(text.toString(), value);
}

}  // namespace

GridRowPoints::GridRowPoints(QList<int> roles) : roles_(std::move(roles)), contour_(std::make_shared<tavPolygon>()) {}

GridRowPoints::GridRowPoints(const grid::GridModel& grid) : GridRowPoints(QList<int>(grid.cols(), 0)) {
    for (int c = 1; c < grid.cols(); ++c) roles_[c] = grid.column(c).data.toInt();
}

void GridRowPoints::AddRows(const grid::GridModel& grid) {
    QList<QStringView> cells = Servis::SizedList<QStringView>(std::max(grid.cols() - 1, 0));
    for (int r = 1; r < grid.rows(); ++r) {
        for (int c = 1; c < grid.cols(); ++c) cells[c - 1] = grid.text(r, c);
        AddRow(cells.constData(), cells.size());
    }
}

void GridRowPoints::AddRow(const QStringView* cells, qsizetype count) {
    auto point = std::make_shared<tavTochka>();
    // Plane and geodetic values are kept apart: a latitude column never overwrites X.
    bool named = false, hasX = false, hasY = false, hasLat = false, hasLon = false;
    double x = 0, y = 0, lat = 0, lon = 0, v = 0;
    const qsizetype columns = std::min<qsizetype>(count, roles_.size() - 1);
    for (qsizetype i = 0; i < columns; ++i) {
        const QStringView text = cells[i].trimmed();
        if (text.isEmpty()) continue;
        switch (roles_[i + 1]) {
            case 1:
                point->SetNameImport(text.toString());
                named = true;
                break;
            case 2:
                if (ReadNumber(text, v)) x = v, hasX = true;
                break;
            case 3:
                if (ReadNumber(text, v)) y = v, hasY = true;
                break;
            case 4:
                if (ReadNumber(text, v)) point->SKP = v;
                break;
            case 5: point->SetMZ(text.toString()); break;
            case 6: point->SetGran(text.toString()); break;
            case 8:
                if (ReadDegrees(text.toString(), v)) lat = v, hasLat = true;
                break;
            case 9:
                if (ReadDegrees(text.toString(), v)) lon = v, hasLon = true;
                break;
            default: break;
        }
    }
    const bool plane = hasX && hasY;
    if (!plane && !(hasLat && hasLon)) return;
    if (!named) point->NameSet(names_, counter_, true);
    point->X = plane ? x : lat;
    point->Y = plane ? y : lon;
    if (!plane) point->ConvertCoord(21);
    // A value the project file could not hold stops the whole contour.
    tavTochka::CheckedCoordinate(point->X, point->Name());
    tavTochka::CheckedCoordinate(point->Y, point->Name());
    contour_->AddObjTochka(point);
}
