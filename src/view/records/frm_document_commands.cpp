// The document editor's commands that bring documents in from elsewhere or take them out: the
// kind search, the frequent names and issuing bodies (section "Document", keys "List0" and
// "List1"), saving templates, the clipboard text "TAV_CB_DOCUMENT" and the assignment of a
// document as the basis of the project's address, land category or permitted use.

#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QCursor>
#include <QRegularExpression>
#include <QToolButton>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "view/records/frm_document.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/frm_list_find.h"

namespace {

const QString kClipMarker = QStringLiteral("TAV_CB_DOCUMENT");
const QString kSection = QStringLiteral("Document");

QString ListKey(int index) { return QStringLiteral("List") + QString::number(index); }

// Asks before replacing a basis that is set; true to go on.
bool MayReplace(bool isSet, const QString& question) {
    return !isSet || platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion) == platform::vbYes;
}

}  // namespace

bool frmDocument::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 2; ++i)
            if (watched == cmdFindTempate[i] && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                cmdFindTempate_MouseUp(i, 2);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void frmDocument::cmdFind_Click() {
    Servis::RunCommand([&] {
        const Array2D& table = tavXSD::dicts().dicDocuments;
        frmListFind f(this);
        // The search lists the kinds as the kind list shows them, so a found position is a list position.
        for (int row : kindRows_)
            if (row >= 0) f.arrToFG.append(table(row, 0));
        f.Show();
        if (f.lngFind > 0 && f.lngFind <= f.arrToFG.size()) {
            cboCode->setCurrentIndex(f.lngFind - 1);
            cboCode_Click();
        }
    });
}

void frmDocument::cmdFindTempate_Click(int index) {
    Servis::RunCommand([&] {
        const QString unticked = QStringLiteral("-\tq");
        QString rows = Servis::DecodeCRPipe(tavXML::GetSettingXML(kSection, ListKey(index), unticked));
        if (rows.isEmpty()) rows = unticked;
        frmListFind f(this);
        f.strToFG = rows;
        f.IsAddNew = true;
        f.Show();
        if (!f.blnOk) return;
        (index == 0 ? txtName : txtIssueOrgan)->setText(f.strFind);
        tavXML::SaveSettingXML(kSection, ListKey(index), Servis::EncodeCRPipe(f.strToFG2));
    });
}

void frmDocument::cmdFindTempate_MouseUp(int index, int button) {
    if (button != 2) return;
    Servis::RunCommand([&] {
        const QString value = (index == 0 ? txtName : txtIssueOrgan)->text().trimmed();
        if (value.isEmpty()) return;
        if (platform::MsgBox(QStringLiteral("Добавить значение ") + Servis::QuoteChar() + value + Servis::QuoteChar() +
                                 QStringLiteral(" в список часто используемых?"),
                             platform::vbYesNo) != platform::vbYes)
            return;
        QString rows = Servis::DecodeCRPipe(tavXML::GetSettingXML(kSection, ListKey(index)));
        if (!rows.isEmpty()) rows += u'\r';
        rows += value + QStringLiteral("\tq");
        tavXML::SaveSettingXML(kSection, ListKey(index), Servis::EncodeCRPipe(rows));
    });
}

void frmDocument::cmdSave_Click() {
    Servis::RunCommand([&] {
        if (!lstDocuments->currentItem()) {
            platform::MsgBox(QStringLiteral("Выберите документ"), platform::vbOKOnly);
            return;
        }
        QString& templates = Servis::settings().strDocumentsTtp;
        for (int r = lstDocuments->count() - 1; r >= 0; --r) {
            if (!lstDocuments->item(r)->isSelected()) continue;
            const auto& doc = data().collDocuments.Item(r + 1);
            doc->bytStatus = 0;
            if (!templates.isEmpty()) templates += u'\r';
            templates += doc->Save();
        }
    });
}

QString frmDocument::ClipboardText() const {
    QString text = kClipMarker;
    for (int r = 0; r < lstDocuments->count(); ++r)
        if (lstDocuments->item(r)->isSelected()) text += QStringLiteral("\r\n") + data().collDocuments.Item(r + 1)->Save();
    return text;
}

void frmDocument::mnuLstDocumentsCopy_Click() {
    Servis::RunCommand([&] {
        QClipboard* clip = QGuiApplication::clipboard();
        clip->clear();
        clip->setText(ClipboardText());
    });
}

void frmDocument::mnuLstDocumentsPaste_Click() {
    try {
        const QString text = QGuiApplication::clipboard()->text();
        if (text.isEmpty()) return;
        // Lines end at CR LF, CR or LF, as other programs write them; blank lines bring nothing.
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        const QStringList parts = text.split(lineEnd);
        if (parts.first() != kClipMarker) return;
        QList<std::shared_ptr<tavDocument>> pasted;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (parts[i].trimmed().isEmpty()) continue;
            auto doc = std::make_shared<tavDocument>();
            doc->Import(parts[i]);
            pasted.append(doc);
        }
        if (pasted.isEmpty()) return;
        Data& d = data();
        blnLoading = true;
        if (IsStatusSingle()) {
            d.collDocuments = OrderedCollection<std::shared_ptr<tavDocument>>();
            lstDocuments->clear();
            pasted = {pasted.first()};
        }
        Servis::ListBoxUnselectAll(lstDocuments);
        for (const auto& doc : pasted) {
            d.collDocuments.Add(doc);
            lstDocuments->addItem(doc->StringToList());
            lstDocuments->item(lstDocuments->count() - 1)->setSelected(true);
        }
        lstDocuments->setCurrentRow(lstDocuments->count() - 1, QItemSelectionModel::NoUpdate);
        RefreshSelection();
    } catch (const AppError&) {
        // A paste that fails brings nothing and says nothing.
    }
    blnLoading = false;
}

