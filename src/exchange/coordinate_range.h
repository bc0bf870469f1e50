#pragma once
// The coordinates a vector reader takes in: an object that holds a coordinate the program cannot
// work with is left out whole and named, so that the rest of the file still comes in and every
// contour taken stays one the project can copy, undo and save.

#include <QString>
#include <QStringList>

namespace Exchange {

// A coordinate's text: false when it is no number. A number past what a double holds reads as
// infinite, so that its object is left out as one out of range rather than taken as no number.
bool CoordinateNumber(const QString& text, double& value);

// A plane coordinate pair within tavTochka::kMaxCoordinate of 0 (finite).
bool PlaneInRange(double x, double y);
// A latitude within ±90° and a longitude within ±180° (finite).
bool GeographicInRange(double lat, double lon);

// The objects of one file left out for their coordinates.
struct SkippedObjects {
    QStringList names;
    // The object's name, or "объект N" (its number in the file) when it has none.
    void Add(const QString& name, qsizetype number);
    // "Файл F: пропущено объектов с координатами вне допустимого диапазона: N (names)"; empty
    // when nothing was left out.
    QString Note(const QString& fileName) const;
};

}  // namespace Exchange
