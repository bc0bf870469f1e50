// Every window the main window opens, through its menus, its panel buttons and the opener slots
// the dialogs share, lies within a laptop's screen with its OK in view: 1366 x 768 at the
// interface factors 1 and 1.25, and the same screen under a desktop scale of 1.25 (the widgets'
// logical pixels then see a screen of 1093 x 614).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include "../controls/modal_runner.h"
#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"

namespace {

// Answers every prompt as a cautious user would: Cancel, No, nothing chosen.
class DecliningUi : public platform::Ui {
public:
    int messageBox(const QString&, int buttons, const QString&) override {
        switch (buttons & 7) {
        case platform::vbOKOnly: return platform::vbOK;
        case platform::vbYesNo: return platform::vbNo;
        case platform::vbAbortRetryIgnore: return platform::vbAbort;
        default: return platform::vbCancel;
        }
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult openFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult saveFile(const platform::FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return QString(); }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<platform::FontChoice> chooseFont(const QFont&, const QColor&) override { return std::nullopt; }
    std::optional<int> chooseCertificate(const QString&, const QString&, const QStringList&) override {
        return std::nullopt;
    }
    std::optional<QString> askPassword(const QString&, const QString&) override { return std::nullopt; }
};

// The button that accepts a window: OK by name or caption.
QAbstractButton* OkButtonOf(const QWidget& d) {
    static const QStringList names = {QStringLiteral("cmdPrinat"), QStringLiteral("cmdOK"), QStringLiteral("cmdOk"),
                                      QStringLiteral("OKButton"), QStringLiteral("cmdSave")};
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (names.contains(b->objectName()) || b->text() == QStringLiteral("OK") || b->text() == QStringLiteral("ОК"))
            return b;
    return nullptr;
}

// The frame a window manager draws around a window (openbox's: a title bar and thin edges). The
// offscreen platform's stand-in is thinner; a window placed as if its frame were that thin would
// have its foot pushed below the screen by the title bar on a desktop.
constexpr QMargins kDecoration(4, 28, 4, 4);

// Where a shown window lies, and its OK button when it has one: the part of the button that
// shows, clipped by the window and the scroll areas around it.
struct Placement {
    QString window;
    QRect frame;
    QRect ok;        // null: no OK button
    QRect okShown;   // the part of ok not clipped away
    bool sideways = false;  // its controls scroll sideways: the window grew wider than the screen
};

Placement PlacementOf(QWidget& d) {
    QApplication::processEvents();
    // The frame starts where the window manager puts it; its margins are at least a desktop's.
    const QRect inner = d.geometry(), outer = d.frameGeometry();
    const QSize given = outer.size() - inner.size();
    const QRect frame(outer.topLeft(), inner.size() + QSize(std::max(given.width(), kDecoration.left() + kDecoration.right()),
                                                            std::max(given.height(), kDecoration.top() + kDecoration.bottom())));
    Placement p{d.objectName() + QStringLiteral(" \"") + d.windowTitle() + u'"', frame, QRect(), QRect()};
    if (const auto* scroll = d.findChild<QScrollArea*>(QStringLiteral("scrollArea"), Qt::FindDirectChildrenOnly))
        p.sideways = scroll->horizontalScrollBar()->maximum() > 0;
    if (QAbstractButton* ok = OkButtonOf(d); ok && ok->isVisibleTo(&d)) {
        p.ok = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        p.okShown = p.ok;
        for (QWidget* w = ok->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
            p.okShown &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return p;
}

// The menu commands that end the program or throw the project away, reach the network or
// start another program.
bool SweepSkips(const QString& item) {
    static const QStringList skipped = {
        QStringLiteral("mnuFileExit"),   QStringLiteral("mnuFileNew"),       QStringLiteral("mnuFileOpen"),
        QStringLiteral("mnuFileCancel"), QStringLiteral("mnuHelpUpdate"),    QStringLiteral("mnuHelpUpdateNow"),
        QStringLiteral("mnuHelpTAV"),    QStringLiteral("mnuVidPKK"),        QStringLiteral("mnuVidNewPoint"),
    };
    return skipped.contains(item) || item.startsWith(QStringLiteral("mnuFileRecent")) || item.startsWith(QStringLiteral("mnuHelpUpdateType")) ||
           item.startsWith(QStringLiteral("mnuVidWMS(")) || item.startsWith(QStringLiteral("mnuPKK")) ||
           item == QStringLiteral("mnuVidPKKweb") || item.startsWith(QStringLiteral("mnuVidWMScache("));
}

// Calls an opener slot as a caller that has nothing filled in yet would.
template <class Call>
Call BlankCall() {
    return Call{};
}
template <>
Servis::AddressCall BlankCall() {
    Servis::AddressCall c;
    c.objAddress = std::make_shared<tavAddress>();
    return c;
}
template <class R>
void CallBlank(const std::function<R()>& slot) {
    slot();
}
template <class R, class Call>
void CallBlank(const std::function<R(Call&)>& slot) {
    Call c = BlankCall<Call>();
    slot(c);
}

struct Screen {
    const char* name;
    QRect area;      // the available area in the widgets' logical pixels
    const char* k;   // the interface factor as stored
};

}  // namespace

TEST(ScreenFit, EveryWindowTheMainWindowOpensFitsALaptopScreenWithItsOkInView) {
    Servis::InstallScreenFit();  // as the program's entry does
    const auto uninstall = qScopeGuard([] { Servis::InstallScreenFit(false); });
    const auto restoreArea = qScopeGuard([] { Servis::SetAvailableScreenAreaForTests(std::nullopt); });
    platform::setUi(std::make_unique<DecliningUi>());
    const auto putBack = qScopeGuard([] { platform::setUi(std::make_unique<testing_support::ScriptedUi>()); });
    const auto previousMenus = controls::SetMenuRunner([](QMenu&) -> QAction* { return nullptr; });
    const auto menus = qScopeGuard([&] { controls::SetMenuRunner(previousMenus); });
    // The desktop's panel takes 40 pixels of the height.
    for (const Screen& s : {Screen{"1366 x 768", QRect(0, 0, 1366, 728), "1"},
                            Screen{"1366 x 768, factor 1.25", QRect(0, 0, 1366, 728), "1,25"},
                            Screen{"1366 x 768 scaled 1.25", QRect(0, 0, 1093, 582), "1"}}) {
        SCOPED_TRACE(s.name);
        testing_support::TempHome home;
        ASSERT_TRUE(QFile::link(QStringLiteral(VEMORA_SOURCE_DIR "/data/XSD"), home.file(QStringLiteral("XSD"))));
        Servis::ResetState();
        tavXML::SaveSettingXML(QStringLiteral("Global"), QStringLiteral("koefInterface"), QString::fromLatin1(s.k));
        Servis::SetAvailableScreenAreaForTests(s.area);
        QList<Placement> seen;
        const auto openOnce = [&](QDialog& d) {
            seen << PlacementOf(d);
            // The dialogs opened from inside others without a slot: the classifier's picker over
            // the address editor, the coordinate systems editor over the project's data.
            if (d.objectName() == QStringLiteral("frmAddress") && Servis::openers().kladr) Servis::openers().kladr(&d);
            if (d.objectName() == QStringLiteral("frmProject"))
                if (auto* edit = d.findChild<QPushButton*>(QStringLiteral("cmdEditCoordSystem")); edit && edit->isEnabled())
                    edit->click();
            d.reject();
        };
        ScopedModalRunner runner(openOnce);
        TAV2 w;
        Servis::settings().intACad = 0;
        w.show();
        QApplication::processEvents();
        // A parcel and a building, so that the contour commands have something to open on; the
        // parcel's permitted use is worded at length, as documents word it.
        for (const auto& [name, kind] : {std::pair{QStringLiteral("ЗУ1"), 5}, std::pair{QStringLiteral("ОКС1"), 1}}) {
            auto c = model_test::MakeContour(model_test::Rect(1000, 2000 + 50 * kind, 30, 30), kind, name);
            if (kind == 5) {
                auto use = std::make_shared<tavLandUse>();
                use->strIspolz = QStringLiteral("для размещения объектов индивидуального жилищного строительства, "
                                                "ведения личного подсобного хозяйства и садоводства ")
                                     .repeated(3);
                c->LandUse = use;
            }
            Servis::project().collPolygons.Add(c, name);
        }
        w.fgKontur_Update(false, false, false, true, false);
        // Closes what a command left open without a modal loop, after looking at it.
        const auto closeTheRest = [&] {
            QApplication::processEvents();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != &w && top->isVisible() && top->isWindow() && top->windowType() != Qt::Popup &&
                    top->windowType() != Qt::ToolTip) {
                    seen << PlacementOf(*top);
                    top->close();
                }
        };
        const auto sweep = [&](const QString& name, const std::function<void()>& open) {
            const qsizetype before = seen.size();
            open();
            closeTheRest();
            for (qsizetype i = before; i < seen.size(); ++i) seen[i].window.prepend(name + QStringLiteral(": "));
            return seen.size() > before;
        };
        // A contour chosen in the list, as the contour commands want one.
        const auto choose = [&](const QString& name) {
            w.fgKontur->ClearSelection();
            for (int row = 0; row < w.fgKontur->rowCount(); ++row)
                if (const auto c = w.fgKontur->Model()->Contour(row); c && c->Name == name) w.fgKontur->SetRow(row);
            w.Lists()->fgKontur_Click();
        };
        // The panel's buttons first, on the contours as made.
        int opened = 0;
        for (const auto& [name, row] : {std::pair{"cmdProject", "ЗУ1"}, std::pair{"cmdKontur", "ЗУ1"},
                                         std::pair{"cmdKontur", "ОКС1"}, std::pair{"cmdSosedi", "ЗУ1"}}) {
            choose(QString::fromUtf8(row));
            QPushButton* b = w.PanelButton(QString::fromLatin1(name));
            ASSERT_TRUE(b) << name;
            if (b->isEnabled()) opened += sweep(QString::fromLatin1(name), [b] { b->click(); });
        }
        // The dialogs the others open, through their slots.
        const Servis::Openers& o = Servis::openers();
        const auto slot = [&](const char* name, const auto& f) {
            if (f) opened += sweep(QString::fromLatin1(name), [&f] { CallBlank(f); });
        };
        slot("documents", o.documents);
        slot("address", o.address);
        slot("clients", o.clients);
        slot("flats", o.flats);
        slot("position", o.position);
        slot("subs", o.subs);
        slot("oldNumbers", o.oldNumbers);
        slot("schemaParcels", o.schemaParcels);
        slot("coordination", o.coordination);
        slot("permited", o.permited);
        slot("landUse", o.landUse);
        slot("declarant", o.declarant);
        slot("changeList", o.changeList);
        // The menus last: their contour commands change the contours' kinds.
        choose(QStringLiteral("ЗУ1"));
        for (QAction* a : w.findChildren<QAction*>()) {
            const QString name = a->objectName();
            if (!name.startsWith(QStringLiteral("mnu")) || a->menu() || a->isSeparator() || !a->isEnabled() ||
                SweepSkips(name))
                continue;
            opened += sweep(name, [a] { a->trigger(); });
        }
        EXPECT_GE(opened, 35) << "the sweep opened few windows";
        for (const Placement& p : seen) {
            EXPECT_TRUE(s.area.contains(p.frame)) << p.window.toStdString() << " at " << p.frame.x() << ","
                                                  << p.frame.y() << " " << p.frame.width() << " x "
                                                  << p.frame.height();
            // On the laptop's own pixels a window's controls fit its width (a long caption is cut).
            if (s.area.width() == 1366) {
                EXPECT_FALSE(p.sideways) << p.window.toStdString() << " scrolls sideways";
            }
            if (!p.ok.isNull()) {
                EXPECT_TRUE(s.area.contains(p.ok) && p.okShown == p.ok)
                    << p.window.toStdString() << ": OK at " << p.ok.x() << "," << p.ok.y() << ", shown "
                    << p.okShown.width() << " x " << p.okShown.height() << " of " << p.ok.width() << " x " << p.ok.height();
            }
        }
        Servis::project().boolSaveZapros = false;
    }
}
