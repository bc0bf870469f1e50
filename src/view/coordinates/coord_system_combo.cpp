#include "view/coordinates/coord_system_combo.h"

#include <QComboBox>
#include <algorithm>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "geometry/coords/coord_system.h"
#include "settings/global/coord_slots.h"
#include "view/coordinates/frm_coord_systems_choose.h"

namespace Servis {

void FillCoordSystemCombo(QComboBox* combo, bool keepText, bool addMissing, QString& name) {
    const QString remembered = combo->currentText();
    combo->clear();
    if (name.isEmpty()) name = project().strCoordSystemProject;
    bool found = false;
    int systems = 0;
    for (const auto& system : *collCoordSystems()) {
        if (!system) continue;
        const QString text = system->NameToList();
        combo->addItem(text);
        ++systems;
        if (text == name || system->Name == name) found = true;
    }
    const QString trimmed = name.trimmed();
    if (addMissing && !found && !trimmed.isEmpty() && trimmed != QStringLiteral("-")) combo->insertItem(0, name);
    // A fresh list has no selection; keepText selects the text from before again.
    combo->setCurrentIndex(-1);
    if (keepText) combo->setCurrentText(remembered);
    if (systems > 8) SetComboDropDown(combo, static_cast<qint16>(std::min(systems, 20)));
}

bool ChooseWGSCoordSystem() {
    auto& s = settings();
    frmCoordSystemsChoose f;
    f.bytType = s.bytExpConvertType;
    f.strCS = s.strExpConvertCS;
    f.bytCZ = s.bytExpConvertCZ;
    if (!f.Show()) return false;
    s.bytExpConvertType = f.bytType;
    s.strExpConvertCS = f.strCS;
    s.bytExpConvertCZ = f.bytCZ;
    // Unusable parameters are offered to be set up; the caller goes on only when they then are,
    // so nothing is converted with a transformation that cannot serve.
    try {
        return LoadWGSConvert(1, true);
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace Servis
