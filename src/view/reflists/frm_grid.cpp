// The reference-list editor's frame: the controls and their layout, loading and accepting with
// the error handling of both, the find filter, moving rows, the state menu and the row objects
// kept in step with the rows. The kinds themselves are in kinds_*.cpp.

#include "view/reflists/frm_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <utility>

#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "platform/ui.h"
#include "view/reflists/kinds.h"

namespace {

std::function<void(quint8)>& documentBuilder() {
    static std::function<void(quint8)> builder;
    return builder;
}

// Design sizes, twips at interface factor 1.
constexpr int kDesignWidth = 12240;
constexpr int kDesignHeight = 6792;
constexpr int kFindHeight = 375;
constexpr int kFindLeft = 1044;
constexpr int kBarHeight = 432;

int Tw(int twips) { return qRound(twips / 15.0); }

// The kinds whose rows are record objects.
bool IsObjectKind(quint8 kind) { return kind == 5 || kind == 25 || kind == 29 || kind == 39; }

void ShowErrorBox(const AppError& e) { platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly); }

}  // namespace

frmGrid::frmGrid(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGrid"));
    setWindowTitle(QStringLiteral("Координаты"));
    setSizeGripEnabled(true);
    baseFont_ = font();
    buildControls();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto inGrid = [this](QWidget* w) { return w && tavFG && (w == tavFG || tavFG->isAncestorOf(w)); };
        if (isVisible() && inGrid(old) && !inGrid(now)) tavFG_LostFocus();
    });
}

frmGrid::~frmGrid() = default;

frmGrid& frmGrid::Default() {
    static frmGrid* one = new frmGrid;  // lives as long as the program
    return *one;
}

void frmGrid::SetDocumentBuilder(std::function<void(quint8 kind)> builder) { documentBuilder() = std::move(builder); }

int frmGrid::Px(double twips) {
    return static_cast<int>(std::lround(twips * Servis::settings().koefInterface / 15.0));
}

void frmGrid::SetWidthTwips(int width, int height) {
    resize(Px(width), height > 0 ? Px(height) : this->height());
}

// --- controls and layout ----------------------------------------------------------------------

