// The project dialog's grid of initial points and the source-point catalogue: the catalogue
// editor, the automatic choice of the nearest catalogue points with its radius menu, the menu of
// sign states and the grid's rows sent to the catalogue.

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

#include "common/error.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "model/records/ish_punkt_auto.h"
#include "view/project/frm_project.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/setting_lists.h"

namespace {

const QString kProjectKatalogSection = QStringLiteral("MZ");
const QString kProjectKatalogKey = QStringLiteral("strKatalog3");

// Opens a menu under the pointer.
void ProjectFilesPopup(QMenu* menu) { controls::ShowPopupMenu(*menu, QCursor::pos()); }

}  // namespace

void frmProject::ConnectCatalogueHandlers() {
    mnuListIshPunktState = new QMenu(this);
    mnuListIshPunktState->setObjectName(QStringLiteral("mnuListIshPunktState0"));
    const QStringList states = {QStringLiteral("сохранился"), QStringLiteral("не обнаружен"), QStringLiteral("утрачен")};
    for (int i = 1; i <= 3; ++i) {
        QAction* a = mnuListIshPunktState->addAction(states[i - 1]);
        a->setObjectName(QStringLiteral("mnuListIshPunktState(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { mnuListIshPunktState_Click(i); });
    }
    mnuListIshPunktRadius = new QMenu(this);
    mnuListIshPunktRadius->setObjectName(QStringLiteral("mnuListIshPunktRadius0"));
    for (int km : {20, 50, 100}) {
        QAction* a = mnuListIshPunktRadius->addAction(QStringLiteral("Искать в пределах %1км").arg(km));
        a->setObjectName(QStringLiteral("mnuListIshPunktRadius(%1)").arg(km));
        connect(a, &QAction::triggered, this, [this, km] { mnuListIshPunktRadius_Click(km); });
    }
    connect(cmdKatalog, &QPushButton::clicked, this, [this] { cmdKatalog_Click(); });
    connect(cmdKatalogAuto, &QPushButton::clicked, this, [this] { SelectIshPunktyAuto(100000000); });
    cmdKatalogAuto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cmdKatalogAuto, &QWidget::customContextMenuRequested, this,
            [this] { ProjectFilesPopup(mnuListIshPunktRadius); });
    connect(tavFGish, &GridControl::Click, this,
            [this](quint8 col, qint32 row, qint16 button, float, float) { tavFGish_Click(col, row, button); });
    connect(tavFGish, &GridControl::SaveToKatalog, this, [this] { tavFGish_SaveToKatalog(); });
}

void frmProject::cmdKatalog_Click() {
    Servis::RunCommand([&] {
        strIshPunktyMem = tavFGish->Clip2();
        RememberUndoValue(tavFGish);
        Servis::refLists().bytGridKind = 23;
        frmGrid& grid = frmGrid::Default();
        grid.IsFind = true;
        grid.strFGish = tavFGish->Clip2();
        if (grid.Show() == QDialog::Accepted && grid.strFGish != tavFGish->Clip2()) tavFGish->Clip(grid.strFGish);
        strIshPunktyMem = tavFGish->Clip2();
        AddUndo(tavFGish);
    });
}

void frmProject::SelectIshPunktyAuto(double radius) {
    Servis::RunCommand([&] {
        const QString before = tavFGish->Clip2();
        const QString catalogue = Servis::LoadSettingList(kProjectKatalogSection, kProjectKatalogKey);
        // The whole new text first: a coordinate that is not a number stops here, with the grid and
        // the undo history untouched.
        const std::optional<QString> after =
            Servis::SelectIshPunktyAuto(before, catalogue, Servis::project().collPolygons, radius);
        if (!after) return;
        strIshPunktyMem = before;
        RememberUndoValue(tavFGish);
        if (*after != before) tavFGish->Clip(*after);
        strIshPunktyMem = tavFGish->Clip2();
        AddUndo(tavFGish);
    });
}

void frmProject::mnuListIshPunktRadius_Click(int index) { SelectIshPunktyAuto(index * 1000.0); }

void frmProject::tavFGish_Click(quint8 col, qint32 row, qint16 button) {
    if (button != 2 || row <= 0 || col < 6 || col > 8) return;
    bytColMnu = col;
    ProjectFilesPopup(mnuListIshPunktState);
}

void frmProject::mnuListIshPunktState_Click(int index) {
    const QList<QAction*> items = mnuListIshPunktState->actions();
    if (index < 1 || index > items.size()) return;
    tavFGish->ColSelValue(bytColMnu, items[index - 1]->text());
}

void frmProject::tavFGish_SaveToKatalog() {
    Servis::RunCommand([&] {
        const QString catalogue =
            Servis::LoadSettingList(kProjectKatalogSection, kProjectKatalogKey, Servis::DefaultKatalog());
        Servis::StoreSettingList(kProjectKatalogSection, kProjectKatalogKey,
                                 Servis::KatalogWithRows(catalogue, tavFGish->ToKatalog()));
    });
}
