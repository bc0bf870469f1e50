// The grid control's column formats, list columns, row copy, column meanings and the one-call
// configuration Start.

#include <QComboBox>
#include <QTableView>
#include <algorithm>

#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_delegate.h"
#include "geometry/angle_texts.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "controls/grid/grid_control.h"
#include "controls/grid/grid_points.h"

void GridControl::FormatColumn(qint32 Index, qint32 Format, const QString& DefaultValue) {
    trap(QStringLiteral("Ошибка: (FFC)"), [&] {
        if (Format < 0 || Format > 255) Servis::Raise(Err::Overflow);
        if (Index < 0 || Index >= ColFormats.size()) Servis::Raise(Err::OutOfRange);
        ColFormats[Index].Format = static_cast<quint8>(Format);
        ColFormats[Index].DefaultValue = DefaultValue;
        if (Index >= model_->cols()) return;
        grid::GridColumn& column = model_->column(Index);
        if (isGrid2()) {
            column.dataType = (Format == 1 || Format == 3) ? 5 : Format == 4 ? 11 : Format == 7 ? 7 : 0;
            if (Format == 6) column.alignment = 7;
        } else if (Format == 4) {
            column.alignment = 4;
            for (int r = 1; r < model_->rows(); ++r) {
                grid::CellStyle& st = model_->style(r, Index);
                st.fontName = QStringLiteral("Wingdings");
                st.fontSize = 12;
            }
        } else if (Format == 6) {
            column.alignment = 7;
            ColorFileCells(Index);
        }
        model_->cellsChanged(0, Index, model_->rows() - 1, Index);
        const int last = model_->rows() - 1;
        if (!DefaultValue.isEmpty() && last >= 0 && model_->cols() > 1 && model_->text(last, 1).isEmpty())
            model_->setText(last, Index, DefaultValue);
    });
}

// --- list columns -----------------------------------------------------------------------------

void GridControl::CollCboListUpdate(const QString& strCol, const GridCboList& collData, qint32 intResize,
                                    bool IsStyleCombo, bool IsImages) {
    trap(QStringLiteral("Ошибка: (FCCLU)"), [&] {
        if (strCol.isEmpty()) return;
        if (isGrid2()) {
            const qint32 col = Servis::ToInt32(strCol);
            grid::GridColumn& column = model_->column(col);
            column.comboList = collData ? Servis::CollToString(*collData, QStringLiteral("|"), IsStyleCombo) : QString();
            column.comboTexts.clear();
            // The list's pictures are the grid's own signs; the column is centred for them.
            column.images = IsImages;
            if (IsImages) {
                column.alignment = 4;
                fg_->setIconSize(grid::ImageListUZ(1).size());
            }
            if (collData)
                for (const QString& item : *collData) {
                    const qsizetype semi = item.indexOf(u';');
                    if (item.startsWith(u'#') && semi > 0) column.comboTexts.insert(item.mid(1, semi - 1), item.mid(semi + 1));
                }
            model_->cellsChanged(0, col, model_->rows() - 1, col);
            return;
        }
        if (!collCboLists) collCboLists = std::make_unique<OrderedCollection<GridCboList>>();
        if (collCboLists->Count() > 0 && collCboLists->Exists(strCol)) collCboLists->Remove(strCol);
        collCboLists->Add(collData, strCol);
        LoadColumnList(intResize);
    });
}

void GridControl::LoadColumnList(qint32 intResize) {
    if (!cboEdit_ || !collCboLists) return;
    trap(QStringLiteral("Ошибка: (FCLU)"), [&] {
        const GridCboList* items = collCboLists->Find(QString::number(col_));
        cboEdit_->clear();
        cboEdit_->setEditText(QString());
        if (items && *items)
            for (const QString& item : **items) cboEdit_->addItem(item);
        FitComboPopup(cboEdit_);
        if (intResize > 8) Servis::SetComboDropDown(cboEdit_, static_cast<qint16>(std::min(intResize, 32767)), 0, 0);
    });
}

void tavGrid::CboList2(const QString& strData) {
    trap(QStringLiteral("Ошибка: (FCL2)"), [&] {
        cboEdit()->clear();
        if (strData.isEmpty()) return;
        arrCboList2 = Servis::StringToArray2D(strData, QStringLiteral("\r"), QStringLiteral("\t"));
        for (qsizetype i = 0; i < arrCboList2.Rows(); ++i) cboEdit()->addItem(arrCboList2(i, 0));
        FitComboPopup(cboEdit());
    });
}