void frmGrid::buildControls() {
    for (QWidget* w : {static_cast<QWidget*>(lblFind), static_cast<QWidget*>(txtFind),
                       static_cast<QWidget*>(cmdFindDel), static_cast<QWidget*>(tavFG), picButtons})
        delete w;
    delete mnuListIshPunktState;

    lblFind = new QLabel(QStringLiteral("Найти:"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    lblFind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFind->setGeometry(Tw(72), Tw(72), Tw(876), Tw(228));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setFixedHeight(Tw(kFindHeight));
    connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    cmdFindDel = new QToolButton(this);
    cmdFindDel->setObjectName(QStringLiteral("cmdFindDel"));
    cmdFindDel->setToolTip(QStringLiteral("Очистить строку поиска"));
    cmdFindDel->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    cmdFindDel->setFixedSize(Tw(kFindHeight), Tw(kFindHeight));
    connect(cmdFindDel, &QToolButton::clicked, this, [this] { cmdFindDel_Click(); });

    tavFG = new tavGrid(this);
    tavFG->setObjectName(QStringLiteral("tavFG"));
    connect(tavFG, &GridControl::Click, this,
            [this](quint8 col, qint32 row, qint16 button, float, float) { tavFG_Click(col, row, button); });
    connect(tavFG, &GridControl::BeforeRemoveItem, this, [this](qint32& row) { tavFG_BeforeRemoveItem(row); });

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setFixedHeight(Tw(kBarHeight));
    cmdUp = new QToolButton(picButtons);
    cmdUp->setObjectName(QStringLiteral("cmdUp"));
    cmdUp->setToolTip(QStringLiteral("Переместить выделенные строки вверх по списку"));
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdUp->setFixedSize(Tw(420), Tw(420));
    cmdUp->move(0, 0);
    connect(cmdUp, &QToolButton::clicked, this, [this] { cmdUp_Click(); });
    cmdDown = new QToolButton(picButtons);
    cmdDown->setObjectName(QStringLiteral("cmdDown"));
    cmdDown->setToolTip(QStringLiteral("Переместить выделенные строки вниз по списку"));
    cmdDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdDown->setFixedSize(Tw(420), Tw(420));
    cmdDown->move(Tw(405), 0);
    connect(cmdDown, &QToolButton::clicked, this, [this] { cmdDown_Click(); });
    auto button = [this](const char* name, const QString& caption, void (frmGrid::*handler)()) {
        auto* b = new QPushButton(caption, picButtons);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(Tw(1350), Tw(390));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    cmdDefault = button("cmdDefault", QStringLiteral("По умолчанию"), &frmGrid::cmdDefault_Click);
    cmdPrinat = button("cmdPrinat", QStringLiteral("OK"), &frmGrid::cmdPrinat_Click);
    cmdClose = button("cmdClose", QStringLiteral("Отмена"), &frmGrid::cmdClose_Click);
    cmdDefault->hide();

    mnuListIshPunktState = new QMenu(this);
    mnuListIshPunktState->setObjectName(QStringLiteral("mnuListIshPunktState"));
    const QStringList states{QStringLiteral("сохранился"), QStringLiteral("не обнаружен"), QStringLiteral("утрачен")};
    for (int i = 1; i <= 3; ++i) {
        QAction* a = mnuListIshPunktState->addAction(states[i - 1]);
        a->setObjectName(QStringLiteral("mnuListIshPunktState(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { mnuListIshPunktState_Click(i); });
    }
    for (QWidget* w : {static_cast<QWidget*>(lblFind), static_cast<QWidget*>(txtFind),
                       static_cast<QWidget*>(cmdFindDel), static_cast<QWidget*>(tavFG), picButtons})
        w->show();
}

void frmGrid::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

void frmGrid::layoutControls() {
    if (!tavFG) return;
    const int w = width(), h = height();
    const int findBand = IsFind ? txtFind->height() + Px(20) : 0;
    tavFG->setGeometry(0, findBand, w, std::max(0, h - Px(5) - picButtons->height() - findBand));
    txtFind->setGeometry(Px(kFindLeft), 0, std::max(0, w - Px(kFindLeft) - cmdFindDel->width()), txtFind->height());
    cmdFindDel->move(std::max(0, w - cmdFindDel->width()), 0);
    picButtons->setGeometry(0, h - picButtons->height(), w, picButtons->height());
    cmdClose->move(w - cmdClose->width(), 0);
    cmdPrinat->move(w - cmdClose->width() - cmdPrinat->width(), 0);
    cmdDefault->move(w - cmdClose->width() - cmdPrinat->width() - cmdDefault->width(), 0);
}

// --- load, show, unload -------------------------------------------------------------------------

int frmGrid::Show() {
    Form_Load();
    const int rc = controls::ShowModal(*this);
    Form_Unload();
    return rc;
}

void frmGrid::ShowContents(quint8 kind) {
    Servis::RunCommand([kind] {
        // A boundary description has no contents list: its document is made at once.
        if (kind == 31 && Servis::IsOpisanieZone()) {
            if (documentBuilder()) documentBuilder()(kind);
            else
                platform::MsgBox(QStringLiteral("Формирование текстовой части описания границ в этой версии программы "
                                                "ещё не выполняется: документ не создан."),
                                 platform::vbInformation);
            return;
        }
        Servis::refLists().bytGridKind = kind;
        Default().Show();
    });
}

void frmGrid::Form_Load() {
    buildControls();
    setWindowTitle(QStringLiteral("Координаты"));
    setFont(baseFont_);
    resize(Tw(kDesignWidth), Tw(kDesignHeight));
    Servis::ScaleForm(this);
    strNewText.clear();
    collSelect = OrderedCollection<qint32>();
    work = Work{};
    lblFind->setVisible(IsFind);
    txtFind->setVisible(IsFind);
    cmdFindDel->setVisible(IsFind);
    work.h0 = tavFG->RowHeight(0);
    const quint8 kind = Servis::refLists().bytGridKind;
    if (const reflists::Kind* k = reflists::FindKind(kind)) {
        try {
            k->load(*this);
            cmdDefault->setVisible(static_cast<bool>(k->defaults));
        } catch (const AppError& e) {
            ShowErrorBox(e);
        }
    }
    showCornerHeader();
    fitButtons();
    layoutControls();
}

void frmGrid::showCornerHeader() {
    corner_ = nullptr;
    if (tavFG->Rows() < 1 || tavFG->Cols() < 1 || tavFG->TextMatrix(0, 0).trimmed().isEmpty()) return;
    corner_ = tavFG->fg()->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_) {
        corner_->installEventFilter(this);
        corner_->update();
    }
}

bool frmGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && corner_ && event->type() == QEvent::Paint) {
        QStyleOptionHeader opt;
        opt.initFrom(corner_);
        opt.rect = corner_->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = tavFG->TextMatrix(0, 0);
        const bool centred = tavFG->model()->row(0).styles.value(0).alignment == 4;
        opt.textAlignment = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        QPainter painter(corner_);
        corner_->style()->drawControl(QStyle::CE_Header, &opt, &painter, corner_);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The buttons keep their design width unless their caption needs more in the font in force.
void frmGrid::fitButtons() {
    for (QPushButton* b : {cmdDefault, cmdPrinat, cmdClose})
        b->setFixedWidth(std::max(b->width(), b->sizeHint().width()));
}

void frmGrid::Form_Unload() {
    IsFind = false;
    targets = RecordTargets{};
}

void frmGrid::reject() { cmdClose_Click(); }

void frmGrid::cmdClose_Click() { done(QDialog::Rejected); }

// --- accepting ------------------------------------------------------------------------------------

void frmGrid::numberColumnsCheck() {
    grid::GridModel* m = tavFG->model();
    for (int c = 1; c < m->cols(); ++c) {
        const quint8 f = tavFG->ColumnFormat(c).Format;
        if (f != 1 && f != 3) continue;
        for (int r = 1; r < m->rows(); ++r) {
            const QString t = m->text(r, c).trimmed();
            double v = 0;
            if (t.isEmpty() || Servis::TryStrToDbl(t, v)) continue;
            work.row = r;
            Servis::Raise(Err::TypeMismatch);
        }
    }
}

void frmGrid::cmdPrinat_Click() {
    const quint8 kind = Servis::refLists().bytGridKind;
    work.row = 0;
    work.warnKatZemli = false;
    try {
        numberColumnsCheck();
        if (const reflists::Kind* k = reflists::FindKind(kind)) k->accept(*this);
    } catch (const AppError& e) {
        if (e.number() == Err::OutOfRange) {
            platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        } else if (e.number() == Err::TypeMismatch) {
            platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
            if (work.row > 0 && work.row < tavFG->Rows()) tavFG->SelectRow(work.row);
        } else {
            ShowErrorBox(e);
        }
        return;
    }
    if (kind == 6 && work.warnKatZemli)
        platform::MsgBox(QStringLiteral("Внимание! Для сохранения целостности данных внесите подобные изменения во все "
                                        "компьютеры, использующие программу."),
                         platform::vbExclamation);
    if ((kind == 26 || kind == 31)) {
        if (documentBuilder()) {
            done(QDialog::Accepted);
            documentBuilder()(kind);
            return;
        }
        platform::MsgBox(QStringLiteral("Количество листов сохранено в проекте. Формирование текстовой части ") +
                             (kind == 26 ? QStringLiteral("проекта межевания") : QStringLiteral("карты (плана)")) +
                             QStringLiteral(" в этой версии программы ещё не выполняется: документ не создан."),
                         platform::vbInformation);
    }
    done(QDialog::Accepted);
}

void frmGrid::cmdDefault_Click() {
    const reflists::Kind* k = reflists::FindKind(Servis::refLists().bytGridKind);
    if (!k || !k->defaults) return;
    try {
        k->defaults(*this);
    } catch (const AppError& e) {
        ShowErrorBox(e);
    }
}

// --- find filter ----------------------------------------------------------------------------------

void frmGrid::txtFind_Change() {
    if (!tavFG) return;
    try {
        const qint16 h = tavFG->RowHeight(0);
        const QString find = txtFind->text().toLower();
        const qint32 rows = tavFG->Rows();
        for (qint32 r = 1; r < rows; ++r) {
            // An empty row text contains nothing, not even the empty find text.
            const QString text = tavFG->RowText(r).toLower();
            const qint16 want = !text.isEmpty() && text.contains(find) ? h : 0;
            if (tavFG->RowHeight(r) != want) tavFG->RowHeight(r, want);
        }
    } catch (const AppError& e) {
        ShowErrorBox(e);
    }
}

void frmGrid::cmdFindDel_Click() {
    txtFind->clear();
    txtFind->setFocus();
}

// --- moving rows ----------------------------------------------------------------------------------

void frmGrid::GetSelRows(qint32& top, qint32& bottom) {
    const qint32 row = tavFG->Row(), sel = tavFG->RowSel();
    top = std::min(row, sel);
    bottom = std::max(row, sel);
}

// Exchanges two rows: their texts in every column and their heights, so that a row hidden by
// the filter stays hidden where it goes.
void frmGrid::swapRows(qint32 a, qint32 b) {
    grid::GridModel* m = tavFG->model();
    std::swap(m->row(a).cells, m->row(b).cells);
    const qint16 ha = tavFG->RowHeight(a), hb = tavFG->RowHeight(b);
    if (ha != hb) {
        tavFG->RowHeight(a, hb);
        tavFG->RowHeight(b, ha);
    }
    m->cellsChanged(std::min(a, b), 0, std::max(a, b), m->cols() - 1);
}

void frmGrid::cmdUp_Click() {
    try {
        qint32 top = 0, bottom = 0;
        GetSelRows(top, bottom);
        if (top <= 1) return;
        for (qint32 i = top; i <= bottom; ++i) {
            swapRows(i - 1, i);
            if (collItems.size() >= i) collItems.move(i - 1, i - 2);
        }
        tavFG->Row(top - 1);
        tavFG->RowSel(bottom - 1);
    } catch (const AppError& e) {
        ShowErrorBox(e);
    }
}

void frmGrid::cmdDown_Click() {
    try {
        qint32 top = 0, bottom = 0;
        GetSelRows(top, bottom);
        if (top < 1 || bottom >= tavFG->Rows() - 1) return;
        for (qint32 i = bottom; i >= top; --i) {
            swapRows(i + 1, i);
            if (collItems.size() > i) collItems.move(i - 1, i);
        }
        tavFG->Row(top + 1);
        tavFG->RowSel(bottom + 1);
    } catch (const AppError& e) {
        ShowErrorBox(e);
    }
}

// --- grid events and the state menu -----------------------------------------------------------------

void frmGrid::tavFG_Click(quint8 Col, qint32 Row, qint16 Button) {
    if (Servis::refLists().bytGridKind != 23 || Button != 2 || Row < 1 || Col < 6 || Col > 8) return;
    work.stateCol = Col;
    controls::ShowPopupMenu(*mnuListIshPunktState, QCursor::pos());
}

void frmGrid::mnuListIshPunktState_Click(int Index) {
    if (work.stateCol < 6 || work.stateCol > 8 || Index < 1 || Index > 3) return;
    const QList<QAction*> items = mnuListIshPunktState->actions();
    tavFG->ColSelValue(work.stateCol, items[Index - 1]->text());
}

void frmGrid::tavFG_BeforeRemoveItem(qint32 Row) {
    if (!IsObjectKind(Servis::refLists().bytGridKind) || collItems.isEmpty()) return;
    if (Row >= 1 && Row <= collItems.size()) collItems.removeAt(Row - 1);
}

void frmGrid::tavFG_LostFocus() { tavFG->IsRowEmpty(true); }

#include "moc_frm_grid.cpp"
