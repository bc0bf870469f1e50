#include "exchange/coordinate_range.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "model/point/point.h"

namespace Exchange {

bool CoordinateNumber(const QString& text, double& value) {
    try {
        value = Servis::StrToDbl(text);
        return true;
    } catch (const AppError& e) {
        if (e.number() != Err::Overflow) return false;
        value = HUGE_VAL;
        return true;
    }
}

bool PlaneInRange(double x, double y) {
    // false for NaN too
    return std::fabs(x) <= tavTochka::kMaxCoordinate && std::fabs(y) <= tavTochka::kMaxCoordinate;
}

bool GeographicInRange(double lat, double lon) { return std::fabs(lat) <= 90 && std::fabs(lon) <= 180; }

void SkippedObjects::Add(const QString& name, qsizetype number) {
    const QString trimmed = name.trimmed();
    names << (trimmed.isEmpty() ? QStringLiteral("объект ") + QString::number(number) : trimmed);
}

QString SkippedObjects::Note(const QString& fileName) const {
    if (names.isEmpty()) return QString();
    // A long list is cut: the count says how many there were.
    constexpr qsizetype kShown = 10;
    QString list = names.mid(0, kShown).join(QStringLiteral(", "));
    if (names.size() > kShown) list += QStringLiteral(", ...");
    return QStringLiteral("Файл ") + fileName + QStringLiteral(": пропущено объектов с координатами вне допустимого диапазона: ") +
           QString::number(names.size()) + QStringLiteral(" (") + list + u')';
}

}  // namespace Exchange
