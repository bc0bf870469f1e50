// Texts that a laptop's screen (1366 x 768) showed cut: each control's text measured against the
// width it is given in its window as the window opens there.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "../controls/modal_runner.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/buildings/frm_skp_tp.h"
#include "view/print/frm_print.h"
#include "view/project/frm_project.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/frm_list_find.h"

namespace {

// With VEMORA_SCREENSHOT_DIR set, the window as it shows the control.
void Shot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    window.grab().save(folder + u'/' + name + QStringLiteral("-1366x768.png"));
}

// One text of a control: the width it needs and the width it has.
struct Measured {
    QString text;
    int needed = 0;
    int given = 0;
};

// The texts of a control as its kind shows them: a button's caption, a grid's column headers, the
// items of a combo box's open list.
QList<Measured> TextsOf(QWidget* w) {
    QList<Measured> out;
    if (auto* grid = qobject_cast<GridControl*>(w)) {
        QHeaderView* h = grid->fg()->horizontalHeader();
        // A caption shows as far as its column is in view, in the grid and in its window: the grid
        // scrolled to its left edge.
        QWidget* window = grid->window();
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i)) continue;
            const QRect inView = QRect(h->sectionViewportPosition(i), 0, h->sectionSize(i), 1) & h->viewport()->rect();
            const QRect inWindow =
                QRect(h->viewport()->mapTo(window, inView.topLeft()), inView.size()) & window->rect();
            out.append({grid->fg()->model()->headerData(i, Qt::Horizontal).toString(), h->sectionSizeHint(i),
                        inWindow.width()});
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = combo->view();
        for (int i = 0; i < combo->count(); ++i)
            out.append({combo->itemText(i), view->sizeHintForIndex(view->model()->index(i, 0)).width(),
                        view->viewport()->width()});
        if (const QString folder = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR"); !folder.isEmpty())
            view->window()->grab().save(folder + u'/' + combo->window()->objectName() + u'-' + combo->objectName() +
                                        QStringLiteral("-list-1366x768.png"));
        combo->hidePopup();
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        out.append({button->text(), button->QPushButton::sizeHint().width(), button->width()});
    } else if (auto* option = qobject_cast<QAbstractButton*>(w)) {
        out.append({option->text(), option->sizeHint().width(), option->width()});
    }
    return out;
}

// The page of a tab widget that holds the control made current, so that it is laid out.
void ShowItsTab(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            tabs && tabs->indexOf(p) >= 0)
            tabs->setCurrentWidget(p);
}

}  // namespace

TEST(TextsWhole, EachTextShowsWholeOnALaptopScreen) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    Servis::InstallScreenFit();
    const auto uninstall = qScopeGuard([] { Servis::InstallScreenFit(false); });
    Servis::SetAvailableScreenAreaForTests(QRect(0, 0, 1366, 728));
    const auto restoreArea = qScopeGuard([] { Servis::SetAvailableScreenAreaForTests(std::nullopt); });

    const struct {
        const char* window;
        quint8 projectType;
        const char* control;
    } cases[] = {
        {"frmProject", 0, "cmdLandUse"},         // the boundary plan's tab
        {"frmProject", 0, "tavFGish"},           // the basis points
        {"frmListFind", 0, "tavFGfind"},         // a document's search
        {"frmGrid 23", 0, "tavFG"},              // the catalogue of source points
        {"frmGrid 48", 0, "tavFG"},              // the project's additional engineers
        {"frmSkpTP", 1, "tavFGskp"},             // the area error's figures
        {"frmPrint", 1, "optOrientation(1)"},
        {"frmPrint", 1, "optOrientation(2)"},
        {"frmPrint", 1, "cboCherteg"},           // the technical plan's drawing kinds
        {"frmPrint", 1, "cboCADaddTiles"},       // the basemaps beside them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.control);
        Servis::project().bytProjectType = c.projectType;
        QList<Measured> texts;
        const auto measure = [&](QWidget& window) {
            QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(c.control));
            ASSERT_TRUE(w);
            ShowItsTab(w);
            QApplication::processEvents();
            texts = TextsOf(w);
            Shot(window, QString::fromLatin1(c.window).remove(u' ') + u'-' + w->objectName());
        };
        ScopedModalRunner run([&](QDialog& d) {
            measure(d);
            d.reject();
        });
        const QString window = QString::fromLatin1(c.window);
        if (window == QStringLiteral("frmProject")) {
            frmProject f;
            f.Show();
        } else if (window == QStringLiteral("frmListFind")) {
            frmListFind f;
            f.arrToFG = {QStringLiteral("Паспорт гражданина Российской Федерации")};
            f.Show();
        } else if (window.startsWith(QStringLiteral("frmGrid"))) {
            Servis::refLists().bytGridKind = static_cast<quint8>(window.mid(8).toInt());
            frmGrid f;
            f.Show();
        } else if (window == QStringLiteral("frmSkpTP")) {
            frmSkpTP f;
            f.Show();
        } else {
            // The longest kind chosen: the box shows it cut with "…", the list whole.
            Servis::project().bytPrintCherteg = 2;
            frmPrint f;
            f.Form_Load();
            f.show();
            QApplication::processEvents();
            measure(f);
            f.close();
        }
        ASSERT_FALSE(texts.isEmpty());
        for (const Measured& m : texts)
            EXPECT_LE(m.needed, m.given) << m.text.toStdString() << " needs " << m.needed << " px, has " << m.given;
    }
}
