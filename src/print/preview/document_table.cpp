// The preview document's table model and its entry: StartTable, the text form of Table, the
// array form TableArray, the settings of single cells, rows, columns and the whole table through
// TableCell, and the row measure the layout uses.
//
// What holds: a write that fails on its value (13) changes nothing; one that fails on a position
// (9) has changed what it reached before it; a row span never runs past the last row.

#include <algorithm>
#include <functional>

#include "common/numbers.h"
#include "common/sized_list.h"
#include "print/preview/document.h"

namespace {

[[noreturn]] void Mismatch(const QVariant& v, const char* what) {
    throw AppError(Err::TypeMismatch,
                   QStringLiteral("Несоответствие типа: «%1» не %2").arg(v.toString(), QString::fromUtf8(what)));
}

bool Given(const QVariant& v) { return v.isValid() && !v.isNull(); }

double Number(const QVariant& v) {
    if (!v.isValid() || v.isNull()) Mismatch(v, "число");
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    if (v.typeId() == QMetaType::QString) return Servis::StrToDbl(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) Mismatch(v, "число");
    return d;
}

qint32 Long(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return Servis::ToInt32(v.toString());
    return Servis::ToInt32(Number(v));
}

qint16 Int(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return Servis::ToInt16(v.toString());
    return Servis::ToInt16(Number(v));
}

bool Flag(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) return Servis::ToBool(v.toString());
    return Number(v) != 0;
}

QString Str(const QVariant& v) {
    if (!v.isValid() || v.isNull()) Mismatch(v, "текст");
    if (v.typeId() == QMetaType::QImage) Mismatch(v, "текст");
    return v.toString();
}

// The alignment codes of a format entry, searched in this order; the first found wins.
struct AlignMark {
    const char16_t* text;
    qint32 code;
};
constexpr AlignMark kAlignMarks[] = {
    {u"<+", 4}, {u"<_", 8}, {u"<", 0},  {u">+", 5}, {u">_", 9}, {u">", 1},
    {u"^+", 6}, {u"^_", 10}, {u"^", 2}, {u"=+", 7}, {u"=_", 11}, {u"=", 3},
};

// The code of a format entry, and the entry with every occurrence of its mark removed.
qint32 TakeAlign(QString& entry) {
    for (const AlignMark& m : kAlignMarks) {
        const QString mark = QString::fromUtf16(m.text);
        if (entry.contains(mark)) {
            entry.remove(mark);
            return m.code;
        }
    }
    return 0;
}

// A fresh cell as TableArray fills it, from the document's stored font and colour.
TableCellInfo FilledCell(qint16 row, qint16 col, const QString& text, qint32 align, qint32 back,
                         const PrintPreviewDocument& doc) {
    TableCellInfo c;
    c.Row = row;
    c.Col = col;
    c.Text = text;
    c.Align = align;
    c.BackColor = back;
    c.ForeColor = doc.ForeColor();
    c.FontName = doc.FontName();
    c.FontSize = doc.FontSize();
    c.FontCharSet = doc.FontCharSet();
    c.FontBold = doc.FontBold();
    c.FontItalic = doc.FontItalic();
    c.FontUnderline = doc.FontUnderline();
    c.FontStrikeThru = doc.FontStrikeThru();
    c.FontTransparent = true;
    c.ColSpan = 1;
    c.RowSpan = 1;
    return c;
}

template <class T>
void ResizeKeeping(QList<T>& list, qsizetype n) {
    list.resize(std::max<qsizetype>(0, n));
}

void SpansOne(QList<QList<TableCellInfo>>& grid) {
    for (auto& row : grid)
        for (auto& c : row) c.ColSpan = c.RowSpan = 1;
}

}  // namespace

// ---- the model ----

void PrintPreviewDocument::StartTable() {
    TableLastCol = 0;
    TableLastRow = 0;
    TableIndent = 0;
    TableColWidth = {0.0f};
    TableColAlign = {0};
    TableRowHeight = {0.0f};
    TableCells.clear();
}

