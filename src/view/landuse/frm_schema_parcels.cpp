// The parcel-layout scheme dialog (see frm_schema_parcels.h).

#include "view/landuse/frm_schema_parcels.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "controls/record_list_frame.h"
#include "controls/tav_text.h"
#include "model/documents/schema_parcels.h"
#include "view/reflists/frm_grid.h"

namespace {

QLabel* SchemaLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    return l;
}

}  // namespace

frmSchemaParcels::frmSchemaParcels(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSchemaParcels"));
    setWindowTitle(QStringLiteral("Схема расположения на кадастровом плане территории"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    Frame1 = new QGroupBox(QStringLiteral("Сведения об утверждении Схемы*"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QFont underlined = Frame1->font();
    underlined.setUnderline(true);
    Frame1->setFont(underlined);
    auto* g1 = new QGridLayout(Frame1);
    const auto box = [](QWidget* parent, const char* name, const QString& tip) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setToolTip(tip);
        QFont f = t->font();
        f.setUnderline(false);
        t->setFont(f);
        return t;
    };
    txtName = box(Frame1, "txtName",
                  QStringLiteral("Указывается наименование вида документа (приказ, постановление, решение, соглашение и тому подобное)"));
    txtNumber = box(Frame1, "txtNumber", QStringLiteral("Указывается номер документа; если номер отсутствует, указываются слова \"без номера\""));
    txtDate = new tavText(Frame1);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setToolTip(QStringLiteral("Указывается дата утверждения документа"));
    cmdIssueOrgans = new QPushButton(QStringLiteral("..."), Frame1);
    cmdIssueOrgans->setObjectName(QStringLiteral("cmdIssueOrgans"));
    cmdIssueOrgans->setToolTip(QStringLiteral("Редактировать список уполномоченных органов"));
    tavFGIssueOrgans = new tavGrid(Frame1);
    tavFGIssueOrgans->setObjectName(QStringLiteral("tavFGIssueOrgans"));
    tavFGIssueOrgans->setMinimumHeight(140);
    g1->addWidget(SchemaLabel(Frame1, "Label1", QStringLiteral("Наименование вида документа*")), 0, 0);
    g1->addWidget(SchemaLabel(Frame1, "Label2", QStringLiteral("Номер документа*")), 0, 1);
    QLabel* l3 = SchemaLabel(Frame1, "Label3", QStringLiteral("Дата документа*"));
    l3->setAlignment(Qt::AlignCenter);
    g1->addWidget(l3, 0, 2);
    g1->addWidget(txtName, 1, 0);
    g1->addWidget(txtNumber, 1, 1);
    g1->addWidget(txtDate, 1, 2);
    auto* organs = new QHBoxLayout;
    organs->addWidget(SchemaLabel(Frame1, "Label4", QStringLiteral("Уполномоченные органы, утвердившие документ, подписавшие соглашение*")), 1);
    organs->addWidget(cmdIssueOrgans);
    g1->addLayout(organs, 2, 0, 1, 3);
    g1->addWidget(tavFGIssueOrgans, 3, 0, 1, 3);
    g1->setColumnStretch(0, 3);
    g1->setColumnStretch(1, 3);
    g1->setColumnStretch(2, 1);
    root->addWidget(Frame1, 2);

    Frame2 = new QGroupBox(QStringLiteral("Территориальная зона, в границах которой образуются участки."), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setToolTip(QStringLiteral("Раздел заполняется, если ЗУ находится в границах территориальной зоны. В ином случае "
                                      "используется ВРИ по документам. Данные контура имеют приоритет."));
    auto* g2 = new QGridLayout(Frame2);
    txtAccountNumber = box(Frame2, "txtAccountNumber", QString());
    txtNameZone = box(Frame2, "txtNameZone", QString());
    txtRegisterNumberZone = box(Frame2, "txtRegisterNumberZone", QString());
    cmdTerritorialZone = new QPushButton(QStringLiteral("..."), Frame2);
    cmdTerritorialZone->setObjectName(QStringLiteral("cmdTerritorialZone"));
    cmdTerritorialZone->setToolTip(QStringLiteral("Редактировать список территориальных зон"));
    auto* l5 = new QLabel(QStringLiteral("Обозначение территориальной зоны*"), Frame2);
    l5->setObjectName(QStringLiteral("Label5"));
    auto* l6 = new QLabel(QStringLiteral("Вид территориальной зоны*"), Frame2);
    l6->setObjectName(QStringLiteral("Label6"));
    auto* l28 = new QLabel(QStringLiteral("Реестровый номер границ"), Frame2);
    l28->setObjectName(QStringLiteral("Label28"));
    g2->addWidget(l5, 0, 0);
    g2->addWidget(l6, 0, 1);
    g2->addWidget(l28, 0, 2);
    g2->addWidget(cmdTerritorialZone, 0, 3);
    g2->addWidget(txtAccountNumber, 1, 0);
    g2->addWidget(txtNameZone, 1, 1);
    g2->addWidget(txtRegisterNumberZone, 1, 2, 1, 2);
    root->addWidget(Frame2);

    tavFGParcelSchema_In_Block = new tavGrid(this);
    tavFGParcelSchema_In_Block->setObjectName(QStringLiteral("tavFGParcelSchema_In_Block"));
    tavFGParcelSchema_In_Block->setMinimumHeight(110);
    root->addWidget(tavFGParcelSchema_In_Block, 1);

    auto* bar = new QHBoxLayout;
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bar->addStretch(1);
    bar->addWidget(cmdPrinat);
    bar->addWidget(cmdClose);
    root->addLayout(bar);
    resize(640, 560);

    connect(cmdIssueOrgans, &QPushButton::clicked, this, [this] { cmdIssueOrgans_Click(); });
    connect(cmdTerritorialZone, &QPushButton::clicked, this, [this] { cmdTerritorialZone_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmSchemaParcels::~frmSchemaParcels() = default;

int frmSchemaParcels::Show() {
    blnOk = false;
    Form_Load();
    return controls::ShowModal(*this);
}

void frmSchemaParcels::Form_Load() {
    const bool read = Servis::RunCommand([this] {
        Servis::ScaleForm(this, true);
        tavSchemaParcels s;
        if (Servis::IsNotEmpty(strSchemaParcelsCache)) s.Import(strSchemaParcelsCache);
        txtDate->setTextType(1);
        txtDate->setTextDate(s.strDate);
        txtName->setText(s.strName);
        txtNumber->setText(s.strNumber);
        txtAccountNumber->setText(s.strAccountNumber);
        txtNameZone->setText(s.strNameZone);
        txtRegisterNumberZone->setText(s.strRegisterNumberZone);

        tavGrid& organs = *tavFGIssueOrgans;
        organs.RowNoHead(true);
        organs.Cols(2);
        organs.Clip(s.strIssueOrgans);
        organs.ColsWidthArr({QString(), 8300});
        organs.IsConfirm(true);
        organs.ToolTipTextFG(QStringLiteral("Указываются наименования уполномоченных органов"));
        organs.ShowMnuCopy(true);

        tavGrid& files = *tavFGParcelSchema_In_Block;
        if (Servis::IsNotEmpty(s.strParcelSchema_In_Block)) files.Clip(s.strParcelSchema_In_Block);
        files.Cols(2);
        files.FormatString(QStringLiteral(" |<Графическая часть*"));
        files.ColsWidthArr({QString(), 8500});
        files.FormatColumn(1, 6);
        files.IsConfirm(true);
        files.ToolTipTextFG(QStringLiteral("Файлы в формате PDF, содержащие графическую информацию (пп. 6, 7 Требований)"));
    });
    // What did not read is not written back over the caller's text.
    cmdPrinat->setEnabled(read);
}

void frmSchemaParcels::cmdIssueOrgans_Click() {
    Servis::RunCommand([this] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 36;
        grid.strIssueOrgans = tavFGIssueOrgans->Clip2();
        if (grid.Show() == QDialog::Accepted) tavFGIssueOrgans->Clip(grid.strIssueOrgans);
    });
}

void frmSchemaParcels::cmdTerritorialZone_Click() {
    Servis::RunCommand([this] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 37;
        grid.strZone = {txtAccountNumber->text(), txtNameZone->text(), txtRegisterNumberZone->text()};
        if (grid.Show() != QDialog::Accepted) return;
        txtAccountNumber->setText(grid.strZone[0]);
        txtNameZone->setText(grid.strZone[1]);
        txtRegisterNumberZone->setText(grid.strZone[2]);
    });
}

void frmSchemaParcels::cmdPrinat_Click() {
    controls::RunRecordOk([this] {
        tavSchemaParcels s;
        s.strName = txtName->text();
        s.strNumber = txtNumber->text();
        s.strDate = txtDate->TextDate();
        s.strIssueOrgans = tavFGIssueOrgans->Clip2();
        s.strAccountNumber = txtAccountNumber->text();
        s.strNameZone = txtNameZone->text();
        s.strParcelSchema_In_Block = tavFGParcelSchema_In_Block->Clip2();
        s.strRegisterNumberZone = txtRegisterNumberZone->text();
        strSchemaParcelsCache = s.Save();
        blnOk = true;
        accept();
    });
}

void frmSchemaParcels::cmdClose_Click() { reject(); }

#include "moc_frm_schema_parcels.cpp"
