// The preview document's table layout: EndTable places the table across the page, measures its
// rows, draws the header row and the body rows cell by cell, breaks pages with the header row
// repeated, raises the table events and has each page's part ruled by DrawTableBorders.
//
// What holds: every row is tested for the page's foot once, so a row taller than a page is drawn
// once and the table always ends; the caller's DrawWidth, indents, colours and font are back
// when EndTable returns, and CurrentY is the table's foot on its last page.

#include <QScopeGuard>
#include <algorithm>
#include <numeric>

#include "print/preview/document.h"

namespace {

constexpr QChar kCr = u'\r';

float Sum(const QList<float>& list, qsizetype from, qsizetype to) {
    float s = 0;
    for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, list.size()); ++i) s += list[i];
    return s;
}

}  // namespace

void PrintPreviewDocument::MeasureTable(bool allRows) {
    if (!mTarget) return;
    const int lastRow = allRows ? std::min<int>(TableLastRow, static_cast<int>(TableCells.size()) - 1) : 0;
    for (int j = 0; j <= lastRow && j < TableCells.size(); ++j) {
        auto& row = TableCells[j];
        for (int k = 0; k <= TableLastCol && k < row.size(); ++k) {
            TableCellInfo& cell = row[k];
            const float room = TableColWidth.value(k) - 2 * TableIndent;
            float need = 0;
            if (TableWrap) {
                if (cell.Text.isEmpty()) continue;
                // The cell's own size for the fit; the rest of its font is the document's.
                QFont& font = mTarget->Font;
                const double keptSize = font.pointSizeF();
                if (cell.FontSize > 0) font.setPointSizeF(cell.FontSize);
                const auto restore = qScopeGuard([&] { font.setPointSizeF(keptSize); });
                const QStringList lines = FitText(cell.Text, room, QString()).split(kCr);
                const float h = TableRowTextHeight(static_cast<qint16>(j), cell.FontName, lines.first());
                need = h * static_cast<float>(lines.size()) + 2 * ExtraLineSpace();
            } else {
                if (cell.Text.isEmpty()) cell.Text = QStringLiteral(" ");
                cell.Text = FitText(cell.Text, room, QStringLiteral("...")).split(kCr).first();
                need = TableRowTextHeight(static_cast<qint16>(j), cell.FontName, QStringLiteral("W"));
            }
            if (j < TableRowHeight.size()) TableRowHeight[j] = std::max(TableRowHeight[j], need);
        }
    }
}

void PrintPreviewDocument::DrawTableCell(int r, int c, float left, float top, bool events) {
    TableCellInfo& cell = TableCells[r][c];
    if (events) {
        PreviewTableCellArgs before{static_cast<qint16>(r), static_cast<qint16>(c), 0, 0, 0, 0, cell.Text};
        emit BeforeTableCell(before);
        cell.Text = before.Text;
    }
    const float x = left + Sum(TableColWidth, 0, c);
    const float w = Sum(TableColWidth, c, c + std::max<qsizetype>(1, cell.ColSpan));
    const float h = Sum(TableRowHeight, r, r + std::max<qsizetype>(1, cell.RowSpan));
    {
        // The cell's colours and font over the document's, which come back after it. A colour of
        // 0 (black) counts as not given: the background is then white and the text keeps the
        // document's colour.
        const qint32 keptFill = FillColor(), keptFore = ForeColor();
        const FontSettings keptFont = KeepFont();
        const qint16 keptCharSet = mFontCharSet;
        const auto restore = qScopeGuard([&] {
            setFillColor(keptFill);
            RestoreFont(keptFont);
            setForeColor(keptFore);
            if (cell.FontCharSet > 0) setFontCharSet(keptCharSet);
        });
        setFillColor(cell.BackColor != -1 && cell.BackColor != 0 ? cell.BackColor : 0xFFFFFF);
        if (cell.ForeColor != -1 && cell.ForeColor != 0) setForeColor(cell.ForeColor);
        if (cell.FontSize > 0) setFontSize(cell.FontSize);
        if (cell.FontCharSet > 0) setFontCharSet(cell.FontCharSet);
        if (!cell.FontName.isEmpty()) setFontName(cell.FontName);
        setFontBold(cell.FontBold);
        setFontItalic(cell.FontItalic);
        setFontUnderline(cell.FontUnderline);
        setFontStrikeThru(cell.FontStrikeThru);
        setFontTransparent(cell.FontTransparent);
        if (cell.Picture.isNull()) {
            if (cell.RowSpan > 0) {  // a cell covered by a span from above stays blank
                // Only style 7 outlines the painted cells.
                if (FillColor() != keptFill)
                    DrawRectangle(x, top, w, h, 0, 0, mTableBorder == 7 ? TableLineColor : FillColor(), FillColor(), 0);
                TextBox(cell.Text, x, top, w, h, cell.Align, false, false);
            }
        } else {
            DrawPicture(cell.Picture, x, top, w, h, 0x8800C6);
            DrawRectangle(x, top, w, h, 0, 0, TableLineColor, -1, 1);
        }
    }
    if (events) {
        // A merged cell reports its merged box.
        PreviewTableCellArgs after{static_cast<qint16>(r), static_cast<qint16>(c), x, top, x + w, top + h, cell.Text};
        emit AfterTableCell(after);
        cell.Text = after.Text;
    }
}

