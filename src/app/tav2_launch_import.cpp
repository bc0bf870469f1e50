// The coordinate import commands of the main window: "Файл" → "Импорт...", "Координаты" →
// "Импорт координат..." and "Импорт координат из произвольного файла...", the toolbar's
// "OpenKoor" and files dropped on the map. The command itself is Exchange::ImportKoor; the main
// window gives it its undo, lists, status, progress and the project's name.

#include <QAction>
#include <QKeySequence>
#include <QProgressBar>

#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/import_command.h"
#include "model/polygon/polygon.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/exchange/frm_import_free.h"
#include "view/lists/tav2_lists.h"

namespace {

// A new project's title until it is saved or named.
const QString kImportUnnamedTitle = QStringLiteral("Проект1");

}  // namespace

void TAV2::BuildImportCommands() {
    QAction* fileImport = Menu(QStringLiteral("mnuFileImport"));
    fileImport->setEnabled(true);
    fileImport->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    fileImport->setShortcutContext(Qt::WindowShortcut);
    connect(fileImport, &QAction::triggered, this, [this] { mnuFileImport_Click(); });
    EnableItem(QStringLiteral("mnuJobOpen"), true);
    connect(Menu(QStringLiteral("mnuJobOpen")), &QAction::triggered, this, [this] { mnuJobOpen_Click(); });
    EnableItem(QStringLiteral("mnuJobImportFree"), true);
    connect(Menu(QStringLiteral("mnuJobImportFree")), &QAction::triggered, this, [this] { mnuJobImportFree_Click(); });
    if (QAction* b = Button(QStringLiteral("OpenKoor"))) b->setEnabled(true);
}

void TAV2::mnuFileImport_Click() { mnuJobOpen_Click(); }

void TAV2::mnuJobOpen_Click() { ImportKoor(true); }

void TAV2::mnuJobImportFree_Click() { frmImportFree::ShowImportFree(this); }

bool TAV2::IsImportExt(const QString& ext) { return Exchange::IsImportExt(ext); }

bool TAV2::CmnDlgImpKoor(const QString& strTempFolder, quint8 bytType, bool blnShowDialog) {
    Exchange::ImportState state{collImportFiles_, initDirOpen_};
    const bool chosen = Exchange::CmnDlgImpKoor(state, strTempFolder, bytType, blnShowDialog);
    collImportFiles_ = state.collFilesImport;
    initDirOpen_ = state.strFileImport;
    return chosen;
}

void TAV2::AddToPolAll(const tavPolygon& PolCache) { lists_->AddToPolAll(PolCache); }
void TAV2::TakeIntoPolAll(const tavPolygon& points) { lists_->TakeIntoPolAll(points); }

void TAV2::ImportKoor(bool blnShowDialog) {
    auto& pr = Servis::project();
    const qsizetype points = pr.PolAll ? pr.PolAll->objTochki->Count() : 0;
    const qsizetype contours = pr.collPolygons.Count();
    Exchange::ImportHooks hooks;
    hooks.AddUndo = [this](quint8 scope, quint8 kind) { AddUndo(scope, kind); };
    hooks.AddToPolAll = [this](const tavPolygon& pol) { AddToPolAll(pol); };
    hooks.TakeIntoPolAll = [this](const tavPolygon& pol) { lists_->TakeIntoPolAll(pol); };
    hooks.fgKontur_Update = [this] { fgKontur_Update(true, true, true, true, true); };
    hooks.fgAllZap = [this] { fgAllZap(); };
    hooks.SetStatus = [this](const QString& text) { SetStatus(text); };
    hooks.ProgressStart = [this] { ProgressStart(); };
    hooks.Progress = [this](int percent) {
        if (pole && pole->ProgressBar1) pole->ProgressBar1->setValue(percent);
    };
    hooks.ProgressEnd = [this] {
        if (pole && pole->ProgressBar1) pole->ProgressBar1->setVisible(false);
    };
    hooks.ChooseWGSCoordSystem = [] { return Servis::ChooseWGSCoordSystem(); };
    hooks.ProjectName = [this] {
        return strInitDir().isEmpty() && strFileTitle_ == kImportUnnamedTitle ? QString() : strFileTitle_;
    };
    hooks.SetProjectName = [this](const QString& name) {
        strFileTitle_ = name;
        SetCaption(name);
    };
    hooks.ImportXMLFile = [this](const QString& path, Exchange::XmlBatch& batch) { return ImportXMLFile(path, batch); };
    Exchange::ImportState state{collImportFiles_, initDirOpen_};
    Exchange::ImportKoor(state, blnShowDialog, hooks);
    collImportFiles_ = state.collFilesImport;
    initDirOpen_ = state.strFileImport;
    // What the files brought is a change of the project.
    const qsizetype pointsAfter = pr.PolAll ? pr.PolAll->objTochki->Count() : 0;
    if (pointsAfter != points || pr.collPolygons.Count() != contours) SetModified(true);
}