void PrintPreviewDocument::Table(const QString& FormatCol, const QString& Header, const QString& Body,
                                 qint32 HeaderShade, qint32 BodyShade, qint32 LineColor, qint16 LineWidth, bool wrap,
                                 const QVariant& Indent) {
    QString body = Body;
    body.replace(QStringLiteral("|;"), QStringLiteral(";"));
    body.replace(QStringLiteral(";|"), QStringLiteral(";"));
    if (body.isEmpty()) body = QString(FormatCol.count(u'|'), u'|') + u';';
    QString format = FormatCol;
    format.remove(u';');
    if (!body.contains(u';'))
        throw AppError(Err::InvalidCall,
                       QStringLiteral("В теле таблицы нет ни одной строки, законченной «;»: «%1»").arg(Body));
    QStringList rows = body.split(u';');
    rows.removeLast();  // what follows the last ";" is no row
    const QStringList headers = Header.split(u'|');
    QList<QVariantList> grid = Servis::SizedList<QVariantList>(headers.size(), Servis::SizedList<QVariant>(rows.size(), QString()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        if (cells.size() > headers.size())
            throw AppError(Err::OutOfRange, QStringLiteral("В строке %1 таблицы %2 ячеек, а в заголовке %3")
                                                .arg(r + 1)
                                                .arg(cells.size())
                                                .arg(headers.size()));
        for (qsizetype c = 0; c < cells.size(); ++c) grid[c][r] = cells[c];
    }
    QVariant indent = Indent;
    TableArray(format, Header, grid, HeaderShade, BodyShade, LineColor, LineWidth, wrap, indent);
}

void PrintPreviewDocument::TableArray(const QString& FormatCol, const QString& Header,
                                      const QList<QVariantList>& Body, qint32& HeaderShade, qint32& BodyShade,
                                      qint32 LineColor, qint16& LineWidth, bool wrap, QVariant& Indent) {
    const qsizetype rows = Body.isEmpty() ? 0 : Body.first().size();
    TableLastRow = static_cast<qint16>(rows);
    TableLastCol = static_cast<qint16>(Body.size() - 1);
    if (LineWidth < 1) LineWidth = 1;
    TableLineColor = LineColor;
    TableLineWidth = LineWidth;
    const bool keepIndent = Indent.typeId() != QMetaType::QString && Given(Indent) && Number(Indent) == -1;
    if (!keepIndent) {
        TableIndent = UnitsX(Indent);
        Indent = TableIndent;
    }
    TableWrap = wrap;
    const qsizetype cols = TableLastCol + 1;
    TableColWidth = Servis::SizedList<float>(cols, 0.0f);
    TableColAlign = Servis::SizedList<qint32>(cols, 0);
    TableCells = Servis::SizedList<QList<TableCellInfo>>(TableLastRow + 1, Servis::SizedList<TableCellInfo>(cols));
    TableRowHeight = Servis::SizedList<float>(TableLastRow + 1, 0.0f);
    QString format = FormatCol, header = Header;
    format.remove(u';');
    header.remove(u';');
    const QStringList entries = format.split(u'|'), headers = header.split(u'|');
    const qsizetype formatted = std::min(cols, entries.size());
    for (qsizetype i = 0; i < formatted; ++i) {
        QString entry = entries[i];
        TableColAlign[i] = TakeAlign(entry);
        TableColWidth[i] = entry.trimmed().isEmpty() ? 0.0f : UnitsX(entry);
    }
    if (HeaderShade == -1) HeaderShade = 0xFFFFFF;
    if (BodyShade == -1) BodyShade = 0xFFFFFF;
    for (qsizetype i = 0; i < formatted; ++i) {
        if (i >= headers.size())
            throw AppError(Err::OutOfRange,
                           QStringLiteral("В заголовке таблицы %1 частей, а столбцов с форматом %2")
                               .arg(headers.size())
                               .arg(formatted));
        TableCells[0][i] =
            FilledCell(0, static_cast<qint16>(i), headers[i], TableColAlign[i], HeaderShade, *this);
    }
    for (qsizetype r = 0; r < rows; ++r) {
        for (qsizetype c = 0; c < cols; ++c) {
            const QVariant& v = Body[c].value(r);
            if (v.isNull() && v.isValid())
                Mismatch(v, "текст");
            TableCells[r + 1][c] = FilledCell(static_cast<qint16>(r), static_cast<qint16>(c), v.toString(),
                                              TableColAlign[c], BodyShade, *this);
        }
    }
}

int PrintPreviewDocument::TablePosition(const QVariant& v, int last, const char* what) const {
    const int n = Int(v) - 1;
    if (n < 0 || n > last)
        throw AppError(Err::OutOfRange, QStringLiteral("%1 %2 вне таблицы (от 1 до %3)")
                                            .arg(QString::fromUtf8(what))
                                            .arg(n + 1)
                                            .arg(last + 1));
    return n;
}

QVariant PrintPreviewDocument::TableCell(qint32 Settings, const QVariant& Row, const QVariant& Col,
                                         const QVariant& Value) {
    if (Settings < 0 || Settings > 19) return QVariant();
    const bool hasRow = Given(Row), hasCol = Given(Col);
    const int gridLastRow = static_cast<int>(TableCells.size()) - 1;
    const int gridLastCol = TableCells.isEmpty() ? -1 : static_cast<int>(TableCells.first().size()) - 1;
    const auto rowAt = [&](const QVariant& v) { return TablePosition(v, gridLastRow, "Строка"); };
    const auto colAt = [&](const QVariant& v) { return TablePosition(v, gridLastCol, "Столбец"); };
    const auto code = static_cast<TableCellSetting>(Settings);

    if (!Given(Value)) {  // a read
        switch (code) {
        case tcsCols: return qint16(TableLastCol + 1);
        case tcsRows: return qint16(TableLastRow + 1);
        case tcsIndent: return TableIndent;
        case tcsColWidth:
            if (!hasCol) return QVariant();
            return TableColWidth.value(TablePosition(Col, static_cast<int>(TableColWidth.size()) - 1, "Столбец"));
        case tcsRowHeight:
            if (!hasRow) return QVariant();
            return TableRowHeight.value(TablePosition(Row, static_cast<int>(TableRowHeight.size()) - 1, "Строка"));
        case tcsText:
        case tcsRowSpan:
            if (!hasRow || !hasCol) return QVariant();
            break;
        default: break;
        }
        const TableCellInfo& c = TableCells[hasRow ? rowAt(Row) : rowAt(1)][hasCol ? colAt(Col) : colAt(1)];
        switch (code) {
        case tcsText: return c.Text;
        case tcsBackColor: return c.BackColor;
        case tcsForeColor: return c.ForeColor;
        case tcsFontName: return c.FontName;
        case tcsFontSize: return c.FontSize;
        case tcsFontCharSet: return c.FontCharSet;
        case tcsFontBold: return c.FontBold;
        case tcsFontItalic: return c.FontItalic;
        case tcsFontUnderline: return c.FontUnderline;
        case tcsFontStrikeThru: return c.FontStrikeThru;
        case tcsFontTransparent: return c.FontTransparent;
        case tcsPicture: return QVariant::fromValue(c.Picture);
        case tcsColSpan: return c.ColSpan;
        case tcsRowSpan: return c.RowSpan;
        case tcsAlign: return c.Align;
        default: return QVariant();
        }
    }

    // A write: the value converted first, so that a bad one writes nothing.
    switch (code) {
    case tcsBackColor:
    case tcsForeColor:
    case tcsFontName:
    case tcsFontSize:
    case tcsFontCharSet:
    case tcsFontBold:
    case tcsFontItalic:
    case tcsFontUnderline:
    case tcsFontStrikeThru:
    case tcsFontTransparent:
    case tcsAlign: {
        std::function<void(TableCellInfo&)> set;
        switch (code) {
        case tcsBackColor: set = [v = Long(Value)](TableCellInfo& c) { c.BackColor = v; }; break;
        case tcsForeColor: set = [v = Long(Value)](TableCellInfo& c) { c.ForeColor = v; }; break;
        case tcsFontName: set = [v = Str(Value)](TableCellInfo& c) { c.FontName = v; }; break;
        case tcsFontSize: set = [v = Int(Value)](TableCellInfo& c) { c.FontSize = v; }; break;
        case tcsFontCharSet: set = [v = Int(Value)](TableCellInfo& c) { c.FontCharSet = v; }; break;
        case tcsFontBold: set = [v = Flag(Value)](TableCellInfo& c) { c.FontBold = v; }; break;
        case tcsFontItalic: set = [v = Flag(Value)](TableCellInfo& c) { c.FontItalic = v; }; break;
        case tcsFontUnderline: set = [v = Flag(Value)](TableCellInfo& c) { c.FontUnderline = v; }; break;
        case tcsFontStrikeThru: set = [v = Flag(Value)](TableCellInfo& c) { c.FontStrikeThru = v; }; break;
        case tcsFontTransparent: set = [v = Flag(Value)](TableCellInfo& c) { c.FontTransparent = v; }; break;
        default: set = [v = Long(Value)](TableCellInfo& c) { c.Align = v; }; break;
        }
        if (hasRow && hasCol) {
            set(TableCells[rowAt(Row)][colAt(Col)]);
        } else if (hasRow) {
            auto& row = TableCells[rowAt(Row)];
            for (auto& c : row) set(c);
        } else if (hasCol) {
            const int c = colAt(Col);
            for (auto& row : TableCells) set(row[c]);
        } else {
            for (auto& row : TableCells)
                for (auto& c : row) set(c);
        }
        return QVariant();
    }
    case tcsText: {
        const QString v = Str(Value);
        if (hasRow && hasCol) TableCells[rowAt(Row)][colAt(Col)].Text = v;
        return QVariant();
    }
    case tcsPicture: {
        if (Value.typeId() != QMetaType::QImage) Mismatch(Value, "рисунок");
        if (hasRow && hasCol) TableCells[rowAt(Row)][colAt(Col)].Picture = Value.value<QImage>();
        return QVariant();
    }
    case tcsColSpan: {
        qint16 span = Int(Value);
        if (!hasRow || !hasCol) return QVariant();
        const int r = rowAt(Row), c = colAt(Col);
        if (c + span > TableLastCol) span = static_cast<qint16>(TableLastCol + 1 - c);
        TableCells[r][c].ColSpan = span;
        return QVariant();
    }
    case tcsRowSpan: {
        qint16 span = Int(Value);
        if (!hasRow || !hasCol) return QVariant();
        const int r = rowAt(Row), c = colAt(Col);
        // A span never reaches past the last row: it would mark the rows below and then fail
        // with the model half written.
        if (r + span - 1 > gridLastRow) span = static_cast<qint16>(gridLastRow - r + 1);
        TableCells[r][c].RowSpan = span;
        for (int k = r + 1; k <= r + span - 1; ++k) TableCells[k][c].RowSpan = 0;
        return QVariant();
    }
    case tcsCols: {
        const qint16 n = Int(Value);
        TableLastCol = static_cast<qint16>(n - 1);
        if (TableLastRow > 0 && TableLastCol > 0) {
            for (auto& row : TableCells) row.resize(TableLastCol + 1);
            SpansOne(TableCells);
        }
        ResizeKeeping(TableColWidth, n);
        ResizeKeeping(TableColAlign, n);
        return QVariant();
    }
    case tcsRows: {
        const qint16 n = Int(Value);
        const qint16 oldLast = TableLastRow;
        TableLastRow = static_cast<qint16>(n - 1);
        const bool grid = TableLastRow > 0 && TableLastCol > 0;
        if (oldLast <= 0) {
            if (grid) {
                TableCells = Servis::SizedList<QList<TableCellInfo>>(TableLastRow + 1, Servis::SizedList<TableCellInfo>(TableLastCol + 1));
                SpansOne(TableCells);
            }
            TableWrap = true;
        } else if (grid) {
            // Rows beyond the new count go; new rows copy the last one with empty texts.
            const QList<TableCellInfo> last =
                TableCells.isEmpty() ? QList<TableCellInfo>(TableLastCol + 1) : TableCells.last();
            TableCells.resize(std::min<qsizetype>(TableCells.size(), TableLastRow + 1));
            while (TableCells.size() < TableLastRow + 1) {
                QList<TableCellInfo> row = last;
                for (auto& c : row) {
                    c.Text.clear();
                    if (c.RowSpan == 0) c.RowSpan = 1;
                }
                TableCells.append(row);
            }
        }
        ResizeKeeping(TableRowHeight, n);
        return QVariant();
    }
    case tcsColWidth: {
        if (!hasCol) return QVariant();
        const float w = UnitsX(Value);
        const int c = TablePosition(Col, static_cast<int>(TableColWidth.size()) - 1, "Столбец");
        if (c == 0) std::fill(TableColWidth.begin(), TableColWidth.end(), w);
        else TableColWidth[c] = w;
        return QVariant();
    }
    case tcsRowHeight: {
        const float h = UnitsX(Value);
        const int r = hasRow ? TablePosition(Row, static_cast<int>(TableRowHeight.size()) - 1, "Строка") : 0;
        if (r == 0) std::fill(TableRowHeight.begin(), TableRowHeight.end(), h);
        else TableRowHeight[r] = h;
        return QVariant();
    }
    case tcsIndent: TableIndent = UnitsX(Value); return QVariant();
    }
    return QVariant();
}

float PrintPreviewDocument::TableRowTextHeight(qint16 row, const QString& fontName, const QString& text) {
    if (!mTarget) return 0;
    qint16 size = 0;
    if (row >= 0 && row < TableCells.size())
        for (const TableCellInfo& c : TableCells[row]) size = std::max(size, c.FontSize);
    QFont& font = mTarget->Font;
    const QFont kept = font;
    if (!fontName.isEmpty()) font.setFamily(fontName);
    if (size > 0) font.setPointSizeF(size);
    mTarget->Print(QString(), false);
    const float h = static_cast<float>(mTarget->TextHeight(text));
    font = kept;
    mTarget->Print(QString(), false);
    return h;
}