void PrintPreviewDocument::DrawTableHeaderRow(float left) {
    const qint16 kept = mDrawWidth;
    setDrawWidth(TableLineWidth);
    // The header row again in the font in force on this page; the body rows were measured when the
    // table ended, and measuring all of them again on every page made a long table quadratic.
    MeasureTable(false);
    const float top = CurrentY().toFloat();
    if (!TableCells.isEmpty())
        for (int c = 0; c <= TableLastCol && c < TableCells[0].size();
             c += std::max<int>(1, TableCells[0][c].ColSpan))
            DrawTableCell(0, c, left, top, false);
    setCurrentY(top + TableRowHeight.value(0));
    setDrawWidth(kept);
}

void PrintPreviewDocument::DrawTableBorders(float startY, int startRow, int lastRow) {
    const float keptY = CurrentY().toFloat();
    const qint16 keptWidth = mDrawWidth;
    setDrawWidth(TableLineWidth);
    const int cols = TableLastCol + 1;
    const float L = mTableLeft, R = L + Sum(TableColWidth, 0, cols);
    const float head = TableRowHeight.value(0);
    const float T = startRow == 0 ? startY : startY - head;
    const float H = startRow == 0 ? startY + head : startY;
    const float B = keptY;
    const auto x = [&](int i) { return L + Sum(TableColWidth, 0, i); };
    const auto across = [&](float y) { DrawLine(L, y, R, y, TableLineWidth, TableLineColor, 0); };
    const auto down = [&](float at) { DrawLine(at, T, at, B, TableLineWidth, TableLineColor, 0); };
    const auto frame = [&](float y, float h) { DrawRectangle(L, y, R - L, h, 0, 0, TableLineColor, -1, 1); };
    switch (mTableBorder) {
    case 1:
        across(H);
        across(B);
        break;
    case 2:
        across(T);
        across(H);
        break;
    case 3:
        across(T);
        across(H);
        across(B);
        break;
    case 4:
        across(T);
        across(H);
        frame(T, B - T);
        break;
    case 5:
        for (int i = 0; i <= cols; ++i) down(x(i));
        break;
    case 6:
        across(T);
        across(H);
        across(B);
        for (int i = 1; i < cols; ++i) down(x(i));
        break;
    case 8: {
        if (startRow > 0) frame(T, head);
        float y = startY;
        for (int r = startRow; r <= lastRow; ++r) {
            frame(y, TableRowHeight.value(r));
            y += TableRowHeight.value(r);
        }
        break;
    }
    case 9:
        across(T);
        across(H);
        across(B);
        for (int i = 0; i <= cols; ++i) down(x(i));
        break;
    case 10: across(H); break;
    default: break;  // 0 nothing; 7 is drawn with the cells
    }
    setCurrentY(keptY);
    setDrawWidth(keptWidth);
}

void PrintPreviewDocument::EndTable() {
    if (!mTarget) return;
    const qint16 callerWidth = mDrawWidth;
    setDrawWidth(TableLineWidth);
    const int cols = TableLastCol + 1;
    const float W = Sum(TableColWidth, 0, cols);
    const float room = mPageWidth - mMarginRight - mMarginLeft;
    switch (mTextAlign) {
    case 0: mTableLeft = mMarginLeft; break;
    case 1: mTableLeft = mPageWidth - mMarginRight - W; break;
    // Centred between the margins.
    case 2: mTableLeft = mMarginLeft + (room - W) / 2; break;
    case 3:
        // Justified: the columns widened (or narrowed) to fill the room; a table of no width
        // stays as it is at the left margin.
        if (W > 0)
            for (float& w : TableColWidth) w *= room / W;
        mTableLeft = mMarginLeft;
        break;
    default: mTableLeft = 0; break;
    }
    mBoxTable[0] = mTableLeft;
    mBoxTable[1] = CurrentY().toFloat();
    const float keptIndentLeft = mIndentLeft, keptIndentRight = mIndentRight;
    if (TableLastRow < 1 || TableCells.size() < TableLastRow + 1) {
        setDrawWidth(callerWidth);
        return;
    }
    const auto restore = qScopeGuard([&] {
        setIndentLeft(keptIndentLeft);
        setIndentRight(keptIndentRight);
        setDrawWidth(callerWidth);
    });
    float startY = CurrentY().toFloat();
    int startRow = 0;
    QHash<QString, QString> fitted;
    mFitMemo = &fitted;
    const auto forget = qScopeGuard([&] { mFitMemo = nullptr; });
    MeasureTable(true);
    setIndentLeft(TableIndent);
    setIndentRight(TableIndent);
    DrawTableHeaderRow(mTableLeft);
    for (int r = 1; r <= TableLastRow; ++r) {
        if (EndOfPage() || CurrentY().toFloat() + TableRowHeight.value(r) > mPageHeight - mMarginBottom) {
            emit AfterTableEnd();
            setDrawWidth(callerWidth);
            DrawTableBorders(startY, startRow, r - 1);
            // The new page comes with its footer, frame and header drawn.
            NewPage();
            mBoxTable[1] = CurrentY().toFloat();
            Paragraph();
            DrawTableHeaderRow(mTableLeft);
            startY = CurrentY().toFloat();
            startRow = r;
            setDrawWidth(TableLineWidth);
        }
        const float top = CurrentY().toFloat();
        for (int c = 0; c <= TableLastCol && c < TableCells[r].size(); c += std::max<int>(1, TableCells[r][c].ColSpan))
            DrawTableCell(r, c, mTableLeft, top, true);
        setCurrentY(top + TableRowHeight.value(r));
    }
    emit AfterTableEnd();
    DrawTableBorders(startY, startRow, TableLastRow);
    mBoxTable[2] = mTableLeft + Sum(TableColWidth, 0, cols);
    mBoxTable[3] = CurrentY().toFloat();
}
