// The grid control: creation, the error box, the current cell and selection kept in step with
// the table view, and the structure and appearance members.

#include "controls/grid/grid_control.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleHints>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "controls/grid/grid_delegate.h"

using grid::GridModel;
using grid::TwipsToPixels;

namespace {
// Twips times the interface factor, rounded to the nearest twip with halves to even.
qint32 Scaled(double twips, double factor) { return static_cast<qint32>(std::nearbyint(twips * factor)); }

// The header row of a grid: a merged header row shows a text that neighbouring columns share
// once across them all, not clipped into each.
class MergedHeader : public QHeaderView {
public:
    MergedHeader(GridModel* model, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(model) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        const QString text = grid_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty() || grid_->fixedRows() < 1 || !grid_->row(0).merge) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        const auto same = [&](int visual) {
            const int l = logicalIndex(visual);
            return l >= 0 && !isSectionHidden(l) && sectionSize(l) > 0 &&
                   grid_->headerData(l, Qt::Horizontal, Qt::DisplayRole).toString() == text;
        };
        const int visual = visualIndex(logical);
        int first = visual, last = visual;
        while (first > 0 && same(first - 1)) --first;
        while (last + 1 < count() && same(last + 1)) ++last;
        if (first == last) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logical;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        // The text once, over the whole run, when its last section is painted (the sections
        // are painted left to right).
        if (visual != last) return;
        const int left = sectionViewportPosition(logicalIndex(first));
        opt.rect = QRect(left, rect.top(), rect.right() - left + 1, rect.height());
        opt.text = text;
        opt.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_HeaderLabel, &opt, painter, this);
    }

private:
    GridModel* grid_;
};
}  // namespace

GridControl::GridControl(Flavour flavour, QWidget* parent) : QWidget(parent), flavour_(flavour) {
    model_ = new GridModel(this);
    fg_ = new QTableView(this);
    fg_->setObjectName(QStringLiteral("fg"));
    fg_->setHorizontalHeader(new MergedHeader(model_, fg_));
    fg_->setModel(model_);
    fg_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    fg_->setWordWrap(false);
    fg_->setTabKeyNavigation(false);
    fg_->verticalHeader()->setMinimumSectionSize(1);
    fg_->verticalHeader()->setDefaultSectionSize(TwipsToPixels(grid::kDefaultRowHeight));
    fg_->horizontalHeader()->setMinimumSectionSize(1);
    fg_->horizontalHeader()->setHighlightSections(false);
    fg_->verticalHeader()->setHighlightSections(false);
    fg_->installEventFilter(this);
    fg_->viewport()->installEventFilter(this);
    fg_->horizontalHeader()->viewport()->installEventFilter(this);
    connect(fg_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { onViewCurrentChanged(); });
    connect(fg_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!syncing_) takeViewSelectionEnd(false);
    });
    connect(fg_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    connect(fg_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });

    if (isGrid2()) {
        model_->setEditable(true);
        model_->afterEdit = [this](int r, int c, const QString& before) { grid2AfterEdit(r, c, before); };
        fg_->setItemDelegate(new GridItemDelegate(this));
        fg_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    } else {
        fg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        txtEdit_ = new QLineEdit(this);
        txtEdit_->setObjectName(QStringLiteral("txtEdit"));
        txtEdit_->hide();
        txtEdit_->installEventFilter(this);
        cboEdit_ = new QComboBox(this);
        cboEdit_->setObjectName(QStringLiteral("cboEdit"));
        cboEdit_->setEditable(true);
        cboEdit_->setInsertPolicy(QComboBox::NoInsert);
        cboEdit_->hide();
        cboEdit_->installEventFilter(this);
        cboEdit_->lineEdit()->installEventFilter(this);
        connect(cboEdit_, &QComboBox::activated, this, [this](int index) { cboPicked(index); });
        TimerG = new QTimer(this);
        fg_->viewport()->setAcceptDrops(true);
    }
    createMenus();

    trap(QStringLiteral("Ошибка: (FI)"), [&] {
        if (TimerG) {
            // The row timer repeats at the keyboard's repeat rate.
            int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
            TimerG->setInterval(rate > 0 ? 1000 / rate : 1000);
            connect(TimerG, &QTimer::timeout, this, [this] { onTimer(); });
        }
        blnAddNew = true;
        structRows(2);
        structCols(4);
        resizeColFormats();
        model_->column(0).width = 200;
        model_->column(1).alignment = 1;
        for (int c = 1; c <= 3; ++c) model_->column(c).fixedAlignment = 4;
        applyAllSizes();
        moveTo(1, 1, false);
        strFilter = QStringLiteral("*.pdf;*.sig");
        if (cboEdit_) cboEdit_->lineEdit()->setMaxLength(4000);
    });
}

