// The premises editor's list: add, delete, move up and down, the six linked editors on the current
// record, and the clipboard text "TAV_CB_FLATS" with the list's context menu.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "common/error.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "model/records/address.h"
#include "platform/ui.h"
#include "view/buildings/frm_flat.h"
#include "view/buildings/list_moves.h"

namespace {

const QString& FlatsClipboardHeader() {
    static const QString h = QStringLiteral("TAV_CB_FLATS");
    return h;
}

}  // namespace

void frmFlat::cmdAdd_Click() {
    try {
        listBusy_ = true;
        lstFlats->clearSelection();
        auto record = std::make_shared<tavFlat>();
        record->IsMM = IsMM;
        collFlats.Add(record);
        lstFlats->addItem(record->StringToList(true));
        const int row = lstFlats->count() - 1;
        lstFlats->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        lstFlats->item(row)->setSelected(true);
        listBusy_ = false;
        RefreshSelection();
        if (cboAssignation_Code->isVisible()) cboAssignation_Code->setFocus();
    } catch (const AppError&) {
        listBusy_ = false;
    }
}

void frmFlat::cmdDel_Click() {
    Servis::RunCommand([this] {
        const QListWidgetItem* current = lstFlats->currentItem();
        if (!current || current->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите строку в списке"), platform::vbCritical);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbQuestion | platform::vbYesNo) !=
            platform::vbYes)
            return;
        listBusy_ = true;
        Buildings::RemoveSelectedRows(lstFlats, collFlats);
        listBusy_ = false;
        RefreshSelection();
    });
}

void frmFlat::MoveSelected(int step) {
    if (!Buildings::CanMoveSelectedRows(lstFlats, collFlats, step)) return;
    listBusy_ = true;
    Buildings::MoveSelectedRows(lstFlats, collFlats, step);
    listBusy_ = false;
}

void frmFlat::cmdUp_Click() {
    try {
        MoveSelected(-1);
    } catch (const AppError&) {
        listBusy_ = false;
    }
    RefreshSelection();
}

void frmFlat::cmdDown_Click() {
    try {
        MoveSelected(+1);
    } catch (const AppError&) {
        listBusy_ = false;
    }
    RefreshSelection();
}

void frmFlat::cmdPosition_Click() { ApplyEdit(cmdPosition); }
void frmFlat::cmdSubsFlat_Click() { ApplyEdit(cmdSubsFlat); }
void frmFlat::cmdOldNumbers_Click() { ApplyEdit(cmdOldNumbers); }
void frmFlat::cmdOldNumbersOKS_Click() { ApplyEdit(cmdOldNumbersOKS); }
void frmFlat::cmdAddress_Click() { ApplyEdit(cmdAddress); }
void frmFlat::cmdAddressOKS_Click() { ApplyEdit(cmdAddressOKS); }

