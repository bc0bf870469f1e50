// The grid control's mouse release, its two pop-up menus and the row clipboard: the row menu
// (copy, paste, to the catalogue of source points) and the column-meaning menu of the header.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <algorithm>

#include "common/error.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"

namespace {
const QString kRecordPrefix = QStringLiteral("TAV_CB_");
}  // namespace

void GridControl::createMenus() {
    mnuLst_ = new QMenu(this);
    mnuLst_->setObjectName(QStringLiteral("mnuLst"));
    QAction* copy = mnuLst_->addAction(QStringLiteral("Копировать"));
    copy->setObjectName(QStringLiteral("mnuLstCopy"));
    connect(copy, &QAction::triggered, this, [this] { mnuLstCopy_Click(); });
    QAction* paste = mnuLst_->addAction(QStringLiteral("Вставить"));
    paste->setObjectName(QStringLiteral("mnuLstPaste"));
    connect(paste, &QAction::triggered, this, [this] { mnuLstPaste_Click(); });
    mnuLstToKatalog_ = mnuLst_->addAction(QStringLiteral("Сохранить в каталог исходных пунктов"));
    mnuLstToKatalog_->setObjectName(QStringLiteral("mnuLstToKatalog"));
    mnuLstToKatalog_->setVisible(false);
    connect(mnuLstToKatalog_, &QAction::triggered, this, [this] { mnuLstToKatalog_Click(); });

    mnuFG_ = new QMenu(this);
    mnuFG_->setObjectName(QStringLiteral("mnuFG"));
    for (int i = 1; i <= 9; ++i) {
        QAction* item = mnuFG_->addAction(captionOf(i));
        item->setObjectName(QStringLiteral("mnuName(%1)").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { mnuName_Click(i); });
    }
}

void GridControl::ShowMnuToKatalog(bool blnValue) {
    blnShowMnuToKatalog = blnValue;
    mnuLstToKatalog_->setVisible(blnValue);
}

// --- the mouse release ------------------------------------------------------------------------

void GridControl::mouseReleased(QMouseEvent* event, bool onHeader) {
    trap(QStringLiteral("Ошибка: (FMu)"), [&] {
        const QPoint pos = event->position().toPoint();
        int row, col;
        if (onHeader) {
            row = 0;
            const int section = fg_->horizontalHeader()->logicalIndexAt(pos);
            col = section < 0 ? -1 : section + model_->fixedCols();
        } else {
            QModelIndex index = fg_->indexAt(pos);
            row = index.isValid() ? model_->toRow(index) : -1;
            col = index.isValid() ? model_->toCol(index) : -1;
        }
        lngMouseCol = col;
        if (isGrid2() && (row < 0 || col < 0)) return;
        const qint16 button = event->button() == Qt::LeftButton    ? 1
                              : event->button() == Qt::RightButton ? 2
                                                                   : 4;
        if (isGrid2() && row_ >= 0 && !onHeader) grid2CheckRelease(button, col);
        if (button == 2) {
            const QPoint global = event->globalPosition().toPoint();
            if (row == 0 && bytTypeFG == 1 && lngMouseCol > 0) controls::ShowPopupMenu(*mnuFG_, global);
            if (row >= model_->fixedRows() && col >= 0 && ColumnFormat(col).Format == 6) openFileCell(row, col);
            // A selection one column wide from column 6 on keeps the menu away.
            if (blnShowMnuCopy && !(colSel_ == col_ && col_ >= 6)) controls::ShowPopupMenu(*mnuLst_, global);
        }
        emit Click(static_cast<quint8>(std::max(col, 0)), row, button, static_cast<float>(pos.x()),
                   static_cast<float>(pos.y()));
    });
}

// tavGrid2's check cells: the left button turns the clicked cell of a one-row selection over,
// the right button sets the column in every selected row; both from the value read when the
// cell was pressed.
void GridControl::grid2CheckRelease(qint16 button, qint32 mouseCol) {
    if (mouseCol < 0 || mouseCol >= model_->cols() || model_->column(mouseCol).dataType != 11) return;
    const QString value = blnCheckValue ? QStringLiteral("False") : QStringLiteral("True");
    if (button == 1 && row_ == rowSel_) {
        model_->setText(row_, mouseCol, value);
        emit LostFocusMy();
    } else if (button == 2) {
        for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r) model_->setText(r, mouseCol, value);
        emit LostFocusMy();
    }
}

// --- the column-meaning menu --------------------------------------------------------------------

void GridControl::mnuName_Click(int Index) {
    trap(QStringLiteral("Ошибка: (FNcl)"), [&] {
        model_->column(lngMouseCol).data = Index;
        if (model_->rows() > 0) model_->setText(0, lngMouseCol, captionOf(Index));
    });
}

// --- the row menu -------------------------------------------------------------------------------

QString GridControl::SelText() const {
    return model_->rangeText(std::min(row_, rowSel_), std::min(col_, colSel_), std::max(row_, rowSel_),
                             std::max(col_, colSel_));
}

void GridControl::mnuLstCopy_Click() {
    trap(QStringLiteral("Ошибка: "), [&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(SelText());
    });
}

void GridControl::mnuLstPaste_Click() {
    const QString text = QGuiApplication::clipboard()->text();
    if (PasteHandler && PasteHandler(text)) return;
    PasteText(text);
}

void GridControl::PasteText(const QString& Text) {
    try {
        if (Text.isEmpty() || Text.startsWith(kRecordPrefix)) return;
        // Spreadsheets end lines with CR LF, Linux programs with LF, the grid itself with CR.
        const QString separator = Text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                                  : Text.contains(u'\r')                ? QStringLiteral("\r")
                                                                        : QStringLiteral("\n");
        const QStringList lines = Text.split(separator);
        const int fc = model_->fixedCols(), cols = model_->cols();
        if (fc + lines[0].count(u'\t') + 1 != cols) return;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            col_ = fc;
            setSelectionEnd(row_, cols - 1);
            if (lines[i].isEmpty()) model_->setText(row_, fc, QString());
            else model_->setRangeText(row_, fc, row_, cols - 1, lines[i]);
            if (i == lines.size() - 1) break;
            if (row_ < model_->rows() - 1) {
                AddNewRow(row_ + 1);
                moveTo(row_ + 1, fc, false);
            } else {
                AddNewRow(-1);
            }
        }
        emit LostFocusMy();
    } catch (const AppError&) {
        // A paste that fails keeps the rows pasted so far, silently.
    }
}

void GridControl::mnuLstToKatalog_Click() {
    trap(QStringLiteral("Ошибка: "), [&] {
        strToKatalog = SelText();
        if (strToKatalog.isEmpty()) return;
        const QString first = strToKatalog.section(u'\r', 0, 0);
        if (model_->fixedCols() + first.count(u'\t') + 1 == model_->cols()) emit SaveToKatalog();
    });
}
