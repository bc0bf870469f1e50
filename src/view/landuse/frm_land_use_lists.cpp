// The land use dialog (see frm_land_use.h): the limit sizes, the searches, the permitted-use list
// and the establishing document.

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "platform/ui.h"
#include "view/landuse/frm_land_use.h"
#include "view/landuse/landuse_form_utils.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/frm_list_find.h"

namespace {

// The limit-size table as it stands now (the list editor may have changed it): full name, short
// name, minimum, maximum.
Array2D LandUseLimitTable() {
    return Servis::StringToArray2D(Servis::settings().strLimMinMax, QStringLiteral("\r"), QStringLiteral("\t"));
}

// A size box holding a number other than 0.
bool LandUseSizeFilled(const tavText* box) { return !box->Text().trimmed().isEmpty() && box->TextDouble() != 0; }

}  // namespace

void frmLandUse::FillLimitNamesCombo(int index) {
    QComboBox* combo = index == 0 ? cboIspolz : cboPermittedUseText;
    const bool loading = blnLoading;
    blnLoading = true;
    const QString text = combo->currentText();
    combo->clear();
    const Array2D table = LandUseLimitTable();
    for (qsizetype r = 0; r < table.Rows(); ++r) combo->addItem(table.At(r, 0));
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    blnLoading = loading;
}

void frmLandUse::ApplyLimitSizesRow(int row) {
    const Array2D table = LandUseLimitTable();
    if (row < 0 || row >= table.Rows()) return;
    if ((LandUseSizeFilled(txtMax_Area) || LandUseSizeFilled(txtMin_Area)) &&
        platform::MsgBox(QStringLiteral("Заменить предельные размера участка?"), platform::vbYesNo) != platform::vbYes)
        return;
    txtMin_Area->setText(table.At(row, 2));
    txtMax_Area->setText(table.At(row, 3));
}

void frmLandUse::cboIspolz_Click() {
    if (blnLoading) return;
    Servis::RunCommand([this] { ApplyLimitSizesRow(cboIspolz->currentIndex()); });
}

void frmLandUse::cboPermittedUseText_Click() {
    StorePermittedUseEdits();
    if (blnLoading) return;
    Servis::RunCommand([this] { ApplyLimitSizesRow(cboPermittedUseText->currentIndex()); });
}

void frmLandUse::cmdIspolz_Click(int index) {
    Servis::RunCommand([this, index] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 2;
        grid.IsFind = true;
        grid.Show();
        FillLimitNamesCombo(index);
    });
}

void frmLandUse::cmdIspolzFind_Click(int index) {
    Servis::RunCommand([this, index] {
        const Array2D table = LandUseLimitTable();
        frmListFind find(this);
        for (qsizetype r = 0; r < table.Rows(); ++r) find.arrToFG.append(table.At(r, 0));
        find.Show();
        QComboBox* combo = index == 0 ? cboIspolz : cboPermittedUseText;
        if (find.lngFind <= 0 || find.lngFind > combo->count()) return;
        combo->setCurrentIndex(find.lngFind - 1);
        if (index == 0) cboIspolz_Click();
        else cboPermittedUseText_Click();
    });
}

void frmLandUse::cmdUtilization_Click(int index) {
    Servis::RunCommand([this, index] {
        const Array2D& table = index == 0 ? tavXSD::dicts().dicUtilizations : tavXSD::dicts().dicAllowedUse;
        frmListFind find(this);
        for (qsizetype r = 0; r < table.Rows(); ++r) find.arrToFG.append(table.At(r, 0));
        find.Show();
        if (find.lngFind <= 0 || find.lngFind > table.Rows()) return;
        QComboBox* combo = index == 0 ? cboUtilization : index == 1 ? cboAllowedUse : cboPermittedAllowedUse;
        combo->setCurrentIndex(find.lngFind - 1);
        if (index == 2) StorePermittedUseEdits();
    });
}

// ---- the permitted uses ------------------------------------------------------------------------

int frmLandUse::SelectedCount() const { return static_cast<int>(lstPermitUses->selectedItems().size()); }

void frmLandUse::LoadLandUsePermitteds() {
    blnLoading = true;
    auto& uses = objLandUse->collPermitUses;
    if (uses.Count() == 0) uses.Add(std::make_shared<tavLandUsePermitted>());
    lstPermitUses->clear();
    for (const auto& u : uses) lstPermitUses->addItem(u->StringToList());
    lstPermitUses->setCurrentRow(0);
    lstPermitUses->item(0)->setSelected(true);
    lstPermitUses_Click();
    blnLoading = false;
}

void frmLandUse::lstPermitUses_Click() {
    Servis::RunCommand([this] {
        if (!blnLoading) StorePermittedUseEdits();
        intCurrent = -1;
        if (SelectedCount() == 1 && lstPermitUses->currentRow() >= 0 &&
            lstPermitUses->currentRow() < objLandUse->collPermitUses.Count()) {
            const bool loading = blnLoading;
            blnLoading = true;
            ShowPermittedUse();
            blnLoading = loading;
            intCurrent = lstPermitUses->currentRow();
        }
        const bool any = SelectedCount() > 0;
        for (QPushButton* b : {cmdDel, cmdUp, cmdDown}) b->setEnabled(any);
    });
}

