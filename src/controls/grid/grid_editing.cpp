// The grid control's in-place editing: opening and committing the editors with the check of
// the column's format, keys, the next cell, new rows, check cells and the empty-row test.

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QStyle>
#include <QScreen>
#include <QIcon>
#include <QPixmap>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QWheelEvent>

#include "common/dates.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"
#include "controls/frm_cal.h"
#include "controls/grid/grid_control.h"
#include "controls/grid/grid_delegate.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace {

// Whether w is the widget or lies inside it, its own popup windows (a combo's list) included.
bool WithinWidget(const QWidget* w, const QWidget* widget) {
    for (; w; w = w->parentWidget())
        if (w == widget) return true;
    return false;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The character code of a typed text in the ANSI code page (as KeyAscii carries it).
qint16 KeyAsciiOf(const QString& typed) {
    if (typed.isEmpty()) return 0;
    char16_t u = typed[0].unicode();
    if (u < 128) return static_cast<qint16>(u);
    QByteArray b = platform::toCp1251(typed.left(1));
    return b.isEmpty() ? 0 : static_cast<qint16>(static_cast<unsigned char>(b[0]));
}

QString TypedOf(qint16 keyAscii) {
    if (keyAscii >= 128 && keyAscii <= 255) return platform::fromCp1251(QByteArray(1, static_cast<char>(keyAscii)));
    return QString(QChar(static_cast<char16_t>(static_cast<quint16>(keyAscii))));
}

}  // namespace

// --- opening an editor ------------------------------------------------------------------------

void GridControl::FGEdit(qint16 KeyAscii) {
    trap(QStringLiteral("Ошибка: "), [&] { editKey(KeyAscii, TypedOf(KeyAscii)); });
}

void GridControl::editKey(qint16 keyAscii, const QString& typed) {
    if (keyAscii == 13 || keyAscii == 27) return;
    const quint8 code = ColumnFormat(col_).Format;
    if (isGrid2()) {
        if (code == 4) {
            // The current check cell is turned over.
            blnCheckValue = Servis::ToBool(model_->text(row_, col_).isEmpty() ? QStringLiteral("False")
                                                                             : model_->text(row_, col_));
            model_->setText(row_, col_, blnCheckValue ? QStringLiteral("False") : QStringLiteral("True"));
            emit LostFocusMy();
        } else if (code == 6) {
            model_->setText(row_, col_, ChooseFile());
        } else if (keyAscii == 32) {
            QModelIndex index = model_->indexOf(row_, col_);
            if (index.isValid()) fg_->edit(index);
        }
        return;
    }
    if (code == 4) {
        ToggleCheck(row_, col_);
        return;
    }
    if (code == 6) {
        // File cells are chosen in the file dialog, not typed.
        model_->setText(row_, col_, ChooseFile());
        ColorFileCells(col_);
        return;
    }
    QWidget* editor = (code == 2 || code == 3) ? static_cast<QWidget*>(cboEdit_) : txtEdit_;
    bool typedChar = keyAscii < 0 || keyAscii > 32;
    openEditor(editor, typedChar ? typed : model_->text(row_, col_), !typedChar);
}

void GridControl::openEditor(QWidget* editor, const QString& text, bool selectAll) {
    QModelIndex index = model_->indexOf(row_, col_);
    QRect rc = index.isValid() ? fg_->visualRect(index) : QRect();
    QPoint topLeft = fg_->viewport()->mapTo(this, rc.topLeft());
    editor->setGeometry(topLeft.x(), topLeft.y(), rc.width(), editor->sizeHint().height());
    lngEditRow = row_;
    lngEditCol = col_;
    editor->show();
    editor->raise();
    editor->setFocus();
    QLineEdit* line = editor == cboEdit_ ? cboEdit_->lineEdit() : txtEdit_;
    if (editor == cboEdit_) cboEdit_->setEditText(text);
    else txtEdit_->setText(text);
    if (selectAll) line->selectAll();
    else line->setCursorPosition(static_cast<int>(text.size()));
    blnEditorFocus = true;
}

