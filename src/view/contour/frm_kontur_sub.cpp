// The contour editor's sub-dialogs (addresses, parts, levels, previous numbers, documents, land
// use, permitted uses), the fills of its number grids from the project, the registry lookups
// and the owners from the neighbours. Every sub-dialog works on the window's working copy and
// nothing reaches a contour before OK.

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/rules/number_fills.h"
#include "model/buildings/oks.h"
#include "online/rosreestr.h"
#include "platform/ui.h"
#include "view/contour/frm_kontur.h"
#include "view/contour/frm_kontur_zone_pages.h"

namespace {

const QString kUnavailable = QStringLiteral("Недоступно в этой версии");

// Hands the releases of the mouse over one widget to a handler (frame coordinates).
class ReleaseFilter : public QObject {
public:
    ReleaseFilter(QObject* parent, std::function<void(double, double)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* e = static_cast<QMouseEvent*>(event);
            handler_(e->position().x(), e->position().y());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(double, double)> handler_;
};

// Restores the button's caption when the lookup ends, also by an error.
struct LookupCaption {
    QPushButton* button;
    explicit LookupCaption(QPushButton* b) : button(b) {
        if (button) button->setText(QStringLiteral("..."));
    }
    ~LookupCaption() {
        if (button) button->setText(QString());
    }
};

// The lookup's rows after the grid's own (the grid untouched when there are none).
void AppendRows(tavGrid* grid, const OrderedCollection<QString>& found) {
    if (!grid || found.Count() == 0) return;
    QString text = grid->Clip2();
    if (!text.isEmpty()) text += QLatin1Char('\r');
    text += Servis::CollToString(found, QStringLiteral("\r"), false);
    grid->Clip(text);
}

}  // namespace

void frmKontur::InstallSubDialogs() {
    const auto& o = Servis::openers();
    const struct {
        const char* name;
        bool set;
    } needs[] = {{"cmdAddress(0)", bool(o.address)},      {"cmdAddress(1)", bool(o.address)},
                 {"cmdAddress(2)", bool(o.address)},      {"cmdAddAddressDop", bool(o.address)},
                 {"cmdEditAddressDop", bool(o.address)},  {"cmdSubsOKS", bool(o.subs)},
                 {"cmdPosition(0)", bool(o.position)},    {"cmdPosition(1)", bool(o.position)},
                 {"cmdOldNumbersOKS", bool(o.oldNumbers)}, {"cmdOldNumbersOKSmp", bool(o.oldNumbers)},
                 {"cmdDocCategory(0)", bool(o.documents)}, {"cmdDocCategory(1)", bool(o.documents)},
                 {"cmdLandUse", bool(o.landUse)}};
    for (const auto& s : needs)
        if (!s.set) SetUnavailable(Control(QString::fromLatin1(s.name)));
    // The registry checks (0 to 5) and the reference (6) wait for an address of the online
    // services; each keeps its own tooltip before the reason.
    const tavRosreestr& client = online::rosreestr();
    for (int i = 0; i <= 6; ++i) {
        auto* b = Ctl<QPushButton>(QStringLiteral("cmdRosreestr(%1)").arg(i));
        if (!b) continue;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdRosreestr_Click(i); });
        const bool reference = i == 6;
        if (reference ? client.Available() : client.ChecksAvailable()) continue;
        const QString reason = online::MissingAddressTip(QStringLiteral("strPKKurl"));
        const QString own = b->toolTip();
        SetUnavailable(b);
        b->setToolTip(own.isEmpty() || own == kUnavailable ? reason : own + QLatin1Char('\n') + reason);
    }

    const auto click = [this](const char* name, std::function<void()> handler) {
        if (auto* b = Ctl<QPushButton>(QString::fromLatin1(name))) connect(b, &QPushButton::clicked, this, std::move(handler));
    };
    click("cmdAddAddressDop", [this] { cmdAddAddressDop_Click(); });
    click("cmdEditAddressDop", [this] { cmdEditAddressDop_Click(); });
    click("cmdDelAddressDop", [this] { cmdDelAddressDop_Click(); });
    click("cmdSubsOKS", [this] { cmdSubsOKS_Click(); });
    click("cmdPosition(0)", [this] { cmdPosition_Click(0); });
    click("cmdPosition(1)", [this] { cmdPosition_Click(1); });
    click("cmdLandUse", [this] { cmdLandUse_Click(); });
    click("cmdOldNumbersOKS", [this] { EditOldNumbers(false); });
    click("cmdOldNumbersOKSmp", [this] { EditOldNumbers(true); });
    click("cmdAutoPrev", [this] { AutoFillNumbers(QStringLiteral("tavFGprev"), Servis::KNParcelOrContour); });
    click("cmdAutoPrevTP", [this] { AutoFillNumbers(QStringLiteral("tavFGParent_CadastralNumbers"), Servis::KNParcelOrContour); });
    click("cmdAutoPrevTPkvartals", [this] { AutoFillNumbers(QStringLiteral("tavKvartalTP"), Servis::KNBlock); });
    click("cmdAutoPrevEconomic", [this] { AutoFillNumbers(QStringLiteral("tavFGEconomicCadastrals"), Servis::KNParcelOrContour); });
    click("cmdAutoSobstvenniki", [this] { cmdAutoSobstvenniki_Click(); });
    if (auto* name = Ctl<QLineEdit>(QStringLiteral("txtNameZone")))
        connect(name, &QLineEdit::textChanged, this, [this] { txtNameZone_Change(); });
    if (QWidget* zone = Control(QStringLiteral("fraTerritorialZone")))
        zone->installEventFilter(new ReleaseFilter(zone, [this](double x, double y) { fraTerritorialZone_MouseUp(x, y); }));
}