void frmLandUse::ShowPermittedUse() {
    if (SelectedCount() != 1) return;
    const auto& u = objLandUse->collPermitUses.Item(lstPermitUses->currentRow() + 1);
    LandUseForms::ShowCodeInCombo(cboPermittedAllowedUse, tavXSD::dicts().dicAllowedUse, u->strAllowedUse);
    cboPermittedUseText->setEditText(u->strPermittedUseText);
}

void frmLandUse::StorePermittedUseEdits() {
    if (intCurrent < 0 || SelectedCount() != 1 || blnLoading) return;
    if (intCurrent >= objLandUse->collPermitUses.Count()) return;
    const auto& u = objLandUse->collPermitUses.Item(intCurrent + 1);
    u->strAllowedUse = LandUseForms::ComboCode(cboPermittedAllowedUse, tavXSD::dicts().dicAllowedUse, u->strAllowedUse);
    u->strPermittedUseText = cboPermittedUseText->currentText();
    if (QListWidgetItem* item = lstPermitUses->item(intCurrent)) item->setText(u->StringToList());
}

void frmLandUse::cmdAdd_Click() {
    Servis::RunCommand([this] {
        StorePermittedUseEdits();
        blnLoading = true;
        auto u = std::make_shared<tavLandUsePermitted>();
        objLandUse->collPermitUses.Add(u);
        lstPermitUses->addItem(u->StringToList());
        Servis::ListBoxUnselectAll(lstPermitUses);
        lstPermitUses->setCurrentRow(lstPermitUses->count() - 1);
        lstPermitUses->item(lstPermitUses->count() - 1)->setSelected(true);
        lstPermitUses_Click();
    });
    blnLoading = false;
}

void frmLandUse::cmdDel_Click() {
    Servis::RunCommand([this] {
        const QListWidgetItem* current = lstPermitUses->currentItem();
        if (!current || current->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите строку"), platform::vbOKOnly);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbQuestion | platform::vbYesNo) !=
            platform::vbYes)
            return;
        blnLoading = true;
        for (int i = lstPermitUses->count() - 1; i >= 0; --i) {
            if (!lstPermitUses->item(i)->isSelected()) continue;
            objLandUse->collPermitUses.Remove(i + 1);
            delete lstPermitUses->takeItem(i);
        }
        intCurrent = -1;
        blnLoading = false;
        // The list is never left empty: one new permitted use takes the last one's place.
        if (lstPermitUses->count() == 0) cmdAdd_Click();
        blnLoading = true;
        Servis::ListBoxUnselectAll(lstPermitUses);
        lstPermitUses->setCurrentRow(0);
        lstPermitUses->item(0)->setSelected(true);
        lstPermitUses_Click();
    });
    blnLoading = false;
}

void frmLandUse::MovePermitUses(int step) {
    const int n = lstPermitUses->count();
    auto& uses = objLandUse->collPermitUses;
    if (n == 0 || n != uses.Count() || lstPermitUses->item(step < 0 ? 0 : n - 1)->isSelected()) return;
    StorePermittedUseEdits();
    blnLoading = true;
    int current = -1;
    for (int k = 0; k < n; ++k) {
        const int i = step < 0 ? k : n - 1 - k;
        if (!lstPermitUses->item(i)->isSelected()) continue;
        std::swap(uses.Item(i + 1), uses.Item(i + step + 1));
        QListWidgetItem* item = lstPermitUses->takeItem(i);
        lstPermitUses->insertItem(i + step, item);
        item->setSelected(true);
        current = i + step;
    }
    if (current >= 0) lstPermitUses->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    lstPermitUses_Click();
    blnLoading = false;
}

void frmLandUse::cmdUp_Click() {
    try {
        MovePermitUses(-1);
    } catch (const AppError&) {
    }
    blnLoading = false;
}

void frmLandUse::cmdDown_Click() {
    try {
        MovePermitUses(1);
    } catch (const AppError&) {
    }
    blnLoading = false;
}

// ---- the document ------------------------------------------------------------------------------

void frmLandUse::cmdDocUtilization_Click() {
    Servis::RunCommand([this] {
        if (!Servis::openers().documents) return;
        auto doc = std::make_shared<tavDocument>();
        if (objLandUse->objDocument) {
            doc->bytStatus = objLandUse->objDocument->bytStatus;
            doc->Import(objLandUse->objDocument->Save());
        } else {
            doc->strCode = QStringLiteral("558209000000");
        }
        Servis::DocumentsCall call;
        call.collDocuments.Add(doc);
        call.bytStatus = 4;
        Servis::openers().documents(call);
        if (call.bytStatus != 101) return;
        objLandUse->objDocument = call.collDocuments.Count() > 0 ? call.collDocuments.Item(1) : nullptr;
        SetCaptionDocument();
    });
}
