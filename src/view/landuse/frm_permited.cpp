// The permitted uses editor (see frm_permited.h).

#include "view/landuse/frm_permited.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "controls/record_list_frame.h"
#include "controls/tav_text.h"
#include "model/records/record_lists.h"
#include "view/landuse/landuse_form_utils.h"
#include "view/reflists/frm_list_find.h"

namespace {

const Array2D& PermitedClassifier() { return tavXSD::dicts().dicUtilizations; }

// The grid's rows without the empty ones (the grid's new row carries the list column's "-").
QString PermitedAncillaryText(tavGrid* grid) {
    QStringList rows;
    for (const QString& row : grid->Clip2().split(u'\r')) {
        bool empty = true;
        for (const QString& cell : row.split(u'\t'))
            if (!cell.trimmed().isEmpty() && cell.trimmed() != QStringLiteral("-")) empty = false;
        if (!empty) rows.append(row);
    }
    return rows.join(u'\r');
}

}  // namespace

frmPermited::frmPermited(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPermited"));
    setWindowTitle(QStringLiteral("Виды разрешенного использования"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    fraPermiteds = new controls::RecordListFrame(QStringLiteral("Виды"), QStringLiteral("fraPermiteds"),
                                                 QStringLiteral("lstPermiteds"), QStringLiteral("TAV_CB_PERMITEDS"), this);
    fraPermiteds->SetOps(controls::RecordListOpsOver(collPermiteds));
    root->addWidget(fraPermiteds, 1);

    fraPermited = new QGroupBox(QStringLiteral("Данные выбранного вида"), this);
    fraPermited->setObjectName(QStringLiteral("fraPermited"));
    auto* g = new QGridLayout(fraPermited);
    fraKind = new QGroupBox(QStringLiteral("Вид разрешенного использования*"), fraPermited);
    fraKind->setObjectName(QStringLiteral("fraKind"));
    QFont underlined = fraKind->font();
    underlined.setUnderline(true);
    fraKind->setFont(underlined);
    auto* kinds = new QVBoxLayout(fraKind);
    optPermitedPrimary[0] = new QRadioButton(QStringLiteral("Основной"), fraKind);
    optPermitedPrimary[0]->setObjectName(QStringLiteral("optPermitedPrimary(0)"));
    optPermitedPrimary[1] = new QRadioButton(QStringLiteral("Условно разрешенный"), fraKind);
    optPermitedPrimary[1]->setObjectName(QStringLiteral("optPermitedPrimary(1)"));
    for (QRadioButton* o : optPermitedPrimary) {
        QFont f = o->font();
        f.setUnderline(false);
        o->setFont(f);
        kinds->addWidget(o);
    }
    fraSizes = new QGroupBox(QStringLiteral("Предельные размеры участков"), fraPermited);
    fraSizes->setObjectName(QStringLiteral("fraSizes"));
    auto* sizes = new QHBoxLayout(fraSizes);
    const auto sizeBox = [this](const char* name) {
        auto* t = new tavText(fraSizes);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    auto* lblMin = new QLabel(QStringLiteral("Min"), fraSizes);
    lblMin->setObjectName(QStringLiteral("lblMin"));
    auto* lblMax = new QLabel(QStringLiteral("Max"), fraSizes);
    lblMax->setObjectName(QStringLiteral("lblMax"));
    txtLimitSizeMin = sizeBox("txtLimitSizeMin");
    txtLimitSizeMax = sizeBox("txtLimitSizeMax");
    sizes->addWidget(lblMin);
    sizes->addWidget(txtLimitSizeMin, 1);
    sizes->addWidget(lblMax);
    sizes->addWidget(txtLimitSizeMax, 1);
    lblPermittedUse = new QLabel(QStringLiteral("Разрешенное использование"), fraPermited);
    lblPermittedUse->setObjectName(QStringLiteral("lblPermittedUse"));
    txtPermittedUse = new QLineEdit(fraPermited);
    txtPermittedUse->setObjectName(QStringLiteral("txtPermittedUse"));
    lblLandUse = new QLabel(QStringLiteral("Разрешенное использование (по классификатору)"), fraPermited);
    lblLandUse->setObjectName(QStringLiteral("lblLandUse"));
    cboLandUse = new QComboBox(fraPermited);
    cboLandUse->setObjectName(QStringLiteral("cboLandUse"));
    cboLandUse->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmdUtilization = new QPushButton(QStringLiteral("..."), fraPermited);
    cmdUtilization->setObjectName(QStringLiteral("cmdUtilization"));
    cmdUtilization->setToolTip(QStringLiteral("Поиск по справочнику"));
    auto* lblAncillary = new QLabel(QStringLiteral("Вспомогательные виды "), fraPermited);
    lblAncillary->setObjectName(QStringLiteral("lblAncillary"));
    tavFGPermitedAncillary = new tavGrid(fraPermited);
    tavFGPermitedAncillary->setObjectName(QStringLiteral("tavFGPermitedAncillary"));
    tavFGPermitedAncillary->setMinimumHeight(120);
    g->addWidget(fraKind, 0, 0);
    g->addWidget(fraSizes, 0, 1, 1, 2);
    g->addWidget(lblPermittedUse, 1, 0, 1, 3);
    g->addWidget(txtPermittedUse, 2, 0, 1, 3);
    g->addWidget(lblLandUse, 3, 0, 1, 3);
    g->addWidget(cboLandUse, 4, 0, 1, 2);
    g->addWidget(cmdUtilization, 4, 2);
    g->addWidget(lblAncillary, 5, 0, 1, 3);
    g->addWidget(tavFGPermitedAncillary, 6, 0, 1, 3);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    root->addWidget(fraPermited, 2);

    txtUnvisible = new QLineEdit(this);
    txtUnvisible->setObjectName(QStringLiteral("txtUnvisible"));
    txtUnvisible->hide();
    auto* bar = new QHBoxLayout;
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bar->addStretch(1);
    bar->addWidget(cmdPrinat);
    bar->addWidget(cmdClose);
    root->addLayout(bar);
    resize(700, 600);

    connect(fraPermiteds, &controls::RecordListFrame::SelectionStep, this, [this] { lstPermiteds_Click(); });
    connect(fraPermiteds, &controls::RecordListFrame::Added, this, [this] { txtPermittedUse->setFocus(); });
    connect(txtPermittedUse, &QLineEdit::textChanged, this, [this] { StoreUse(); });
    for (int i = 0; i < 2; ++i)
        connect(optPermitedPrimary[i], &QRadioButton::clicked, this, [this, i] { optPermitedPrimary_Click(i); });
    connect(cboLandUse, &QComboBox::activated, this, [this] { cboLandUse_Click(); });
    connect(txtLimitSizeMin, &tavText::Change, this, [this] { StoreSize(txtLimitSizeMin); });
    connect(txtLimitSizeMax, &tavText::Change, this, [this] { StoreSize(txtLimitSizeMax); });
    connect(tavFGPermitedAncillary, &GridControl::LostFocusMy, this, [this] { tavFGPermitedAncillary_LostFocusMy(); });
    connect(cmdUtilization, &QPushButton::clicked, this, [this] { cmdUtilization_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmPermited::~frmPermited() = default;

int frmPermited::Show() {
    blnOk = false;
    Form_Load();
    return controls::ShowModal(*this);
}

void frmPermited::Form_Load() {
    Servis::RunCommand([this] {
        Servis::ScaleForm(this, true);
        const Array2D& table = PermitedClassifier();
        cboLandUse->clear();
        Servis::FillComboFromDict(table, cboLandUse, 30, false, false);
        txtLimitSizeMin->setTextType(0);
        txtLimitSizeMax->setTextType(0);
        tavGrid& g = *tavFGPermitedAncillary;
        g.Cols(3);
        g.FormatString(QStringLiteral(" |<Разрешенное использование|<Разрешенное использование (по классификатору)"));
        g.ColsWidthArr({QString(), 4650, 4650});
        g.FormatColumn(2, 2, QStringLiteral("-"));
        g.CboStyle(2);
        QStringList texts;
        for (qsizetype r = 0; r < table.Rows(); ++r) texts.append(table.At(r, 0));
        g.CollCboListUpdate(QStringLiteral("2"), std::make_shared<OrderedCollection<QString>>(Servis::ArrayToColl(texts)), 30);
        g.ShowMnuCopy(true);
    });
    LoadPermitedsToList(true);
    const bool byClassifier = Servis::IsKPZoneVersion2();
    Servis::MarkRequiredLabel(lblLandUse, byClassifier);
    Servis::MarkRequiredLabel(lblPermittedUse, !byClassifier);
}

void frmPermited::LoadPermitedsToList(bool blnFromStr) {
    if (blnFromStr)
        controls::ReadRecordListText(collPermiteds, cmdPrinat, [this] { return Servis::GetPermitedColl(strPermitedsCache); });
    fraPermiteds->Fill();
}

PermitedPtr frmPermited::CurrentPermited() const {
    if (fraPermiteds->SelectedCount() < 1) return nullptr;
    const int i = fraPermiteds->CurrentIndex();
    return i < 0 ? nullptr : collPermiteds.Item(i + 1);
}

int frmPermited::CheckedOption() const { return optPermitedPrimary[1]->isChecked() ? 1 : 0; }

void frmPermited::lstPermiteds_Click() {
    Servis::RunCommand([this] {
        const bool single = fraPermiteds->IsSingle();
        if (single) ShowPermited();
        fraPermited->setEnabled(single);
        fraPermiteds->cmdDel->setEnabled(fraPermiteds->SelectedCount() > 0);
        for (QWidget* c : fraPermited->findChildren<QWidget*>())
            if (Servis::HasContainerHWND(c))
                LandUseForms::SetControlEnabled(this, txtUnvisible, c, single,
                                                {QStringLiteral("o"), QStringLiteral("l"), QStringLiteral("fra")});
    });
}

void frmPermited::ShowPermited() {
    const PermitedPtr p = CurrentPermited();
    if (!p || !fraPermiteds->IsSingle()) return;
    blnShowing = true;
    const auto done = qScopeGuard([this] { blnShowing = false; });
    if (p->bytPermitedPrimary < 2) {
        optPermitedPrimary[p->bytPermitedPrimary]->setChecked(true);
    } else {
        // An ancillary use: neither option; the kind stays until the user picks one.
        for (QRadioButton* o : optPermitedPrimary) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    }
    txtPermittedUse->setText(p->strPermittedUse());
    LandUseForms::ShowCodeInCombo(cboLandUse, PermitedClassifier(), p->strLandUse);
    tavFGPermitedAncillary->Clip(p->strPermitedAncillary);
    txtLimitSizeMin->setTextDouble(p->dblLimitSizeMin);
    txtLimitSizeMax->setTextDouble(p->dblLimitSizeMax);
}

void frmPermited::StoreUse() {
    if (blnShowing) return;
    Servis::RunCommand([this] {
        const PermitedPtr p = CurrentPermited();
        if (!p || !fraPermiteds->IsSingle()) return;
        p->SetPermittedUse(txtPermittedUse->text().trimmed());
        fraPermiteds->RefreshCurrentLine();
    });
}

void frmPermited::optPermitedPrimary_Click(int index) {
    Servis::RunCommand([this, index] {
        const PermitedPtr p = CurrentPermited();
        if (!p || !fraPermiteds->IsSingle()) return;
        optPermitedPrimary[index]->setChecked(true);
        p->bytPermitedPrimary = static_cast<quint8>(CheckedOption());
        fraPermiteds->RefreshCurrentLine();
    });
}

void frmPermited::cboLandUse_Click() {
    if (blnShowing) return;
    Servis::RunCommand([this] {
        const PermitedPtr p = CurrentPermited();
        if (!p || !fraPermiteds->IsSingle()) return;
        p->strLandUse = LandUseForms::ComboCode(cboLandUse, PermitedClassifier(), p->strLandUse);
    });
}

void frmPermited::StoreSize(tavText* box) {
    if (blnShowing) return;
    Servis::RunCommand([this, box] {
        const PermitedPtr p = CurrentPermited();
        if (!p || !fraPermiteds->IsSingle()) return;
        (box == txtLimitSizeMin ? p->dblLimitSizeMin : p->dblLimitSizeMax) = box->TextDouble();
    });
}

void frmPermited::tavFGPermitedAncillary_LostFocusMy() {
    if (blnShowing) return;
    try {
        const PermitedPtr p = CurrentPermited();
        if (!p || !fraPermiteds->IsSingle()) return;
        p->strPermitedAncillary = PermitedAncillaryText(tavFGPermitedAncillary);
    } catch (const AppError&) {
    }
}

void frmPermited::cmdUtilization_Click() {
    Servis::RunCommand([this] {
        const Array2D& table = PermitedClassifier();
        frmListFind find(this);
        for (qsizetype r = 0; r < table.Rows(); ++r) find.arrToFG.append(table.At(r, 0));
        find.Show();
        if (find.lngFind > 0 && find.lngFind <= table.Rows()) {
            cboLandUse->setCurrentIndex(find.lngFind - 1);
            cboLandUse_Click();
        }
    });
}

void frmPermited::cmdPrinat_Click() {
    // A cell being edited is ended first, so that OK saves the grid as the user sees it.
    tavFGPermitedAncillary_LostFocusMy();
    controls::RunRecordOk([this] {
        strPermitedsCache = fraPermiteds->Joined(QString(QChar(29)));
        blnOk = true;
        accept();
    });
}

void frmPermited::cmdClose_Click() { reject(); }

#include "moc_frm_permited.cpp"