// ---- Addresses, parts and levels

void frmKontur::cmdAddAddressDop_Click() {
    try {
        if (!Servis::openers().address) return;
        Servis::AddressCall call;
        call.blnKP = true;
        call.objAddress = std::make_shared<tavAddress>();
        Servis::openers().address(call);
        // Only a wholly blank address is dropped: a note or a street alone is an address.
        if (call.objAddress->IsBlank()) return;
        collAddressDop.Add(call.objAddress);
        auto* combo = Ctl<QComboBox>(QStringLiteral("cboAddressDop"));
        combo->addItem(KonturZonePages::AddressDopText(call.objAddress.get()));
        combo->setCurrentIndex(combo->count() - 1);
        MarkChanged(combo);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::cmdEditAddressDop_Click() {
    try {
        auto* combo = Ctl<QComboBox>(QStringLiteral("cboAddressDop"));
        const int row = combo->currentIndex();
        if (row < 0 || row >= collAddressDop.Count() || !Servis::openers().address) return;
        Servis::AddressCall call;
        call.blnKP = true;
        call.objAddress = collAddressDop.Item(row + 1);
        if (!call.objAddress) return;
        Servis::openers().address(call);
        combo->setItemText(row, KonturZonePages::AddressDopText(call.objAddress.get()));
        MarkChanged(combo);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::cmdDelAddressDop_Click() {
    try {
        auto* combo = Ctl<QComboBox>(QStringLiteral("cboAddressDop"));
        const int row = combo->currentIndex();
        if (row < 0 || row >= collAddressDop.Count()) return;
        if (platform::MsgBox(QStringLiteral("Удалить данные адреса: ") + combo->itemText(row),
                             platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
            return;
        collAddressDop.Remove(row + 1);
        combo->removeItem(row);
        combo->setCurrentIndex(-1);
        MarkChanged(combo);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::cmdSubsOKS_Click() {
    try {
        if (!Servis::openers().subs) return;
        Servis::SubsCall call;
        call.strSubsCache = strSubs;
        if (Servis::openers().subs(call) && call.blnOk) {
            strSubs = call.strSubsCache;
            MarkChanged(Control(QStringLiteral("cmdSubsOKS")));
        }
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::cmdPosition_Click(int index) {
    (void)index;
    try {
        if (!Servis::openers().position) return;
        Servis::PositionCall call;
        call.strLevelsCache = strSubLevels;
        if (Servis::IsNewSchema()) call.blnNoNumberOnPlan = true;
        if (Servis::openers().position(call) && call.blnOk) {
            strSubLevels = call.strLevelsCache;
            MarkChanged(Control(QStringLiteral("cmdPosition(0)")));
            MarkChanged(Control(QStringLiteral("cmdPosition(1)")));
        }
        SetLevelsCaption();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

// ---- Previous numbers and the number fills

void frmKontur::EditOldNumbers(bool formatMP) {
    try {
        if (!Servis::openers().oldNumbers) return;
        Servis::OldNumbersCall call;
        call.IsFormatMP = formatMP;
        call.strOldNumbers = strOldNumbersOKS;
        if (formatMP && polygonsKontur.Count() > 0) call.polParcel = polygonsKontur.Item(1);
        Servis::openers().oldNumbers(call);
        // The editor hands its text back however it was closed (a cancel hands back what it got).
        if (call.strOldNumbers != strOldNumbersOKS) {
            strOldNumbersOKS = call.strOldNumbers;
            MarkChanged(Control(QStringLiteral("cmdOldNumbersOKS")));
            MarkChanged(Control(QStringLiteral("cmdOldNumbersOKSmp")));
        }
        SetOldNumbersCaption();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::AutoFillNumbers(const QString& gridName, qint32 mode) {
    auto* grid = Ctl<tavGrid>(gridName);
    if (!grid || polygonsKontur.Count() == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString before = grid->Clip2();
    QString text = before;
    try {
        KonturFills::AutoFillNumbers(*polygonsKontur.Item(1), text, mode, IsENKMode());
    } catch (const AppError& e) {
        QApplication::restoreOverrideCursor();
        // The grid keeps what was found before the error.
        if (text != before) grid->Clip(text);
        Servis::ShowError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (text != before) {
        grid->Clip(text);
        MarkChanged(grid);
    }
}

// ---- Registry lookups and the owners

void frmKontur::cmdRosreestr_Click(int index) {
    auto* button = Ctl<QPushButton>(QStringLiteral("cmdRosreestr(%1)").arg(index));
    if (polygonsKontur.Count() == 0) return;
    try {
        LookupCaption caption(button);
        const std::shared_ptr<tavPolygon> contour = polygonsKontur.Item(1);
        tavRosreestr& client = online::rosreestr();
        QString status;
        // An earlier run (an export with the online check) may have left the stop flag set.
        Servis::startup().blnStop = false;
        const auto grid = [this](const char* name) { return Ctl<tavGrid>(QString::fromLatin1(name)); };
        const auto append = [this](tavGrid* g, const OrderedCollection<QString>& found) {
            if (found.Count() == 0) return;
            AppendRows(g, found);
            MarkChanged(g);
        };
        const auto setCombo = [this](const char* name, const OrderedCollection<QString>& found) {
            if (found.Count() == 0) return;
            auto* combo = Ctl<QComboBox>(QString::fromLatin1(name));
            combo->setEditText(found.Item(1));
            MarkChanged(combo);
        };
        switch (index) {
        case 0: {
            const auto whole = KonturFills::GetMKContour(contour);
            setCombo("cboKvartal", client.CheckKvartal(status, nullptr, whole, nullptr,
                                                       Ctl<QComboBox>(QStringLiteral("cboKvartal"))->currentText(), true));
            break;
        }
        case 1: {
            const auto block = contour->GetMeOKS();
            if (!block) break;
            append(grid("tavKvartalTP"), client.CheckKvartal(status, nullptr, nullptr, block, grid("tavKvartalTP")->Clip2(), true));
            break;
        }
        case 2:
            setCombo("cboKvartalProtokol",
                     client.CheckKvartal(status, nullptr, contour, nullptr,
                                         Ctl<QComboBox>(QStringLiteral("cboKvartalProtokol"))->currentText(), true));
            break;
        case 3:
            append(grid("tavFGprev"), client.CheckPrev(status, nullptr, contour, nullptr, grid("tavFGprev")->Clip2(), true));
            break;
        case 4: {
            const auto block = contour->GetMeOKS();
            if (!block) break;
            // The found objects are compared with the type chosen now; the block keeps its own.
            const qint32 type = cboTP->isVisibleTo(this) ? cboTP->currentIndex() : -1;
            append(grid("tavFGCad_Number_Prev"),
                   client.CheckPrev(status, nullptr, nullptr, block, grid("tavFGCad_Number_Prev")->Clip2(), true, type));
            break;
        }
        case 5: {
            const auto block = contour->GetMeOKS();
            if (!block) break;
            append(grid("tavFGParent_CadastralNumbers"),
                   client.CheckOKSparents(status, nullptr, block, grid("tavFGParent_CadastralNumbers")->Clip2(), true));
            break;
        }
        case 6: {
            QString number = chkObozn2->checkState() == Qt::Checked ? Servis::TextBeforeBracket(txtObozn2->text()) : QString();
            if (!Servis::TestKN(number, Servis::KNParcel)) {
                number = contour->NameMK();
                if (!Servis::TestKN(number, Servis::KNParcel)) break;
            }
            std::shared_ptr<tavPolygon> found;
            qint32 kind = 1;
            if (client.GetInfoKN(number, found, false, status, false, false, kind) && found && found->Area != 0) {
                auto* area = Ctl<tavText>(QStringLiteral("txtAreaInGKN"));
                area->AreaFormat(found->Area, 0, false);
                MarkChanged(area);
            }
            break;
        }
        default: break;
        }
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::cmdAutoSobstvenniki_Click() {
    try {
        auto* owners = Ctl<tavGrid>(QStringLiteral("tavFGsobstvenniki"));
        QString text = owners->Clip2();
        const QString before = text;
        if (!KonturFills::FillOwners(Ctl<tavGrid>(QStringLiteral("tavFGprevPM"))->Clip2(), text) || text == before) return;
        owners->Clip(text);
        MarkChanged(owners);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

// ---- Land use and permitted uses

void frmKontur::cmdLandUse_Click() {
    try {
        if (!Servis::openers().landUse) return;
        QString text = objLandUseKontur ? objLandUseKontur->Save() : QString();
        Servis::openers().landUse(text);
        // An empty answer is the editor's cancel: the record stays.
        if (text.isEmpty()) return;
        auto edited = std::make_shared<tavLandUse>();
        edited->Import(text);
        objLandUseKontur = edited;
        MarkChanged(Control(QStringLiteral("cmdLandUse")));
        SetDocumentCaptions();
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::fraTerritorialZone_MouseUp(double x, double y) {
    try {
        auto* grid = Ctl<tavGrid>(QStringLiteral("tavFGPermittedUses"));
        if (!grid || !Servis::openers().permited || !Servis::PointInControl(grid, x, y)) return;
        QString cache = strPermittedUses;
        Servis::openers().permited(cache);
        strPermittedUses = cache;
        tavPolygon shown;
        shown.PermittedUses = strPermittedUses;
        grid->Clip(shown.PermitedToOld());
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmKontur::txtNameZone_Change() { Servis::MarkTextLength(*Ctl<QLineEdit>(QStringLiteral("txtNameZone")), 255, 0); }