// The editors give back their text only after OK: a cancelled editor, also in a mass edit,
// changes no record.
void frmFlat::OpenLinkedEditor(QWidget* button, const FlatPtr& current) {
    const auto& o = Servis::openers();
    QList<FlatPtr> selected;
    for (int i = 0; i < lstFlats->count() && i < collFlats.Count(); ++i)
        if (lstFlats->item(i)->isSelected()) selected.append(collFlats.Item(i + 1));
    if (button == cmdPosition) {
        if (!o.position) return;
        Servis::PositionCall call;
        call.strLevelsCache = current->strLevelsFlat;
        call.blnOneLevel = IsMM;
        if (o.position(call))
            for (const auto& r : selected) r->strLevelsFlat = call.strLevelsCache;
        for (const auto& r : selected) r->UpdateSKP();
        RefreshListTexts();
    } else if (button == cmdSubsFlat) {
        if (!o.subs) return;
        Servis::SubsCall call;
        call.strSubsCache = current->strSubsFlat;
        if (o.subs(call))
            for (const auto& r : selected) r->strSubsFlat = call.strSubsCache;
    } else if (button == cmdOldNumbers || button == cmdOldNumbersOKS) {
        if (!o.oldNumbers) return;
        const bool ofBuilding = button == cmdOldNumbersOKS;
        Servis::OldNumbersCall call;
        call.strOldNumbers = ofBuilding ? current->strOldNumbersFlatOKS : current->strOldNumbersFlat;
        call.strCaption = ofBuilding ? QStringLiteral("Ранее присвоенные номера здания или сооружения")
                                     : QStringLiteral("Ранее присвоенные государственные учетные номера помещения");
        if (o.oldNumbers(call))
            for (const auto& r : selected) (ofBuilding ? r->strOldNumbersFlatOKS : r->strOldNumbersFlat) = call.strOldNumbers;
    } else if (button == cmdAddress || button == cmdAddressOKS) {
        if (!o.address) return;
        const bool ofBuilding = button == cmdAddressOKS;
        Servis::AddressCall call;
        call.objAddress = ofBuilding ? objAddressOKS : objAddressFlat;
        if (!call.objAddress || !o.address(call)) return;
        ShowAddressCaptions();
        Servis::UnloadFormByName(QStringLiteral("frmAddress"));
        const QString line = call.objAddress->Save();
        for (const auto& r : selected) {
            AddressPtr& target = ofBuilding ? r->AddressOKSObj : r->AddressObj;
            if (target == call.objAddress) continue;
            if (!target) target = std::make_shared<tavAddress>();
            target->Import(line);
        }
    }
}

QString frmFlat::CopyText() const {
    QString text = FlatsClipboardHeader();
    for (int i = 0; i < lstFlats->count() && i < collFlats.Count(); ++i)
        if (lstFlats->item(i)->isSelected()) text += QStringLiteral("\r\n") + collFlats.Item(i + 1)->Save();
    return text;
}

void frmFlat::SelectOnly(int first, int last) {
    lstFlats->clearSelection();
    for (int i = first; i <= last && i < lstFlats->count(); ++i) lstFlats->item(i)->setSelected(true);
    if (first < lstFlats->count()) lstFlats->setCurrentRow(first, QItemSelectionModel::NoUpdate);
}

frmFlat::FlatList frmFlat::PasteText(const QString& text, bool select, bool add) {
    FlatList read;
    if (text.isEmpty()) return read;
    // Records are split at CR LF only: a record's one-line fields may hold a lone LF.
    const QStringList parts = text.split(QStringLiteral("\r\n"));
    if (parts.first() != FlatsClipboardHeader()) return read;
    if (ContourMode() &&
        platform::MsgBox(QStringLiteral("Заменить сведения о машино-месте на данные из буфера обмена"),
                         platform::vbQuestion | platform::vbYesNo) != platform::vbYes)
        return read;
    // Every line is read before any is added: a line that does not read changes nothing.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        auto record = std::make_shared<tavFlat>();
        record->Import(parts[i]);
        read.Add(record);
    }
    if (!add || read.Count() == 0) return read;
    listBusy_ = true;
    if (ContourMode()) {
        // The contour's one record is replaced by the first pasted one.
        collFlats = FlatList();
        lstFlats->clear();
    }
    const int first = lstFlats->count();
    for (const auto& record : read) {
        record->IsMM = IsMM;
        collFlats.Add(record);
        lstFlats->addItem(record->StringToList(true));
        if (ContourMode()) break;
    }
    if (select) SelectOnly(first, lstFlats->count() - 1);
    listBusy_ = false;
    if (select) RefreshSelection();
    return read;
}

void frmFlat::ShowListMenu() {
    mnuLstCopy->setEnabled(SelectedCount() >= 1);
    mnuLstPaste->setEnabled(QApplication::clipboard()->text().startsWith(FlatsClipboardHeader()));
    controls::ShowPopupMenu(*mnuLst, QCursor::pos());
}

void frmFlat::mnuLstCopy_Click() {
    Servis::RunCommand([this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(CopyText());
    });
}

void frmFlat::mnuLstPaste_Click() {
    try {
        PasteText(QApplication::clipboard()->text(), true, true);
    } catch (const AppError&) {
        listBusy_ = false;
    }
}
