#pragma once
// The area of a map-plan object and its admissible discrepancy (tolerance), in square metres: as
// entered in the project, or summed over the object contours (Servis::GetKPContours).

#include <QList>
#include <QString>
#include <array>

namespace VedKP {

// One object contour's share of the sum: its document area, its tolerance with 2 decimals (the
// quadratic sum) and with its own rounding (the plain sum).
struct ContourAreaShare {
    double area = 0;
    double tolerance2 = 0;
    double tolerance = 0;
};

// The sum of the areas; the tolerance is, with quadratic, the square root of the sum of the
// squared tolerances rounded by the rounding setting to whole metres, else the plain sum.
double SumAreaShares(const QList<ContourAreaShare>& shares, bool quadratic, double& tolerance);

// Over the object contours of the open project, with the setting blnMKdP.
double SumContourAreas(double& tolerance);

// The entered area and tolerance when an area is entered or the automatic area is off; else the
// sum of the contours, whose tolerance an entered one replaces.
double ObjectArea(double& tolerance);

}  // namespace VedKP

namespace VedKKR {

// The explanatory note of complex works: every filled item (neither empty nor "-" once trimmed)
// numbered among the filled ones, with its section's full title, ":" and LF before the item as it
// stands; the items separated by LF. Empty when none is filled.
QString PZText(const std::array<QString, 10>& items);

}  // namespace VedKKR