void GridControl::hideEditors() {
    if (!txtEdit_) return;
    if ((txtEdit_->hasFocus() || cboEdit_->isAncestorOf(QApplication::focusWidget()) || cboEdit_->hasFocus()) &&
        fg_->isVisible())
        fg_->setFocus();
    txtEdit_->hide();
    cboEdit_->hide();
}

// --- commit -----------------------------------------------------------------------------------

bool GridControl::CommitEdit() {
    if (!txtEdit_ || inCommit_) return true;
    const bool txtOpen = !txtEdit_->isHidden(), cboOpen = !cboEdit_->isHidden();
    if (!txtOpen && !cboOpen) return true;
    QScopedValueRollback<bool> guard(inCommit_, true);
    const QString text = Servis::CleanString(cboOpen ? cboEdit_->currentText() : txtEdit_->text());
    bool refused = false;
    try {
        if (!IsCboTextInList()) {
            refused = true;
        } else if (text.isEmpty()) {
            model_->setText(lngEditRow, lngEditCol, QString());
        } else {
            const quint8 code = ColumnFormat(lngEditCol).Format;
            QString value = text;
            if (code == 1 || code == 3) {
                double v = 0;
                if (Servis::TryStrToDbl(text, v)) value = Servis::NumText(v);
                else refused = true;
            } else if (code == 7) {
                QDate d = Servis::ParseDateText(text);
                if (d.isValid()) value = Servis::DateText(d);
                else refused = true;
            }
            if (!refused) model_->setText(lngEditRow, lngEditCol, value);
        }
    } catch (const AppError& e) {
        hideEditors();
        Servis::ShowError(e, QStringLiteral("Ошибка: (m)"));
        return false;
    }
    hideEditors();
    if (refused) {
        platform::MsgBox(QStringLiteral("значение '") + text + QStringLiteral("' не подходит для данного поля"),
                         platform::vbOKOnly);
        return false;
    }
    return true;
}

bool GridControl::IsCboTextInList() {
    if (!cboEdit_) return true;
    const QString text = cboEdit_->currentText();
    if (text.isEmpty() || bytCboStyle != 2) return true;
    for (int i = 0; i < cboEdit_->count(); ++i)
        if (cboEdit_->itemText(i) == text) return true;
    return false;
}

// --- moving on --------------------------------------------------------------------------------

void GridControl::NextCell() {
    int target;
    if (col_ < model_->cols() - 1) {
        target = col_ + 1;
    } else {
        if (row_ >= model_->rows() - 1) {
            AddNewRow(-1);
            return;
        }
        IsRowEmpty(true, 0);
        int next = -1;
        for (int r = row_ + 1; r < model_->rows(); ++r)
            if (RowHeight(r) > 0) {
                next = r;
                break;
            }
        if (next < 0) {
            AddNewRow(-1);
            return;
        }
        moveTo(next, col_);
        target = 1;
    }
    moveTo(row_, target);
    if (model_->column(target).width == 0) NextCell();
}