GridControl::~GridControl() {
    if (TimerG) TimerG->stop();
}

bool GridControl::trap(const QString& prefix, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const AppError& e) {
        Servis::ShowError(e, prefix);
        return false;
    }
}

double GridControl::koef() const { return std::max(1.0, static_cast<double>(Servis::settings().koefInterface)); }

void GridControl::checkRow(qint32 row) const {
    if (row < 0 || row >= model_->rows()) Servis::Raise(Err::OutOfRange);
}
void GridControl::checkCell(qint32 row, qint32 col) const {
    if (!model_->has(row, col)) Servis::Raise(Err::OutOfRange);
}

void GridControl::resizeColFormats() { ColFormats.resize(model_->cols() + 1); }

ColFormat GridControl::ColumnFormat(qint32 Index) const {
    return Index >= 0 && Index < ColFormats.size() ? ColFormats[Index] : ColFormat{};
}

void GridControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    trap(QStringLiteral("Ошибка: (FR)"), [&] { fg_->setGeometry(0, 0, width(), height()); });
}

// --- current cell and selection -------------------------------------------------------------

void GridControl::moveTo(qint32 row, qint32 col, bool handling) {
    checkCell(row, col);
    bool changed = row != row_ || col != col_;
    if (changed) leaveCell();
    row_ = row;
    col_ = col;
    rowSel_ = row;
    colSel_ = col;
    syncView();
    if (changed && handling) enterCell();
}

void GridControl::leaveCell() { lngPrevRow = row_; }

void GridControl::enterCell() {
    trap(QStringLiteral("Ошибка: (FE)"), [&] {
        if (isGrid2()) {
            if (row_ != lngPrevRow) IsRowEmpty(true, lngPrevRow);
            return;
        }
        cellChangeSteps();
        LoadColumnList(0);
    });
}

void GridControl::cellChangeSteps() {
    bool ok = CommitEdit();
    if (ok && row_ != lngPrevRow) {
        IsRowEmpty(true, lngPrevRow);
    } else if (!ok) {
        moveTo(std::min(lngEditRow, model_->rows() - 1), col_);
        moveTo(row_, std::min(lngEditCol, model_->cols() - 1));
    }
    if (!TimerG) return;
    if (row_ == model_->rows() - 1) {
        QTime now = QTime::currentTime();
        dblLastRowTime = (now.hour() * 3600 + now.minute() * 60 + now.second()) / 86400.0;
        TimerG->start();
    } else {
        TimerG->stop();
    }
}

void GridControl::setSelectionEnd(qint32 rowSel, qint32 colSel) {
    rowSel_ = rowSel;
    colSel_ = colSel;
    syncView();
}

