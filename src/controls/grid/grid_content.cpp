// The grid control's content: filling from grid text and reading it back, single cells as
// text, number or Boolean, selecting rows, emptying, and removing rows.

#include <QTableView>
#include <algorithm>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"
#include "controls/grid/grid_control.h"
#include "platform/ui.h"

void GridControl::fillFromText(QString strClip, qint32 lngRows, qint32 lngCols, bool blnFixColSel,
                               bool blnCleanIsEmpty, bool blnAdd) {
    trap(QStringLiteral("Ошибка: (FC)"), [&] {
        if (!isGrid2()) blnEditorFocus = false;
        int n = 0;
        QList<qint32> widths;
        if (blnAddNew) {
            n = model_->cols() - 1;
            for (int i = 1; i <= n; ++i) widths.append(model_->column(i).width);
        }
        if (blnAdd) {
            const int fr = model_->fixedRows();
            QString before = (model_->rows() == fr + 1 && IsRowEmpty(false, fr)) ? QString() : Clip2(true);
            if (!before.isEmpty()) strClip = before + u'\r' + strClip;
        }
        if (!strClip.isEmpty()) {
            if (lngRows == 0 || lngCols == 0) {
                if (lngRows == 0)
                    lngRows = static_cast<qint32>(strClip.count(u'\r')) + 1 + (model_->fixedRows() >= 1 ? 1 : 0);
                if (lngCols == 0) {
                    qsizetype cr = strClip.indexOf(u'\r');
                    QStringView first = QStringView(strClip).left(cr < 0 ? strClip.size() : cr);
                    lngCols = static_cast<qint32>(first.count(u'\t')) + 1 + (model_->fixedCols() >= 1 ? 1 : 0);
                }
            }
            if (lngRows < 1 || lngCols < 1) Servis::Raise(Err::OutOfRange);
            structRows(lngRows);
            row_ = std::min(row_, lngRows - 1);
            rowSel_ = std::min(rowSel_, lngRows - 1);
            Cols(lngCols);
            SelectDataArea(blnFixColSel);
        } else {
            structRows(model_->fixedRows() < 1 ? 1 : 2);
            row_ = std::min(row_, model_->rows() - 1);
            rowSel_ = std::min(rowSel_, model_->rows() - 1);
            // The one data row is emptied: a grid refilled from an empty text must not read back
            // what it held before.
            Q_UNUSED(blnCleanIsEmpty);
            for (int c = model_->fixedCols(); c < model_->cols(); ++c)
                model_->setText(model_->rows() - 1, c, QString());
        }
        model_->setRangeText(row_, col_, rowSel_, colSel_, strClip);
        setSelectionEnd(model_->fixedRows() < 1 ? 0 : 1, model_->fixedCols() < 1 ? 0 : 1);
        if (blnAddNew) {
            resizeColFormats();
            for (int i = 1; i <= std::min(model_->cols() - 1, n); ++i) {
                model_->column(i).width = widths[i - 1];
                applyColumnWidth(i);
                const ColFormat f = ColumnFormat(i);
                if (strClip.isEmpty() && f.Format == 2 && (isGrid2() || bytCboStyle == 2))
                    model_->setText(rowSel_, i, f.DefaultValue);
            }
        }
    });
}

void tavGrid::Clip(const QString& strClip, qint32 lngRows, qint32 lngCols, bool blnFixColSel, bool blnCleanIsEmpty) {
    fillFromText(strClip, lngRows, lngCols, blnFixColSel, blnCleanIsEmpty, false);
}

void tavGrid2::Clip(const QString& strClip, qint32 lngRows, qint32 lngCols, bool blnFixColSel, bool blnCleanIsEmpty,
                    bool blnAdd) {
    fillFromText(strClip, lngRows, lngCols, blnFixColSel, blnCleanIsEmpty, blnAdd);
}

void GridControl::SelectDataArea(bool blnFixColSel) {
    moveTo(model_->fixedRows() <= 0 ? 0 : 1, blnFixColSel ? 0 : 1, false);
    setSelectionEnd(model_->rows() - 1, model_->cols() - 1);
}

QString GridControl::Clip2(bool All) {
    try {
        const int row = row_, col = col_;
        if (All) SelectDataArea(false);
        QString text = model_->rangeText(row_, col_, rowSel_, colSel_);
        if (All) {
            moveTo(std::min(row, model_->rows() - 1), col_, false);
            moveTo(row_, std::min(col, model_->cols() - 1), false);
        }
        return text.size() == model_->cols() - 2 ? QString() : text;
    } catch (const AppError&) {
        return QString();
    }
}

