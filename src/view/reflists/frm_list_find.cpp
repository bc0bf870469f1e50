#include "view/reflists/frm_list_find.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/grid/grid_model.h"
#include "controls/modal.h"
#include "platform/ui.h"

namespace {

const QString kTicked = QStringLiteral("ю");
const QString kUnticked = QStringLiteral("q");

int Tw(double twips) { return qRound(twips / 15.0); }

void ShowError(const AppError& e) { platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly); }

}  // namespace

frmListFind::frmListFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmListFind"));
    setWindowTitle(QStringLiteral("Найти значение"));
    setSizeGripEnabled(true);
    resize(Tw(12000), Tw(6500));
    auto* col = new QVBoxLayout(this);
    auto* findRow = new QHBoxLayout();
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setPlaceholderText(QStringLiteral("Поиск"));
    connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    cmdFindDel = new QToolButton(this);
    cmdFindDel->setObjectName(QStringLiteral("cmdFindDel"));
    cmdFindDel->setToolTip(QStringLiteral("Очистить строку поиска"));
    cmdFindDel->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    connect(cmdFindDel, &QToolButton::clicked, this, [this] { cmdFindDel_Click(); });
    findRow->addWidget(txtFind, 1);
    findRow->addWidget(cmdFindDel);
    col->addLayout(findRow);
    tavFGfind = new tavGrid(this);
    tavFGfind->setObjectName(QStringLiteral("tavFGfind"));
    col->addWidget(tavFGfind, 1);
    auto* buttons = new QHBoxLayout();
    // The undo and redo buttons of the design stay disabled: the list keeps no history.
    for (const auto& [name, icon] : {std::pair{"cmdUndo", QStyle::SP_ArrowBack}, std::pair{"cmdRedo", QStyle::SP_ArrowForward}}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setAutoDefault(false);
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    col->addLayout(buttons);
}

frmListFind::~frmListFind() = default;

int frmListFind::Show() {
    Form_Load();
    const int result = controls::ShowModal(*this);
    Form_Unload();
    return result;
}

void frmListFind::Form_Load() {
    lngFind = 0;
    strFind.clear();
    blnOk = false;
    collFind = OrderedCollection<qint32>();
    strToFG2.clear();
    try {
        Servis::ScaleForm(this, true);
        QString text = strToFG;
        if (text.isEmpty()) {
            QStringList lines;
            for (const QString& t : arrToFG) lines << t + u'\t' + kUnticked;
            text = lines.join(u'\r');
        }
        tavGrid& g = *tavFGfind;
        g.Clip(text);
        g.FormatString(QStringLiteral(" |<Наименование|<Выбрать"));
        g.ColsWidthArr({QString(), QString::number(10500), QString::number(800)});
        g.FitColumnsToHeaders();
        g.setMinimumWidth(g.WholeWidth());
        g.FormatColumn(2, 4);
        if (!IsAddNew) g.NoAddNew();
        txtFind->clear();
    } catch (const AppError& e) {
        ShowError(e);
    }
}

void frmListFind::Form_Unload() {
    strToFG.clear();
    IsAddNew = false;
}

void frmListFind::txtFind_Change() {
    try {
        tavGrid& g = *tavFGfind;
        const qint16 h = g.RowHeight(0);
        const QString find = txtFind->text().toLower();
        for (qint32 r = 1; r < g.Rows(); ++r) {
            // An empty text contains nothing, not even the empty search text.
            const QString text = g.TextMatrix(r, 1).toLower();
            const qint16 want = !text.isEmpty() && text.contains(find) ? h : 0;
            if (g.RowHeight(r) != want) g.RowHeight(r, want);
        }
    } catch (const AppError& e) {
        ShowError(e);
    }
}

void frmListFind::cmdFindDel_Click() {
    txtFind->clear();
    txtFind->setFocus();
}

void frmListFind::cmdPrinat_Click() {
    try {
        blnOk = true;
        lngFind = 0;
        strToFG2.clear();
        collFind = OrderedCollection<qint32>();
        tavGrid& g = *tavFGfind;
        const grid::GridModel* m = g.model();
        for (qint32 r = 1; r < m->rows(); ++r) {
            if (m->text(r, 2).compare(kTicked, Qt::CaseInsensitive) == 0) {
                if (lngFind == 0) {
                    lngFind = r;
                    strFind = m->text(r, 1);
                }
                collFind.Add(r);
            }
            if (!strToFG2.isEmpty()) strToFG2 += u'\r';
            strToFG2 += m->text(r, 1) + u'\t' + kUnticked;
        }
        accept();
    } catch (const AppError& e) {
        ShowError(e);
    }
}

void frmListFind::cmdClose_Click() { reject(); }

#include "moc_frm_list_find.cpp"
