#pragma once
// Accuracy and tolerance formula texts.

#include <QString>

#include "common/array2d.h"
#include "common/collection.h"

namespace Servis {

// The display form of a formula text: "SQR" becomes the root sign, "DELTA" the increment sign,
// "SUM" the sum sign, "^1".."^5" superscript digits; letter case is ignored and the
// replacement is plain text substitution (also inside longer words). Powers from six up stay.
QString FormulaToSymbols(const QString& text);

// The user's table of accuracy formulas (setting strSKPformulaValue): one row per formula, cell 0
// the formula text, cell 1 the mean square error it gives. Undimensioned when the table is empty.
Array2D GetSKPFormulaTable();
// "-" followed by the formula texts, for the lists that offer a formula or none; blank rows
// are left out.
OrderedCollection<QString> GetSKPFormulaNames();

}  // namespace Servis
