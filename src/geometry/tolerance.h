#pragma once
// The admissible discrepancy of an area by the formula the setting bytSKPtav chooses.

namespace Zadachi {

// bytSKPtav 0: 3.5 Mt sqrt|P|; 1: 2 Mt sqrt|P| sqrt((k^2 + 1) / (2k)); rounded to Digits; any
// other formula gives 0. A result of 0 is 1 under blnOkruglTAV_SKP. Formula 1 with k not above
// 0 raises 11 (k is an elongation coefficient, at least 1).
double DopuskFormula(double Mt, double P, double k, int Digits);

}  // namespace Zadachi