void GridControl::syncView() {
    QItemSelectionModel* sm = fg_->selectionModel();
    if (!sm) return;
    QScopedValueRollback<bool> guard(syncing_, true);
    const int fr = model_->fixedRows(), fc = model_->fixedCols();
    const int lastRow = model_->rows() - 1, lastCol = model_->cols() - 1;
    if (lastRow < fr || lastCol < fc) {
        sm->clear();
        return;
    }
    auto clampRow = [&](int r) { return std::clamp(r, fr, lastRow); };
    auto clampCol = [&](int c) { return std::clamp(c, fc, lastCol); };
    QModelIndex cur = model_->indexOf(clampRow(row_), clampCol(col_));
    sm->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    if (r2 < fr || c2 < fc) {
        sm->clearSelection();
        return;
    }
    QItemSelection sel(model_->indexOf(clampRow(r1), clampCol(c1)), model_->indexOf(clampRow(r2), clampCol(c2)));
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
}

void GridControl::takeViewSelectionEnd(bool aroundCurrent) {
    // The user's selection: its far corner from the current cell becomes (RowSel, ColSel).
    const QItemSelection sel = fg_->selectionModel()->selection();
    if (sel.isEmpty()) return;
    int top = sel.first().top(), bottom = sel.first().bottom(), left = sel.first().left(), right = sel.first().right();
    for (const QItemSelectionRange& r : sel) {
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
        left = std::min(left, r.left());
        right = std::max(right, r.right());
    }
    const int fr = model_->fixedRows(), fc = model_->fixedCols();
    const int row = row_ - fr, col = col_ - fc;
    if (aroundCurrent && (row < top || row > bottom || col < left || col > right)) return;
    rowSel_ = (row == top ? bottom : top) + fr;
    colSel_ = (col == left ? right : left) + fc;
}

void GridControl::onViewCurrentChanged() {
    if (syncing_) return;
    QModelIndex cur = fg_->selectionModel()->currentIndex();
    if (!cur.isValid()) return;
    int r = model_->toRow(cur), c = model_->toCol(cur);
    if (r == row_ && c == col_) return;
    leaveCell();
    row_ = r;
    col_ = c;
    rowSel_ = r;
    colSel_ = c;
    // A mouse drag moves the current cell after it has selected the rows it went over: the
    // selection shown stays the one the grid works on (what Delete removes, what a column value
    // fills).
    takeViewSelectionEnd(true);
    enterCell();
}

// --- structural changes -------------------------------------------------------------------------

