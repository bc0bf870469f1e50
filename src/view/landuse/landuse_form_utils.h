#pragma once
// What the land-use dialogs share: enabling a field with the background of its state.

#include <QString>
#include <QStringList>

#include "common/array2d.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace LandUseForms {

// Sets the control's Enabled; unless its name begins with one of the prefixes (any case) its
// background becomes that of the hidden box sample (the enabled fields' colour) when enabled and
// the form's own when disabled.
void SetControlEnabled(const QWidget* form, const QLineEdit* sample, QWidget* control, bool enabled,
                       const QStringList& plainPrefixes);

// Shows a classifier code in a combo filled with the table's rows in order: selects the code's row.
// A filled code the table lacks is shown as an extra last item "code (нет в классификаторе)" and
// kept until the user picks a row; an unfilled one ("" or "-") the table lacks selects nothing.
// An extra item of an earlier code is removed first.
void ShowCodeInCombo(QComboBox* combo, const Array2D& table, const QString& code);
// The code of the row chosen in such a combo; the code kept when nothing or the extra item is
// chosen.
QString ComboCode(const QComboBox* combo, const Array2D& table, const QString& kept);

}  // namespace LandUseForms
