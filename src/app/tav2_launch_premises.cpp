// "Контур" over parking spaces: the premises editor on the parking space of the selected
// parking-space contours. The contour properties editor takes the other selections.

#include <QEvent>
#include <QPushButton>

#include "app/tav2.h"
#include "common/error.h"
#include "controls/openers.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "view/lists/kontur_list.h"

namespace {

// Calls back whenever the lists change the button's "stateAllows".
class PremisesKonturButtonWatch : public QObject {
public:
    PremisesKonturButtonWatch(QObject* button, std::function<void()> changed)
        : QObject(button), changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "stateAllows")
            changed_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
};

bool PremisesHasParkingSpace(const PolygonList& contours) {
    for (const auto& c : contours)
        if (c && c->IsMM()) return true;
    return false;
}

}  // namespace

void TAV2::InstallPremisesLaunchers() {
    QPushButton* button = PanelButton(QStringLiteral("cmdKontur"));
    if (!button) return;
    button->installEventFilter(new PremisesKonturButtonWatch(button, [this] { UpdateKonturButton(); }));
    // After the lists' own handler, which sets what the selection allows.
    connect(fgKontur, &Lists::KonturList::SelectionChanged, this, [this] { UpdateKonturButton(); });
    UpdateKonturButton();
}

void TAV2::UpdateKonturButton() {
    QPushButton* button = PanelButton(QStringLiteral("cmdKontur"));
    if (!button) return;
    // Before the contour properties editor is installed ("hasWindow"), only parking spaces open here.
    const bool editor = button->property("hasWindow").toBool();
    button->setEnabled(button->property("stateAllows").toBool() &&
                       (editor || PremisesHasParkingSpace(getSelectedPolygons())));
}

bool TAV2::KonturParkingSpaces() {
    const PolygonList selected = getSelectedPolygons();
    std::shared_ptr<tavPolygon> first;
    for (const auto& c : selected)
        if (c && c->IsMM()) {
            first = c;
            break;
        }
    if (!first) return false;
    Servis::FlatsCall call;
    call.strFlatsCache = first->MM;
    call.IsMM = true;
    call.IsPolMM = true;
    if (Servis::openers().flats) Servis::openers().flats(call);
    // Compared exactly: an edit of letter case alone is an edit.
    if (call.strFlatsCache != first->MM) {
        const bool write = selected.Count() < 2 ||
                           platform::MsgBox(QStringLiteral("Заменить данные всех выделенных машино-мест на указанные сведения?"),
                                            platform::vbYesNo | platform::vbQuestion) != platform::vbNo;
        if (write) {
            for (const auto& c : selected)
                if (c && c->IsMM()) c->MM = call.strFlatsCache;
            SetModified(true);
        }
    }
    Servis::BuildOKSColl();
    return true;
}
