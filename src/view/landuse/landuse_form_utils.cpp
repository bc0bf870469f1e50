// What the land-use dialogs share (see landuse_form_utils.h).

#include "view/landuse/landuse_form_utils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "common/dictionaries.h"
#include "controls/tav_text.h"

namespace LandUseForms {

void SetControlEnabled(const QWidget* form, const QLineEdit* sample, QWidget* control, bool enabled,
                       const QStringList& plainPrefixes) {
    if (!control) return;
    control->setEnabled(enabled);
    const QString name = control->objectName();
    for (const QString& prefix : plainPrefixes)
        if (name.startsWith(prefix, Qt::CaseInsensitive)) return;
    QPalette p = control->palette();
    p.setColor(QPalette::Base, enabled ? sample->palette().color(QPalette::Base) : form->palette().color(QPalette::Window));
    control->setPalette(p);
    if (auto* t = qobject_cast<tavText*>(control)) t->setBackColor(p.color(QPalette::Base));
}

void ShowCodeInCombo(QComboBox* combo, const Array2D& table, const QString& code) {
    while (combo->count() > table.Rows()) combo->removeItem(combo->count() - 1);
    qint32 row = -1;
    bool notFound = true;
    tavXSD::CodeToText(table, code, &row, &notFound);
    if (!notFound && row >= 0 && row < combo->count()) {
        combo->setCurrentIndex(row);
        return;
    }
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral("-")) {
        combo->setCurrentIndex(-1);
        return;
    }
    combo->addItem(code + QStringLiteral(" (нет в классификаторе)"));
    combo->setCurrentIndex(combo->count() - 1);
}

QString ComboCode(const QComboBox* combo, const Array2D& table, const QString& kept) {
    const int row = combo->currentIndex();
    if (row < 0 || row >= table.Rows()) return kept;
    return table.At(row, 1);
}

}  // namespace LandUseForms