void GridControl::AddNewRow(qint32 RowNumber) {
    if (IsRowEmpty(false, 0) || !blnAddNew) return;
    // Another grid of the same form has the focus: its rows are not ours to add.
    if (auto* active = qobject_cast<GridControl*>(focusGrid());
        active && active != this && active->objectName().contains(QStringLiteral("tavFG")) &&
        active->formatString_ != formatString_)
        return;
    int newRow;
    if (RowNumber < 0) {
        structInsertRow(-1);
        moveTo(row_ + 1, col_);
        newRow = row_;
        QModelIndex index = model_->indexOf(row_, std::max(col_, model_->fixedCols()));
        if (index.isValid()) fg_->scrollTo(index);
    } else {
        structInsertRow(RowNumber);
        newRow = RowNumber;
        syncView();
    }
    for (int c = 0; c < model_->cols(); ++c) {
        const ColFormat f = ColumnFormat(c);
        if (!isGrid2() && f.Format == 4) {
            model_->setText(newRow, c, QStringLiteral("ю"));
            grid::CellStyle& st = model_->style(newRow, c);
            st.fontName = QStringLiteral("Wingdings");
            st.fontSize = 12;
        }
        if (!f.DefaultValue.isEmpty()) model_->setText(newRow, c, f.DefaultValue);
    }
    moveTo(row_, 1);
    QModelIndex first = model_->indexOf(row_, 1);
    if (first.isValid()) fg_->scrollTo(first);
    if (row_ > 1 && bytAutoText == 1) {
        const QString s = model_->text(row_ - 1, 1);
        qsizetype digits = 0;
        qint32 value = 0;
        for (qsizetype k = 1; k <= s.size(); ++k) {
            qint32 v = 0;
            if (!Servis::IsLongText(s.right(k), v, true)) break;
            digits = k;
            value = v;
        }
        if (digits > 0)
            model_->setText(row_, 1, s.left(s.size() - digits) + QString::number(static_cast<qint64>(value) + 1));
    } else if (row_ > 1 && bytAutoText == 2) {
        model_->setText(row_, 1, model_->text(row_ - 1, 2));
    }
}

void GridControl::ToggleCheck(qint32 Row, qint32 Col) {
    const QString next = model_->text(Row, Col) == QStringLiteral("q") ? QStringLiteral("ю") : QStringLiteral("q");
    for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r) model_->setText(r, Col, next);
    emit LostFocusMy();
}

// A press on a check cell makes the pressed cell current before the cell is turned over, as the
// table itself would only after this handler (the check went to the row current before the
// click): a plain left press moves there, Shift extends the selection to it, another button or
// Ctrl keeps the selection. Leaving an empty row may remove it: row then follows its row.
void GridControl::pressCell(const QMouseEvent* mouse, qint32& row, qint32 col) {
    if (mouse->button() != Qt::LeftButton || (mouse->modifiers() & Qt::ControlModifier)) return;
    if (mouse->modifiers() & Qt::ShiftModifier) {
        setSelectionEnd(row, col);
        return;
    }
    const qint32 left = row_, rows = model_->rows();
    moveTo(row, col);
    if (model_->rows() < rows && left < row) {
        --row;
        moveTo(row, col, false);
    }
}

void GridControl::ReadCheckValue(qint32 Row, qint32 Col) {
    if (Row > 0 && Col > 0 && model_->column(Col).dataType == 11) {
        const QString t = model_->text(Row, Col);
        blnCheckValue = !t.isEmpty() && Servis::ToBool(t);
    }
}

// --- the empty-row test -----------------------------------------------------------------------

bool GridControl::IsRowEmpty(bool Delete, qint32 RowNumber, qint32* resolvedRow) {
    bool empty = false;
    bool ok = trap(QStringLiteral("Ошибка (IRW): "), [&] {
        if (model_->fixedRows() > 0 && RowNumber == 0) RowNumber = row_;
        if (resolvedRow) *resolvedRow = RowNumber;
        if (RowNumber < 0) Servis::Raise(Err::OutOfRange);
        empty = RowNumber < model_->rows() && model_->cols() > 1 && model_->text(RowNumber, 1).trimmed().isEmpty();
        // In tavGrid a row is empty when nothing was typed into it: a blank first cell, and in
        // the other cells nothing but what a new row is given (its column's default, a check
        // cell's tick). A row without its first cell but with a value typed elsewhere is the
        // user's data. (tavGrid2, the coordinates editor's grid, drops a point whose name is
        // blanked: its blank first cell alone makes the row empty.)
        for (int c = 2; empty && !isGrid2() && c < model_->cols(); ++c) {
            const ColFormat f = ColumnFormat(c);
            const QString text = model_->text(RowNumber, c).trimmed();
            empty = f.Format == 4 || text.isEmpty() || text == f.DefaultValue.trimmed();
        }
        if (empty && Delete && !blnNoDelete) RemoveRow(RowNumber);
    });
    return ok && empty;
}

// --- events of the inner table and the editors ------------------------------------------------

