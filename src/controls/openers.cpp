#include "controls/openers.h"

#include <QWidget>

namespace Servis {

Openers& openers() {
    static Openers table;
    return table;
}

PrintInputFields& printInputFields() {
    static PrintInputFields fields;
    return fields;
}

void EnableForOpener(QWidget* button, bool slotSet) {
    if (!button) return;
    static const QString unavailable = QStringLiteral("Недоступно в этой версии");
    button->setEnabled(slotSet);
    if (!slotSet)
        button->setToolTip(unavailable);
    else if (button->toolTip() == unavailable)
        button->setToolTip(QString());
}

}  // namespace Servis
