// The previous numbers editor's list menu: entries on the clipboard as "TAV_CB_OLD_NUMBERS" and
// their record lines, and a column of cadastral numbers imported as entries.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QListWidget>
#include <QMenu>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "model/model_support.h"
#include "view/buildings/frm_old_number.h"

namespace {

const QString& OldNumbersClipboardHeader() {
    static const QString h = QStringLiteral("TAV_CB_OLD_NUMBERS");
    return h;
}

// A clipboard that cannot be read counts as empty.
QString OldNumbersClipboardText() {
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

}  // namespace

void frmOldNumber::ShowOldNumbersMenu() {
    const QString text = OldNumbersClipboardText();
    mnuLstCopy->setEnabled(SelectedCount() >= 1);
    mnuLstPaste->setEnabled(text.startsWith(OldNumbersClipboardHeader()));
    mnuLstImportKN->setEnabled(IsFormatMP && model_detail::IsTextFilled(text));
    controls::ShowPopupMenu(*mnuLst, QCursor::pos());
}

QString frmOldNumber::CopyOldNumbersText() const {
    QString text = OldNumbersClipboardHeader();
    for (int i = 0; i < lstOldNumbers->count() && i < collOldNumbers.Count(); ++i)
        if (lstOldNumbers->item(i)->isSelected()) text += QStringLiteral("\r\n") + collOldNumbers.Item(i + 1)->Save();
    return text;
}

void frmOldNumber::mnuLstCopy_Click() {
    Servis::RunCommand([this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(CopyOldNumbersText());
    });
}

OldNumberList frmOldNumber::PasteOldNumbersText(const QString& text, bool selectNew, bool addToList) {
    OldNumberList read;
    if (text.isEmpty()) return read;
    // A record line may hold a LF inside its nested address: the lines part at CR LF only.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.first() != OldNumbersClipboardHeader()) return read;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        auto e = std::make_shared<tavOldNumber>();
        e->Import(lines.at(i));
        if (!IsFormatMP) e->TypeKN = 2;
        read.Add(e);
    }
    if (read.Count() > 0 && addToList) AppendEntries(read, selectNew);
    return read;
}

void frmOldNumber::AppendEntries(const OldNumberList& entries, bool selectNew) {
    listBusy_ = true;
    const int first = lstOldNumbers->count();
    for (const auto& e : entries) {
        collOldNumbers.Add(e);
        lstOldNumbers->addItem(e->StringToList());
    }
    if (selectNew) {
        Servis::ListBoxUnselectAll(lstOldNumbers);
        for (int i = first; i < lstOldNumbers->count(); ++i) lstOldNumbers->item(i)->setSelected(true);
        lstOldNumbers->setCurrentRow(lstOldNumbers->count() - 1, QItemSelectionModel::NoUpdate);
    }
    listBusy_ = false;
    lstOldNumbers_Click();
}

void frmOldNumber::mnuLstPaste_Click() {
    try {
        PasteOldNumbersText(OldNumbersClipboardText(), true, true);
    } catch (const AppError&) {
    }
    listBusy_ = false;
}

void frmOldNumber::ImportKNFromText(const QString& text) {
    QString lines = text;
    // A column copied from any system: CR LF, CR or LF line ends.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    if (lines.isEmpty()) return;
    for (const QString& line : lines.split(u'\r')) {
        QString number = Servis::RemoveSpaces(line.trimmed());
        if (Servis::TestKN(number, Servis::KNParcel)) AddOldNumber(line, false);
    }
}

void frmOldNumber::mnuLstImportKN_Click() {
    try {
        ImportKNFromText(OldNumbersClipboardText());
    } catch (const AppError&) {
    }
    listBusy_ = false;
}