// Keeps the current cell and the selection end inside the grid after its shape changed.
void GridControl::clampCurrent() {
    const int lastRow = std::max(0, model_->rows() - 1), lastCol = std::max(0, model_->cols() - 1);
    row_ = std::clamp(row_, 0, lastRow);
    rowSel_ = std::clamp(rowSel_, 0, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    colSel_ = std::clamp(colSel_, 0, lastCol);
    syncView();
}

void GridControl::structRows(int count) {
    {
        QScopedValueRollback<bool> guard(syncing_, true);
        model_->setRows(count);
    }
    clampCurrent();
}

void GridControl::structCols(int count) {
    {
        QScopedValueRollback<bool> guard(syncing_, true);
        model_->setCols(count);
    }
    clampCurrent();
}

void GridControl::structFixedRows(int count) {
    {
        QScopedValueRollback<bool> guard(syncing_, true);
        model_->setFixedRows(count);
    }
    syncView();
}

void GridControl::structInsertRow(int at, const QString& tabText) {
    {
        QScopedValueRollback<bool> guard(syncing_, true);
        model_->insertRow(at, tabText);
    }
    syncView();
}

void GridControl::structRemoveRow(int row) {
    {
        QScopedValueRollback<bool> guard(syncing_, true);
        model_->removeRow(row);
    }
    clampCurrent();
}

// --- sizes on the screen --------------------------------------------------------------------

void GridControl::applyColumnWidth(qint32 col) {
    int w = model_->column(col).width;
    if (col == 0) {
        QHeaderView* h = fg_->verticalHeader();
        h->setVisible(w > 0);
        if (w > 0) h->setFixedWidth(TwipsToPixels(w));
        return;
    }
    fg_->setColumnHidden(col - 1, w <= 0);
    if (w > 0) fg_->setColumnWidth(col - 1, TwipsToPixels(w));
}

void GridControl::applyRowHeight(qint32 row) {
    int h = model_->row(row).height;
    if (row < model_->fixedRows()) {
        QHeaderView* hh = fg_->horizontalHeader();
        hh->setVisible(h != 0);
        if (h > 0) hh->setFixedHeight(TwipsToPixels(h));
        return;
    }
    int vr = row - model_->fixedRows();
    fg_->setRowHidden(vr, h == 0);
    if (h > 0) fg_->setRowHeight(vr, TwipsToPixels(h));
}

void GridControl::applyHeaderLayout() {
    fg_->horizontalHeader()->setVisible(model_->fixedRows() > 0 &&
                                        (model_->rows() == 0 || model_->row(0).height != 0));
}

void GridControl::applyAllSizes() {
    for (int c = 0; c < model_->cols(); ++c) applyColumnWidth(c);
    applyHeaderLayout();
    if (rowsWithHeight_ > 0)
        for (int r = 0; r < model_->rows(); ++r)
            if (model_->row(r).height >= 0) applyRowHeight(r);
}

void GridControl::applySpans(qint32 row) {
    const int fr = model_->fixedRows(), fc = model_->fixedCols();
    if (row < fr) return;
    const int vr = row - fr;
    const grid::GridRow& gr = model_->row(row);
    int c = fc;
    while (c < model_->cols()) {
        int end = c;
        if (gr.merge)
            while (end + 1 < model_->cols() && model_->text(row, end + 1) == model_->text(row, c)) ++end;
        if (end > c || fg_->columnSpan(vr, c - fc) > 1) fg_->setSpan(vr, c - fc, 1, end - c + 1);
        c = end + 1;
    }
}

// --- structure --------------------------------------------------------------------------------

qint32 GridControl::Rows() {
    qint32 n = 0;
    trap(QStringLiteral("Ошибка: (FR)"), [&] { n = model_->rows(); });
    return n;
}

void GridControl::Rows(qint32 lngRows) {
    trap(QStringLiteral("Ошибка: (FRL)"), [&] {
        if (lngRows < model_->fixedRows() + 1) Servis::Raise(Err::OutOfRange);
        structRows(lngRows);
        row_ = std::min(row_, lngRows - 1);
        rowSel_ = std::min(rowSel_, lngRows - 1);
        syncView();
    });
}

qint32 GridControl::Cols() {
    qint32 n = 0;
    trap(QStringLiteral("Ошибка: (Cols)"), [&] { n = model_->cols(); });
    return n;
}

void GridControl::Cols(qint32 Count) {
    trap(QStringLiteral("Ошибка: (FC)"), [&] {
        if (Count < 2) Servis::Raise(Err::OutOfRange);
        structCols(Count);
        resizeColFormats();
        col_ = std::min(col_, Count - 1);
        colSel_ = std::min(colSel_, Count - 1);
        SetColsDefault(1200);
        applyAllSizes();
        syncView();
    });
}

void GridControl::SetColsDefault(qint32 intWidth) {
    for (int i = 1; i < model_->cols(); ++i) {
        grid::GridColumn& c = model_->column(i);
        if (blnAddNew) c.width = Scaled(intWidth, koef());
        c.fixedAlignment = 4;
        c.alignment = 1;
        applyColumnWidth(i);
    }
    if (model_->rows() > 0 && model_->cols() > 0) model_->cellsChanged(0, 0, model_->rows() - 1, model_->cols() - 1);
}

qint32 GridControl::Row() {
    qint32 r = 0;
    trap(QStringLiteral("Ошибка: "), [&] { r = row_; });
    return r;
}

void GridControl::Row(qint32 lngRow) {
    trap(QStringLiteral("Ошибка: (LetRow)"), [&] { moveTo(lngRow, col_); });
}

qint32 GridControl::RowSel() {
    qint32 r = 0;
    trap(QStringLiteral("Ошибка: (RowSel)"), [&] { r = rowSel_; });
    return r;
}

void GridControl::RowSel(qint32 Value) {
    trap(QStringLiteral("Ошибка: (LetRowSel)"), [&] {
        checkRow(Value);
        setSelectionEnd(Value, colSel_);
    });
}

qint32 GridControl::TopRow() const {
    int vr = fg_->rowAt(0);
    return (vr < 0 ? 0 : vr) + model_->fixedRows();
}

void GridControl::TopRow(qint32 lngValue) {
    if (lngValue < model_->fixedRows() || lngValue >= model_->rows()) Servis::Raise(Err::OutOfRange);
    fg_->scrollTo(model_->index(lngValue - model_->fixedRows(), 0), QAbstractItemView::PositionAtTop);
}

void GridControl::SelectionMode(qint32 lngValue) {
    selectionMode_ = lngValue;
    fg_->setSelectionBehavior(lngValue == 1   ? QAbstractItemView::SelectRows
                              : lngValue == 2 ? QAbstractItemView::SelectColumns
                                              : QAbstractItemView::SelectItems);
}

void GridControl::RowNoHead(bool Value) {
    trap(QStringLiteral("Ошибка: (FRNH)"), [&] {
        if (!Value) return;
        structFixedRows(0);
        applyAllSizes();
        syncView();
    });
}

QString GridControl::FormatString() {
    QString s;
    trap(QStringLiteral("Ошибка: (FFSg)"), [&] { s = formatString_; });
    return s;
}

void GridControl::FormatString(const QString& vData) {
    trap(QStringLiteral("Ошибка: (FFSl)"), [&] {
        formatString_ = vData;
        qsizetype semi = vData.indexOf(u';');
        QString columns = semi < 0 ? vData : vData.left(semi);
        if (!columns.isEmpty()) {
            const QStringList fields = columns.split(u'|');
            if (fields.size() != model_->cols()) {
                structCols(static_cast<int>(std::max<qsizetype>(2, fields.size())));
                resizeColFormats();
                col_ = std::min(col_, model_->cols() - 1);
                colSel_ = std::min(colSel_, model_->cols() - 1);
                applyAllSizes();
            }
            for (int i = 0; i < fields.size(); ++i) {
                QString f = fields[i];
                if (!f.isEmpty() && (f[0] == u'<' || f[0] == u'^' || f[0] == u'>')) {
                    model_->column(i).alignment = f[0] == u'<' ? 1 : f[0] == u'^' ? 4 : 7;
                    f.remove(0, 1);
                }
                if (model_->fixedRows() > 0) model_->setText(0, i, f);
            }
        }
        if (semi >= 0) {
            const QStringList labels = vData.mid(semi + 1).split(u'|');
            if (labels.size() != model_->rows()) Rows(static_cast<int>(labels.size()));
            for (int r = 0; r < labels.size() && r < model_->rows(); ++r) model_->setText(r, 0, labels[r]);
        }
        syncView();
    });
}

void GridControl::ColAlignment(qint32 ColIndex, quint8 Align) {
    trap(QStringLiteral("Ошибка: (FCA)"), [&] {
        model_->column(ColIndex).alignment = Align;
        model_->cellsChanged(0, ColIndex, model_->rows() - 1, ColIndex);
    });
}

void GridControl::CellAlignment(qint32 Row, qint32 Col, qint32 Alignment) {
    trap(QStringLiteral("Ошибка: (FCA)"), [&] {
        moveTo(Row, col_);
        moveTo(row_, Col);
        model_->style(Row, Col).alignment = Alignment;
        model_->cellsChanged(Row, Col, Row, Col);
        moveTo(1, col_);
        moveTo(row_, 1);
    });
}

qint32 GridControl::ColWidth(qint32 Index) {
    qint32 w = 0;
    trap(QStringLiteral("Ошибка: (FCWr)"), [&] {
        if (Index < 0) Servis::Raise(Err::OutOfRange);
        if (Index < model_->cols()) w = model_->column(Index).width;
    });
    return w;
}

void GridControl::ColWidth(qint32 Index, qint32 Width) {
    trap(QStringLiteral("Ошибка: (FCWw)"), [&] {
        if (Index < 0 || Width < 0) Servis::Raise(Err::OutOfRange);
        if (Index >= model_->cols()) return;
        model_->column(Index).width = isGrid2() ? Scaled(Width, koef()) : Width;
        applyColumnWidth(Index);
    });
}

void GridControl::ColsWidthArr(const QVariantList& ArrayWidth) {
    trap(QStringLiteral("Ошибка: (FCWA)"), [&] {
        if (!blnAddNew) return;
        const int n = static_cast<int>(std::min<qsizetype>(ArrayWidth.size(), model_->cols()));
        for (int i = 1; i < n; ++i) {
            double w = Servis::StrToDbl(ArrayWidth[i].toString());
            if (w < 0) Servis::Raise(Err::OutOfRange);
            model_->column(i).width = Scaled(w, koef());
            applyColumnWidth(i);
        }
        if (!ArrayWidth.isEmpty() && !ArrayWidth[0].toString().isEmpty()) {
            double w = Servis::StrToDbl(ArrayWidth[0].toString());
            if (w < 0) Servis::Raise(Err::OutOfRange);
            model_->column(0).width = static_cast<qint32>(std::nearbyint(w));
            applyColumnWidth(0);
        }
    });
}

void GridControl::FitColumnsToHeaders() {
    QHeaderView* header = fg_->horizontalHeader();
    for (int c = 1; c < model_->cols(); ++c) {
        int& width = model_->column(c).width;
        if (width <= 0) continue;
        const int needed = header->sectionSizeHint(c - 1);
        if (TwipsToPixels(width) >= needed) continue;
        width = needed * grid::kTwipsPerPixel;
        applyColumnWidth(c);
    }
}

int GridControl::WholeWidth() const {
    const QHeaderView* header = fg_->horizontalHeader();
    int width = header->length() + 2 * fg_->frameWidth() + fg_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (!fg_->verticalHeader()->isHidden()) width += fg_->verticalHeader()->width();
    const QMargins m = contentsMargins();
    return width + m.left() + m.right();
}

void GridControl::RowHeightArr(const QVariantList& ArrayHeight) {
    trap(QStringLiteral("Ошибка: (FRHA)"), [&] {
        const int n = static_cast<int>(std::min<qsizetype>(ArrayHeight.size(), model_->rows()));
        for (int i = 1; i < n; ++i) {
            double v = Servis::StrToDbl(ArrayHeight[i].toString());
            RowHeight(i, static_cast<qint16>(v == 0 ? 0 : Scaled(255, koef())));
        }
        if (!ArrayHeight.isEmpty() && !ArrayHeight[0].toString().isEmpty())
            RowHeight(0, Servis::ToInt16(ArrayHeight[0].toString()));
    });
}

qint16 GridControl::RowHeight(qint32 Row) const {
    int h = model_->row(Row).height;
    return static_cast<qint16>(h < 0 ? grid::kDefaultRowHeight : h);
}

void GridControl::RowHeight(qint32 Row, qint16 intHeight) {
    if (intHeight < 0) Servis::Raise(Err::InvalidCall);
    model_->row(Row).height = intHeight;
    ++rowsWithHeight_;
    applyRowHeight(Row);
}

void GridControl::RowUnvisible(qint32 Row) {
    trap(QStringLiteral("Ошибка: (FRU)"), [&] {
        if (Row >= model_->rows()) return;
        RowHeight(Row, 0);
    });
}

void GridControl::Merge(qint32 rowStart, qint32 RowEnd, qint32 colStart, qint32 ColEnd, const QString& Value) {
    trap(QStringLiteral("Ошибка: (FM)"), [&] {
        for (int r = rowStart; r <= RowEnd; ++r) {
            for (int c = colStart; c <= ColEnd; ++c) model_->setText(r, c, Value);
            model_->row(r).merge = true;
            applySpans(r);
        }
    });
}

void GridControl::NoAddNew() {
    trap(QStringLiteral("Ошибка: (FNAN)"), [&] {
        blnAddNew = false;
        blnNoDelete = true;
        highlight_ = false;
        QPalette p = fg_->palette();
        p.setColor(QPalette::Highlight, p.color(QPalette::Base));
        p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
        fg_->setPalette(p);
    });
}

void GridControl::NoResizing() {
    trap(QStringLiteral("Ошибка: (FNR)"), [&] {
        fg_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        fg_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    });
}

void GridControl::BackColor(qint32 Value) {
    trap(QStringLiteral("Ошибка: (FBCo)"), [&] {
        QPalette p = fg_->palette();
        p.setColor(QPalette::Base, QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF));
        fg_->setPalette(p);
    });
}