bool GridControl::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (txtEdit_ && (watched == txtEdit_ || watched == cboEdit_ || watched == cboEdit_->lineEdit())) {
        QWidget* editor = watched == txtEdit_ ? static_cast<QWidget*>(txtEdit_) : cboEdit_;
        if (type == QEvent::KeyPress) {
            bool consumed = false;
            editorKeyDown(editor, static_cast<QKeyEvent*>(event), consumed);
            return consumed;
        }
        if (type == QEvent::FocusIn) {
            blnEditorFocus = true;
        } else if (type == QEvent::FocusOut && watched != cboEdit_->lineEdit() && !inCalendar_ &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                   !WithinWidget(QApplication::focusWidget(), cboEdit_)) {
            // The list of a list cell takes the focus while it is open (its arrow was pressed; the
            // list is the combo's own): the editor stays, and the pick goes into it; only a real
            // leaving commits.
            trap(editor == txtEdit_ ? QStringLiteral("Ошибка: (FTE)") : QStringLiteral("Ошибка: (FCEl)"), [&] {
                if (blnEditorFocus && !inCommit_) cellChangeSteps();
            });
            emit LostFocusMy();
        } else if (type == QEvent::MouseButtonDblClick && watched == txtEdit_ && ColumnFormat(col_).Format == 7) {
            showDateCalendar();
            return true;
        }
        return false;
    }
    if (watched == fg_ && type == QEvent::KeyPress) return gridKeyDown(static_cast<QKeyEvent*>(event));
    if (watched == fg_ && type == QEvent::FocusOut && TimerG) {
        TimerG->stop();
        return false;
    }
    if (watched == fg_->viewport() || watched == fg_->horizontalHeader()->viewport()) {
        const bool onHeader = watched != fg_->viewport();
        if (type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            mouseReleased(mouse, onHeader);
            // As its press, the right button's release leaves the table's selection alone.
            return mouse->button() == Qt::RightButton;
        }
        if (onHeader) return false;
        if (type == QEvent::MouseButtonDblClick) {
            if (isGrid2() && ColumnFormat(col_).Format != 4 && ColumnFormat(col_).Format != 6) {
                QModelIndex index = fg_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (index.isValid()) {
                    moveTo(model_->toRow(index), model_->toCol(index));
                    FGEdit(32);
                }
                return true;
            }
            FGEdit(32);
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QModelIndex index = fg_->indexAt(mouse->position().toPoint());
            if (!isGrid2()) {
                trap(QStringLiteral("Ошибка: (FMd)"), [&] {
                    if (!index.isValid()) return;
                    int r = model_->toRow(index), c = model_->toCol(index);
                    if (r != 0 && ColumnFormat(c).Format == 4) {
                        pressCell(mouse, r, c);
                        ToggleCheck(r, c);
                    }
                });
            } else if (mouse->button() == Qt::LeftButton && index.isValid()) {
                // The table would start its own edit of a check cell here: the value is kept
                // for the release instead.
                int r = model_->toRow(index), c = model_->toCol(index);
                if (model_->column(c).dataType == 11) pressCell(mouse, r, c);
                ReadCheckValue(r, c);
            }
            // The right button keeps the selection for the row menu.
            return mouse->button() == Qt::RightButton;
        }
        if (!isGrid2() && (type == QEvent::DragEnter || type == QEvent::DragMove)) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!drag->mimeData()->hasUrls()) return false;
            drag->acceptProposedAction();
            return true;
        }
        if (!isGrid2() && type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls()) return false;
            QStringList files;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile()) files.append(url.toLocalFile());
            drop->acceptProposedAction();
            OLEDragDrop(files);
            return true;
        }
        if (type == QEvent::Wheel && !isGrid2()) {
            int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
            if (notches == 0) return true;
            static_cast<tavGrid*>(this)->MouseWheel(static_cast<qint16>(notches > 0 ? 1 : -1) *
                                                    static_cast<qint16>(std::abs(notches)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GridControl::editorKeyDown(QWidget* editor, QKeyEvent* key, bool& consumed) {
    const QString prefix = editor == txtEdit_ ? QStringLiteral("Ошибка: ") : QStringLiteral("Ошибка: (FKDc)");
    trap(prefix, [&] {
        const int k = key->key();
        if (IsEnter(k)) {
            consumed = true;
            if (CommitEdit()) NextCell();
        } else if (k == Qt::Key_Escape) {
            consumed = true;
            hideEditors();
            if (fg_->isVisible()) fg_->setFocus();
        } else if (editor == txtEdit_ && k == Qt::Key_Up) {
            consumed = true;
            if (CommitEdit() && row_ > model_->fixedRows()) {
                // The row above the one left, also when that one was dropped as empty.
                const int above = row_ - 1;
                IsRowEmpty(true, 0);
                moveTo(std::min(above, model_->rows() - 1), col_);
            }
        } else if (editor == txtEdit_ && k == Qt::Key_Down) {
            consumed = true;
            if (CommitEdit()) {
                if (row_ >= model_->rows() - 1) AddNewRow(-1);
                else if (!IsRowEmpty(true, 0)) moveTo(row_ + 1, col_);
            }
        } else {
            emit BeforeChange();
        }
    });
}

bool GridControl::gridKeyDown(QKeyEvent* key) {
    bool consumed = false;
    const int k = key->key();
    trap(QStringLiteral("Ошибка: (FKD)"), [&] {
        if (IsEnter(k)) {
            consumed = true;
            NextCell();
        } else if (k == Qt::Key_Escape || k == Qt::Key_Up) {
        } else if (k == Qt::Key_Down) {
            downPressed_ = true;
            if (isGrid2() && row_ + 1 == model_->rows()) {
                consumed = true;
                AddNewRow(-1);
            }
        } else if (k == Qt::Key_Delete) {
            consumed = true;
            Remove(0);
        } else if (k == Qt::Key_Insert) {
            consumed = true;
            AddNewRow(row_);
        } else {
            emit BeforeChange();
        }
    });
    if (consumed || IsEnter(k) || k == Qt::Key_Escape) return true;
    // A character key also arrives as a typed character.
    const QString typed = key->text();
    if (typed.isEmpty() || (typed[0].unicode() < 32 && typed[0] != u'\b')) return false;
    const quint8 code = ColumnFormat(col_).Format;
    if (isGrid2() && code != 4 && code != 6) return false;  // the table's own editor takes the key
    trap(QStringLiteral("Ошибка: "), [&] { editKey(KeyAsciiOf(typed), typed); });
    return true;
}

void GridControl::onScroll() {
    if (!txtEdit_) return;
    trap(QStringLiteral("Ошибка: (FSc)"), [&] {
        if (blnEditorFocus && !txtEdit_->isHidden() && !inCommit_) cellChangeSteps();
        if (!cboEdit_->isHidden()) {
            cboEdit_->hide();
            if (fg_->isVisible()) fg_->setFocus();
        }
    });
}

void GridControl::onTimer() {
    try {
        if (!downPressed_) return;
        downPressed_ = false;
        if (row_ != model_->rows() - 1) return;
        QTime now = QTime::currentTime();
        double t = (now.hour() * 3600 + now.minute() * 60 + now.second()) / 86400.0;
        if (t - dblLastRowTime > 0.000001) AddNewRow(-1);
    } catch (const AppError&) {
        // A failed repeat is dropped: the next tick tries again.
    }
}

void GridControl::showDateCalendar() {
    trap(QStringLiteral("Ошибка: "), [&] {
        const QDate typed = Servis::ParseDateText(txtEdit_->text());
        Servis::CalendarDate() = typed.isValid() ? typed : QDate::currentDate();
        {
            // The calendar takes the focus from the editor: that is no commit.
            QScopedValueRollback<bool> guard(inCalendar_, true);
            frmCal::ShowCalendar(this);
        }
        txtEdit_->setText(Servis::DateText(Servis::CalendarDate()));
        if (txtEdit_->isVisible()) txtEdit_->setFocus();
    });
}

void GridControl::grid2AfterEdit(qint32 row, qint32 col, const QString& before) {
    trap(QStringLiteral("Ошибка: (FCAE)"), [&] {
        strCellBefore = before;
        const quint8 code = ColumnFormat(col).Format;
        if (code == 1 || code == 3) {
            const QString text = model_->text(row, col);
            double v = 0;
            if (text.trimmed().isEmpty()) {
                model_->setText(row, col, QStringLiteral("0"));
            } else if (Servis::TryStrToDbl(text, v)) {
                model_->setText(row, col, Servis::NumText(v));
            } else {
                platform::MsgBox(QStringLiteral("Значение не подходит для данного поля"), platform::vbOKOnly);
                model_->setText(row, col, strCellBefore);
            }
        } else if (code == 4) {
            ReadCheckValue(row, col);
        }
        emit LostFocusMy();
    });
}

int GridControl::grid2EditorKey(QKeyEvent* key) {
    int action = 0;
    trap(QStringLiteral("Ошибка: "), [&] {
        const int k = key->key();
        if (IsEnter(k)) action = 1;
        else if (k == Qt::Key_Down && row_ >= model_->rows() - 1) action = 2;
        else if (k != Qt::Key_Down) emit BeforeChange();
    });
    return action;
}

void GridControl::grid2EditorDone(int action) {
    trap(QStringLiteral("Ошибка: "), [&] {
        if (action == 1) NextCell();
        else if (action == 2) AddNewRow(-1);
    });
}

void FitComboPopup(QComboBox* combo) {
    QAbstractItemView* view = combo->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int width = metrics.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull()) width += combo->iconSize().width() + 4;
        widest = std::max(widest, width);
    }
    QStyle* style = view->style();
    // The item's own margins, the list's frame and a scroll bar beside the items.
    widest += 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 2 * view->frameWidth() +
              style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 16;
    const QScreen* screen = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() : widest;
    view->setMinimumWidth(std::min(widest, room));
    view->setTextElideMode(Qt::ElideRight);
}

GridItemDelegate::GridItemDelegate(GridControl* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const grid::GridModel* m = grid_->model();
    const int col = m->toCol(index);
    const QString list = col >= 0 && col < m->cols() ? m->column(col).comboList : QString();
    if (list.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cboList"));
    combo->setEditable(list.startsWith(u'|'));
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& item : list.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype semi = item.indexOf(u';');
        if (item.startsWith(u'#') && semi > 0) {
            const QString code = item.mid(1, semi - 1);
            const QImage picture = m->column(col).images ? grid::ImageListUZ(code.toInt()) : QImage();
            if (picture.isNull()) {
                combo->addItem(item.mid(semi + 1), code);
            } else {
                combo->setIconSize(picture.size());
                combo->addItem(QIcon(QPixmap::fromImage(picture)), item.mid(semi + 1), code);
            }
        } else {
            combo->addItem(item, item);
        }
    }
    FitComboPopup(combo);
    return combo;
}

void GridItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) return QStyledItemDelegate::setEditorData(editor, index);
    const QString value = index.data(Qt::EditRole).toString();
    const int i = combo->findData(value);
    if (i >= 0) combo->setCurrentIndex(i);
    else if (combo->isEditable()) combo->setEditText(value);
    else combo->setCurrentIndex(-1);
}

void GridItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) return QStyledItemDelegate::setModelData(editor, model, index);
    const int i = combo->currentIndex();
    // A typed text that is no item's stays as typed.
    const QString value =
        i >= 0 && combo->currentText() == combo->itemText(i) ? combo->itemData(i).toString() : combo->currentText();
    model->setData(index, value, Qt::EditRole);
}

bool GridItemDelegate::eventFilter(QObject* editor, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(editor);
    if (w && event->type() == QEvent::KeyPress) {
        if (int action = grid_->grid2EditorKey(static_cast<QKeyEvent*>(event))) {
            emit commitData(w);
            emit closeEditor(w, QAbstractItemDelegate::NoHint);
            grid_->grid2EditorDone(action);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