void frmDocument::mnuLstDocumentsExport_Click(int index) {
    try {
        const QList<QListWidgetItem*> selected = lstDocuments->selectedItems();
        if (selected.size() != 1) return;
        const QString line = data().collDocuments.Item(lstDocuments->row(selected.first()) + 1)->Save();
        const bool all = index == 4;
        if (index == 0 || all) {
            if (const auto& address = Servis::project().objAddress) {
                const bool isSet = address->Document != nullptr;
                if (MayReplace(isSet, isSet ? QStringLiteral("Документ-основание для адреса уже установлен: '") +
                                                  address->Document->StringToList() + QStringLiteral("'. Заменить?")
                                            : QString())) {
                    auto doc = std::make_shared<tavDocument>();
                    doc->bytStatus = 5;
                    doc->Import(line);
                    address->Document = doc;
                    // The project's address changed now, whatever this dialog's own ending.
                    controls::mainWindow().SetModified(true);
                }
            }
        }
        const auto& hook = Servis::openers().projectCopies;
        if (!hook) return;
        const Servis::ProjectDialogCopies copies = hook();
        if ((index == 1 || all) && copies.strCategoryDocumentServis) {
            QString& category = *copies.strCategoryDocumentServis;
            if (MayReplace(!category.isEmpty(),
                           QStringLiteral("Документ-основание для категории земли уже установлен. Заменить?"))) {
                category = line;
                if (copies.SetCaptionDocument) copies.SetCaptionDocument();
            }
        }
        if ((index == 2 || all) && copies.objLandUseServis) {
            tavLandUse& use = *copies.objLandUseServis;
            if (MayReplace(use.IsDocument(),
                           QStringLiteral("Документ-основание для вида разрешенного использования уже установлен. Заменить?"))) {
                use.ImportDocument(line);
                if (copies.SetCaptionDocument) copies.SetCaptionDocument();
            }
        }
    } catch (const AppError&) {
        // The assignment ends silently and keeps what it did before the failure.
    }
}

void frmDocument::cmdLoad_Click() {
    Servis::RunCommand([&] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 29;
        grid.IsFind = true;
        grid.targets.documentsSingle = IsStatusSingle();
        grid.targets.documents = [this](const QList<std::shared_ptr<tavDocument>>& chosen, bool replace) {
            Data& d = data();
            if (replace) d.collDocuments = OrderedCollection<std::shared_ptr<tavDocument>>();
            for (const auto& doc : chosen) d.collDocuments.Add(doc);
            LoadDocuments(false);
        };
        grid.Show();
        if (data().bytStatus != 0) RefreshSelection();
    });
}

void frmDocument::ShowListMenu() {
    const int selected = static_cast<int>(lstDocuments->selectedItems().size());
    mnuLstDocumentsCopy->setEnabled(selected >= 1);
    mnuLstDocumentsPaste->setEnabled(QGuiApplication::clipboard()->text().startsWith(kClipMarker));
    mnuLstDocumentsExportTo->menuAction()->setEnabled(selected == 1);
    const bool projectDialog = static_cast<bool>(Servis::openers().projectCopies);
    for (int i : {1, 2}) {
        mnuLstDocumentsExport[i]->setEnabled(projectDialog);
        mnuLstDocumentsExport[i]->setToolTip(projectDialog ? QString()
                                                           : QStringLiteral("Только из окна свойств проекта"));
    }
    controls::ShowPopupMenu(*mnuLstDocuments, QCursor::pos());
}