void GridControl::cboPicked(int index) {
    trap(QStringLiteral("Ошибка: (FCEC)"), [&] {
        emit BeforeChange();
        if (cboEdit_->count() == 0 || !arrCboList2.IsDim()) return;
        if (ColumnFormat(col_).Format == 3) {
            model_->setText(row_, col_, arrCboList2(index, 0));
        } else if (index >= 0 && index <= arrCboList2.UBound(1)) {
            model_->setText(row_, col_ + 1, arrCboList2(index, 1));
            model_->setText(row_, col_ + 2, arrCboList2(index, 2));
        }
    });
}

void GridControl::ColSelValue(quint8 Col, const QString& strValue) {
    trap(QStringLiteral("Ошибка: (FCSV)"), [&] {
        for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r) model_->setText(r, Col, strValue);
    });
}

// --- whole rows as text -----------------------------------------------------------------------

QString GridControl::RowsCopy() {
    QString s;
    trap(QStringLiteral("Ошибка: (FRCo)"), [&] {
        const int top = std::min(row_, rowSel_), bottom = std::max(row_, rowSel_);
        moveTo(top, 0, false);
        setSelectionEnd(bottom, model_->cols() - 1);
        s = Clip2(false);
    });
    return s;
}

void GridControl::RowPaste(const QString& strClip, qint32 lngRow) {
    trap(QStringLiteral("Ошибка: (FRPa)"), [&] {
        const QStringList lines = strClip.isEmpty() ? QStringList() : strClip.split(u'\r');
        for (qsizetype i = lines.size() - 1; i >= 0; --i) structInsertRow(lngRow, lines[i]);
        syncView();
        IsRowEmpty(true, lngRow + static_cast<qint32>(lines.size()));
    });
}

// --- column meanings --------------------------------------------------------------------------

QString GridControl::captionOf(int meaning) const {
    static const char16_t* const captions[] = {u"Имя", u"X", u"Y", u"СКП", u"Закрепление", u"Граница", u"---",
                                               u"Широта (Lat)", u"Долгота (Lon)"};
    return meaning >= 1 && meaning <= 9 ? QString::fromUtf16(captions[meaning - 1]) : QString();
}

QString GridControl::ColsData() {
    QString s;
    trap(QStringLiteral("Ошибка: "), [&] {
        for (int c = 0; c < model_->cols(); ++c) {
            const QVariant& m = model_->column(c).data;
            if (m.isValid()) s += QString::number(m.toInt());
            else if (!isGrid2()) s += u'0';
        }
    });
    return s;
}

void GridControl::ColsData(const QString& strData) {
    trap(QStringLiteral("Ошибка: (FCD)"), [&] {
        if (strData.isEmpty()) return;
        for (int c = 0; c < model_->cols(); ++c) {
            model_->column(c).data = 0;
            if (model_->rows() > 0) model_->setText(0, c, QString());
        }
        const int n = static_cast<int>(std::min<qsizetype>(model_->cols(), strData.size()));
        for (int i = 0; i < n; ++i) {
            const QChar ch = strData[i];
            if (ch < u'0' || ch > u'9') Servis::Raise(Err::TypeMismatch);
            const int d = ch.unicode() - u'0';
            if (d == 0) continue;
            model_->column(i).data = d;
            if (model_->rows() > 0) model_->setText(0, i, captionOf(d));
        }
    });
}

bool GridControl::IsLatLon() {
    for (int c = 1; c < model_->cols(); ++c) {
        const int m = model_->column(c).data.toInt();
        if (m == 8 || m == 9) return true;
    }
    return false;
}

std::shared_ptr<tavPolygon> GridControl::Polygon() {
    std::shared_ptr<tavPolygon> contour;
    trap(QStringLiteral("Ошибка: (FPol)"), [&] {
        GridRowPoints reader(*model_);
        reader.AddRows(*model_);
        contour = reader.Contour();
    });
    return contour;
}

// --- one-call configuration -------------------------------------------------------------------

void GridControl::Start(const QString& strClip, qint32 lngCols, const QVariantList& arrWidth,
                        const QString& strToolTipText, bool blnRowNoHead, bool blnShowMnuCopy, qint32 lngCboNumber,
                        quint8 bytCboStyleValue, const GridCboList& collCbo, qint16 intResize) {
    RowNoHead(blnRowNoHead);
    Cols(lngCols);
    fillFromText(strClip, 0, 0, false, false, false);
    ColsWidthArr(arrWidth);
    if (lngCboNumber > 0) {
        FormatColumn(lngCboNumber, 2);
        if (isGrid2()) {
            CollCboListUpdate(QString::number(lngCboNumber), collCbo, intResize, bytCboStyleValue != 2, false);
        } else {
            bytCboStyle = bytCboStyleValue;
            CollCboListUpdate(QString::number(lngCboNumber), collCbo, intResize);
        }
    }
    ShowMnuCopy(blnShowMnuCopy);
    ToolTipTextFG(strToolTipText);
}
