#include "controls/grid/grid_model.h"

#include <QFont>
#include <QStringView>
#include <algorithm>

#include "common/error.h"
#include "render/contour_draw.h"

namespace grid {

namespace {
constexpr QChar kTab = u'\t';
constexpr QChar kCR = u'\r';
const QString kEmpty;

// The check-cell texts and what the screen shows for them.
QString CheckGlyph(const QString& text) {
    if (text == QStringLiteral("q")) return QStringLiteral("\u2610");
    if (text == QStringLiteral("ю")) return QStringLiteral("\u2611");
    return text;
}

bool BooleanText(const QString& text) {
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    double v = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok && v != 0;
}
}  // namespace

Qt::Alignment AlignmentFromCode(int code) {
    switch (code) {
        case 0: return Qt::AlignLeft | Qt::AlignTop;
        case 1: return Qt::AlignLeft | Qt::AlignVCenter;
        case 2: return Qt::AlignLeft | Qt::AlignBottom;
        case 3: return Qt::AlignHCenter | Qt::AlignTop;
        case 4: return Qt::AlignCenter;
        case 5: return Qt::AlignHCenter | Qt::AlignBottom;
        case 6: return Qt::AlignRight | Qt::AlignTop;
        case 7: return Qt::AlignRight | Qt::AlignVCenter;
        case 8: return Qt::AlignRight | Qt::AlignBottom;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::check(int row, int col) const {
    if (!has(row, col)) Servis::Raise(Err::OutOfRange);
}

const QString& GridModel::text(int row, int col) const {
    check(row, col);
    const QList<QString>& cells = rows_[static_cast<size_t>(row)].cells;
    return col < cells.size() ? cells[col] : kEmpty;
}

void GridModel::setText(int row, int col, const QString& value) {
    check(row, col);
    QList<QString>& cells = rows_[static_cast<size_t>(row)].cells;
    if (cells.size() <= col) {
        if (value.isEmpty()) return;
        cells.resize(col + 1);
    }
    cells[col] = value;
    cellsChanged(row, col, row, col);
}

void GridModel::setRows(int count) {
    if (count < 0) Servis::Raise(Err::OutOfRange);
    int old = rows();
    if (count == old) return;
    int firstData = fixedRows_;
    if (count > old) {
        int from = std::max(old, firstData) - firstData;
        int to = count - 1 - firstData;
        bool notify = to >= from;
        if (notify) beginInsertRows(QModelIndex(), from, to);
        rows_.resize(static_cast<size_t>(count));
        if (notify) endInsertRows();
    } else {
        int from = std::max(count, firstData) - firstData;
        int to = old - 1 - firstData;
        bool notify = to >= from;
        if (notify) beginRemoveRows(QModelIndex(), from, to);
        rows_.resize(static_cast<size_t>(count));
        if (notify) endRemoveRows();
    }
    if (count <= 0 || old <= 0) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols_ - 1));
}

void GridModel::setCols(int count) {
    if (count < 0) Servis::Raise(Err::OutOfRange);
    if (count == cols_) return;
    beginResetModel();
    for (GridRow& r : rows_) {
        if (r.cells.size() > count) r.cells.resize(count);
        if (!r.styles.isEmpty()) r.styles.removeIf([count](auto it) { return it.key() >= count; });
    }
    columns_.resize(static_cast<size_t>(count));
    cols_ = count;
    endResetModel();
}

void GridModel::setFixedRows(int count) {
    if (count < 0 || count > 1) Servis::Raise(Err::InvalidCall);
    if (count == fixedRows_) return;
    beginResetModel();
    fixedRows_ = count;
    endResetModel();
}

void GridModel::insertRow(int at, const QString& tabText) {
    if (at < 0) at = rows();
    if (at > rows()) Servis::Raise(Err::OutOfRange);
    GridRow r;
    if (!tabText.isEmpty()) {
        for (QStringView cell : QStringView(tabText).tokenize(kTab)) {
            if (r.cells.size() >= cols_) break;
            r.cells.append(cell.toString());
        }
    }
    int viewRow = at - fixedRows_;
    bool notify = viewRow >= 0;
    if (notify) beginInsertRows(QModelIndex(), viewRow, viewRow);
    rows_.insert(rows_.begin() + at, std::move(r));
    if (notify) endInsertRows();
    else layoutTouched();
}

void GridModel::removeRow(int row) {
    if (row < 0 || row >= rows()) Servis::Raise(Err::OutOfRange);
    int viewRow = row - fixedRows_;
    bool notify = viewRow >= 0;
    if (notify) beginRemoveRows(QModelIndex(), viewRow, viewRow);
    rows_.erase(rows_.begin() + row);
    if (notify) endRemoveRows();
    else layoutTouched();
}

QString GridModel::rangeText(int row1, int col1, int row2, int col2) const {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    check(row1, col1);
    check(row2, col2);
    QString out;
    qsizetype estimate = 0;
    for (int r = row1; r <= row2; ++r)
        for (const QString& c : rows_[static_cast<size_t>(r)].cells) estimate += c.size() + 1;
    out.reserve(estimate + (row2 - row1 + 1) * (col2 - col1 + 1));
    for (int r = row1; r <= row2; ++r) {
        if (r > row1) out += kCR;
        const QList<QString>& cells = rows_[static_cast<size_t>(r)].cells;
        for (int c = col1; c <= col2; ++c) {
            if (c > col1) out += kTab;
            if (c < cells.size()) out += cells[c];
        }
    }
    return out;
}

void GridModel::setRangeText(int row1, int col1, int row2, int col2, const QString& text) {
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    check(row1, col1);
    check(row2, col2);
    QStringView all(text);
    int r = row1;
    qsizetype pos = 0;
    while (r <= row2) {
        qsizetype end = all.indexOf(kCR, pos);
        bool last = end < 0;
        QStringView line = last ? all.mid(pos) : all.mid(pos, end - pos);
        if (!(last && line.isEmpty() && pos > 0)) {
            QList<QString>& cells = rows_[static_cast<size_t>(r)].cells;
            int c = col1;
            for (QStringView cell : line.tokenize(kTab)) {
                if (c > col2) break;
                if (cells.size() <= c) cells.resize(cols_);
                cells[c] = cell.toString();
                ++c;
            }
        }
        if (last) break;
        pos = end + 1;
        ++r;
    }
    cellsChanged(row1, col1, std::min(r, row2), col2);
}

void GridModel::clearCells() {
    for (GridRow& r : rows_) {
        r.cells.clear();
        r.styles.clear();
    }
    if (rows() > 0 && cols_ > 0) cellsChanged(0, 0, rows() - 1, cols_ - 1);
}

GridRow& GridModel::row(int r) {
    if (r < 0 || r >= rows()) Servis::Raise(Err::OutOfRange);
    return rows_[static_cast<size_t>(r)];
}
const GridRow& GridModel::row(int r) const {
    if (r < 0 || r >= rows()) Servis::Raise(Err::OutOfRange);
    return rows_[static_cast<size_t>(r)];
}
GridColumn& GridModel::column(int c) {
    if (c < 0 || c >= cols_) Servis::Raise(Err::OutOfRange);
    return columns_[static_cast<size_t>(c)];
}
const GridColumn& GridModel::column(int c) const {
    if (c < 0 || c >= cols_) Servis::Raise(Err::OutOfRange);
    return columns_[static_cast<size_t>(c)];
}
CellStyle& GridModel::style(int r, int c) {
    check(r, c);
    return rows_[static_cast<size_t>(r)].styles[c];
}

void GridModel::cellsChanged(int row1, int col1, int row2, int col2) {
    if (row1 < fixedRows_ || col1 < fixedCols()) {
        if (row1 < fixedRows_ && cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols_ - 2));
        if (col1 < fixedCols() && rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }
    int vr1 = std::max(row1, fixedRows_) - fixedRows_, vr2 = row2 - fixedRows_;
    int vc1 = std::max(col1, fixedCols()) - fixedCols(), vc2 = col2 - fixedCols();
    if (vr2 >= vr1 && vc2 >= vc1 && vr2 >= 0 && vc2 >= 0) emit dataChanged(index(vr1, vc1), index(vr2, vc2));
}

void GridModel::layoutTouched() {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, rows() - fixedRows_);
}
int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, cols_ - fixedCols());
}

