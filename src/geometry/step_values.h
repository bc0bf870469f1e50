#pragma once
// Preset step lists: zoom and sheet scales, and the finer steps a drawing scale is rounded up to.
// Both are built anew on each call, ascending, indexed from 0.

#include <vector>

namespace Zadachi {

// 24 steps from 0.001 to 100000: the zoom steps of the map and the scales of drawing sheets.
std::vector<double> GetStepValues();
// 76 steps from 0.003 to 100000 (1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 7.5 per decade from 0.01 on).
std::vector<double> GetStepValuesFine();

}  // namespace Zadachi