bool GridControl::Enabled() {
    bool on = false;
    trap(QStringLiteral("Ошибка: (FEng)"), [&] { on = isEnabled(); });
    return on;
}

void GridControl::Enabled(bool Value) {
    trap(QStringLiteral("Ошибка: (FEnl)"), [&] { setEnabled(Value); });
}

void GridControl::ToolTipTextFG(const QString& Value) {
    trap(QStringLiteral("Ошибка: (FTTT)"), [&] { fg_->setToolTip(Value); });
}

void GridControl::EnabledFG(bool Value) {
    trap(QStringLiteral("Ошибка: (FEFG)"), [&] {
        fg_->setEnabled(Value);
        // The texts take the colour of the grid's empty area, whatever Value is.
        QPalette p = fg_->palette();
        const QColor bkg(128, 128, 128);
        p.setColor(QPalette::Text, bkg);
        p.setColor(QPalette::ButtonText, bkg);
        p.setColor(QPalette::WindowText, bkg);
        fg_->setPalette(p);
        fg_->horizontalHeader()->setPalette(p);
        fg_->verticalHeader()->setPalette(p);
    });
}

QFont GridControl::Font() const { return fg_->font(); }
void GridControl::Font(const QFont& Value) { fg_->setFont(Value); }

double GridControl::FontSize() const { return std::round(fg_->font().pointSizeF() * 10000.0) / 10000.0; }
void GridControl::FontSize(double Value) {
    if (Value <= 0) Servis::Raise(Err::InvalidCall);
    QFont f = fg_->font();
    f.setPointSizeF(Value);
    fg_->setFont(f);
}

bool GridControl::wordWrap() const { return fg_->wordWrap(); }
void GridControl::wordWrap(bool on) { fg_->setWordWrap(on); }

QWidget* GridControl::focusGrid() const {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (qobject_cast<GridControl*>(w)) return w;
    return nullptr;
}

// --- the two flavours -----------------------------------------------------------------------

tavGrid::tavGrid(QWidget* parent) : GridControl(Flavour::Grid, parent) {}

void tavGrid::MouseWheel(qint16 Wheel) {
    trap(QStringLiteral("Ошибка (Wheel): "), [&] { wheelRows(Wheel); });
}

void GridControl::wheelRows(qint16 Wheel) {
    qint32 t = TopRow() - Wheel;
    if (t <= 0) t = 1;
    if (t > model_->rows() - 1) t = model_->rows() - 1;
    TopRow(t);
}

tavGrid2::tavGrid2(QWidget* parent) : GridControl(Flavour::Grid2, parent) {}

#include "moc_grid_delegate.cpp"

#include "moc_grid_control.cpp"
