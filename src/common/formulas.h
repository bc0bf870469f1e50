#pragma once
// Accuracy and tolerance formula texts.

#include <QString>

namespace Servis {

// The display form of a formula text: "SQR" becomes the root sign, "DELTA" the increment sign,
// "SUM" the sum sign, "^1".."^5" superscript digits; letter case is ignored and the
// replacement is plain text substitution (also inside longer words). Powers from six up stay.
QString FormulaToSymbols(const QString& text);

}  // namespace Servis