QModelIndex GridModel::indexOf(int row, int col) const {
    if (!has(row, col) || row < fixedRows_ || col < fixedCols()) return QModelIndex();
    return index(row - fixedRows_, col - fixedCols());
}

const QImage& ImageListUZ(int code) {
    static QHash<int, QImage> pictures;
    auto it = pictures.constFind(code);
    if (it == pictures.constEnd()) it = pictures.insert(code, PolAPI::ConventionalSign(code, QSize(32, 16)));
    return it.value();
}

QVariant GridModel::cellData(int r, int c, int role) const {
    if (!has(r, c)) return {};
    const GridRow& gr = rows_[static_cast<size_t>(r)];
    const CellStyle* st = nullptr;
    if (!gr.styles.isEmpty()) {
        auto it = gr.styles.constFind(c);
        if (it != gr.styles.constEnd()) st = &it.value();
    }
    const GridColumn& col = columns_[static_cast<size_t>(c)];
    switch (role) {
        case Qt::DisplayRole: {
            const QString& t = c < gr.cells.size() ? gr.cells[c] : kEmpty;
            if (st && st->fontName.compare(QStringLiteral("Wingdings"), Qt::CaseInsensitive) == 0) return CheckGlyph(t);
            if (col.dataType == 11 && r >= fixedRows_) return QString();
            if (!col.comboTexts.isEmpty()) return col.comboTexts.value(t, t);
            return t;
        }
        case Qt::EditRole: return c < gr.cells.size() ? gr.cells[c] : kEmpty;
        case Qt::DecorationRole: {
            if (!col.images || r < fixedRows_ || c >= gr.cells.size()) return {};
            bool number = false;
            const int code = gr.cells[c].toInt(&number);
            if (!number) return {};
            const QImage& picture = ImageListUZ(code);
            return picture.isNull() ? QVariant() : QVariant(picture);
        }
        case Qt::CheckStateRole:
            if (col.dataType == 11 && r >= fixedRows_) {
                const QString& t = c < gr.cells.size() ? gr.cells[c] : kEmpty;
                return BooleanText(t) ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        case Qt::TextAlignmentRole: {
            int code = st && st->alignment >= 0 ? st->alignment
                                                : (r < fixedRows_ ? col.fixedAlignment : col.alignment);
            return QVariant::fromValue(AlignmentFromCode(code));
        }
        case Qt::ForegroundRole:
            if (st && st->fore.isValid()) return st->fore;
            return {};
        case Qt::FontRole:
            if (st && st->fontSize > 0) {
                QFont f;
                f.setPointSizeF(st->fontSize);
                return f;
            }
            return {};
        default: return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cellData(toRow(index), toCol(index), role);
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    int r = toRow(index), c = toCol(index);
    QString before = text(r, c);
    QString now;
    if (role == Qt::CheckStateRole)
        now = value.toInt() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    else if (role == Qt::EditRole)
        now = value.toString();
    else
        return false;
    setText(r, c, now);
    if (afterEdit) afterEdit(r, c, before);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) return {};
    int r, c;
    if (orientation == Qt::Horizontal) {
        if (fixedRows_ < 1) return {};
        r = 0;
        c = section + fixedCols();
    } else {
        r = section + fixedRows_;
        c = 0;
    }
    return cellData(r, c, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_) {
        // A Boolean column is turned over by the grid's own mouse and key rules, never typed
        // into nor toggled by the table.
        if (columns_[static_cast<size_t>(toCol(index))].dataType != 11) f |= Qt::ItemIsEditable;
    }
    return f;
}

}  // namespace grid

#include "moc_grid_model.cpp"