QString GridControl::Clip3(qint32 rStart, qint32 cStart, qint32 rEnd, qint32 cEnd) {
    try {
        if (rStart == 0) rStart = model_->fixedRows();
        if (cStart == 0) cStart = model_->fixedCols();
        if (rEnd == 0) rEnd = model_->rows() - 1;
        if (cEnd == 0) cEnd = model_->cols() - 1;
        QString out;
        for (int r = rStart; r <= rEnd; ++r) {
            if (!Servis::IsNotEmpty(model_->text(r, cStart))) continue;
            if (!out.isEmpty()) out += u'\r';
            out += model_->rangeText(r, cStart, r, cEnd);
        }
        return out;
    } catch (const AppError&) {
        return QString();
    }
}

QString GridControl::TextMatrix(qint32 Row, qint32 Col) {
    QString s;
    trap(QStringLiteral("Ошибка: (FTMg)"), [&] { s = model_->text(Row, Col); });
    return s;
}

void GridControl::TextMatrix(qint32 Row, qint32 Col, const QString& strValue) {
    trap(QStringLiteral("Ошибка: (FTMl)"), [&] {
        model_->setText(Row, Col, strValue);
        if (model_->row(Row).merge) applySpans(Row);
    });
}

double GridControl::TextMatrixDouble(qint32 Row, qint32 Col) {
    double v = 0;
    trap(QStringLiteral("Ошибка: (FTMg)"), [&] { v = Servis::StrToDbl(model_->text(Row, Col)); });
    return v;
}

bool tavGrid2::TextMatrixBoolean(qint32 Row, qint32 Col) {
    bool v = false;
    trap(QStringLiteral("Ошибка: (FTMg)"), [&] {
        const QString t = model()->text(Row, Col);
        v = !t.isEmpty() && Servis::ToBool(t);
    });
    return v;
}

std::shared_ptr<void> tavGrid2::RowData(qint32 Row) { return model()->row(Row).data; }
void tavGrid2::RowData(qint32 Row, std::shared_ptr<void> objValue) { model()->row(Row).data = std::move(objValue); }

QString GridControl::RowText(qint32 Row) {
    QString s;
    trap(QStringLiteral("Ошибка: (RowText)"), [&] {
        checkRow(Row);
        for (int c = 0; c < model_->cols(); ++c) s += model_->text(Row, c);
    });
    return s;
}

bool GridControl::CellEmpty(qint32 Row, qint32 Col) {
    bool empty = false;
    trap(QStringLiteral("Ошибка: (FCE)"), [&] {
        if (Row >= model_->rows() || Col >= model_->cols()) return;
        empty = model_->text(Row, Col).trimmed().isEmpty();
    });
    return empty;
}

void GridControl::SelectRow(qint32 Index, qint32 iCol) {
    trap(QStringLiteral("Ошибка: (FS)"), [&] {
        moveTo(row_, iCol);
        moveTo(Index, col_);
        setSelectionEnd(rowSel_, model_->cols() - 1);
    });
}

QString GridControl::Filter() {
    QString s;
    trap(QStringLiteral("Ошибка: (FFilG)"), [&] { s = strFilter; });
    return s;
}

void GridControl::Filter(const QString& vData) {
    trap(QStringLiteral("Ошибка: (FFilL)"), [&] { strFilter = vData; });
}

void GridControl::Clear() {
    trap(QStringLiteral("Ошибка: (FCl)"), [&] {
        lngPrevRow = 1;
        if (!isGrid2()) {
            lngEditRow = 1;
            lngEditCol = 1;
        }
        model_->clearCells();
    });
}

void GridControl::RemoveRow(qint32 Row) {
    const int m = model_->fixedRows() == 0 ? 1 : 2;
    if (model_->rows() > m) {
        emit BeforeChange();
        emit BeforeRemoveItem(Row);
        structRemoveRow(Row);
        row_ = std::min(row_, model_->rows() - 1);
        rowSel_ = std::min(rowSel_, model_->rows() - 1);
        syncView();
    } else if (model_->rows() > m - 1) {
        emit BeforeChange();
        emit BeforeRemoveItem(Row);
        for (int c = model_->fixedCols(); c < model_->cols(); ++c) model_->setText(Row, c, QString());
    }
}

void GridControl::Remove(qint32 Index) {
    trap(QStringLiteral("Ошибка: (FRem)"), [&] {
        if (blnNoDelete) return;
        // The rows shown selected when the question is asked are the rows removed: the question
        // takes the focus, and a host that reads the grid then (Clip2) collapses its selection.
        const int top = std::min(row_, rowSel_), bottom = std::max(row_, rowSel_);
        if (blnIsConfirm && platform::MsgBox(QStringLiteral("Удалить выбранные строки?"),
                                             platform::vbQuestion + platform::vbYesNo) != platform::vbYes)
            return;
        if (Index != 0) {
            RemoveRow(Index);
        } else {
            for (int r = std::min(bottom, model_->rows() - 1); r >= top; --r) RemoveRow(r);
            moveTo(top < model_->rows() - 1 ? top : model_->rows() - 1, col_);
        }
        emit LostFocusMy();
    });
}
