// The area-error dialog of the technical plan (see frm_skp_tp.h).

#include "view/buildings/frm_skp_tp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/error.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "platform/ui.h"

frmSkpTP::frmSkpTP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSkpTP"));
    setWindowTitle(QStringLiteral("Расчет погрешности определения площади"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    auto* fraImport = new QGroupBox(this);
    fraImport->setObjectName(QStringLiteral("fraImport"));
    auto* importLine = new QHBoxLayout(fraImport);
    cmdImportCAD = new QPushButton(QStringLiteral("Импорт из CAD"), fraImport);
    cmdImportCAD->setObjectName(QStringLiteral("cmdImport(0)"));
    cmdImportCAD->setToolTip(QStringLiteral("Загрузить контуры объекта из CAD-программы и разбить их на фигуры"));
    Servis::EnableForOpener(cmdImportCAD, bool(Servis::openers().importCAD));
    cmdImportList = new QPushButton(QStringLiteral("Импорт выделенных в списке контуров"), fraImport);
    cmdImportList->setObjectName(QStringLiteral("cmdImport(1)"));
    cmdImportList->setToolTip(QStringLiteral("Загрузить контуры, выделенные на главной панели и разбить их на фигуры"));
    importLine->addWidget(cmdImportCAD);
    importLine->addWidget(cmdImportList);
    root->addWidget(fraImport);

    root->addWidget(new QLabel(QStringLiteral("Разбивка объекта на простейшие фигуры:"), this));
    tavFGskp = new tavGrid2(this);
    tavFGskp->setObjectName(QStringLiteral("tavFGskp"));
    tavFGskp->setMinimumHeight(220);
    root->addWidget(tavFGskp, 1);

    auto* fraResults = new QGroupBox(QStringLiteral("Результаты вычилений:"), this);
    fraResults->setObjectName(QStringLiteral("fraResults"));
    auto* grid = new QGridLayout(fraResults);
    txtSKP = new tavText(fraResults);
    txtSKP->setObjectName(QStringLiteral("txtSKP"));
    txtArea = new tavText(fraResults);
    txtArea->setObjectName(QStringLiteral("txtArea"));
    txtFormula = new QPlainTextEdit(fraResults);
    txtFormula->setObjectName(QStringLiteral("txtFormula"));
    txtFormula->setMaximumHeight(70);
    grid->addWidget(new QLabel(QStringLiteral("Погрешность"), fraResults), 0, 0);
    grid->addWidget(txtSKP, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("м."), fraResults), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Площадь"), fraResults), 0, 3);
    grid->addWidget(txtArea, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("м."), fraResults), 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Формула"), fraResults), 1, 0);
    grid->addWidget(txtFormula, 1, 1, 1, 5);
    root->addWidget(fraResults);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    connect(cmdImportCAD, &QPushButton::clicked, this, [this] { cmdImport_Click(0); });
    connect(cmdImportList, &QPushButton::clicked, this, [this] { cmdImport_Click(1); });
    connect(tavFGskp, &GridControl::LostFocusMy, this, [this] { tavFGskp_Change(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmSkpTP::~frmSkpTP() = default;

int frmSkpTP::Show() {
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

void frmSkpTP::Form_Load() {
    Servis::ScaleForm(this);
    floor_.Import(strSkpTp, false);
    tavFGskp->FormatString(QStringLiteral(" |< Длина (основание) |< Ширина (высота) |< Треугольник "));
    tavFGskp->Clip(floor_.Save(true), 0, 4);
    tavFGskp->ColWidth(1, 3000);
    tavFGskp->ColWidth(2, 3000);
    tavFGskp->ColWidth(3, 600);
    tavFGskp->FitColumnsToHeaders();
    tavFGskp->setMinimumWidth(tavFGskp->WholeWidth());
    tavFGskp->FormatColumn(1, 1);
    tavFGskp->FormatColumn(2, 1);
    tavFGskp->FormatColumn(3, 4);
    tavFGskp->ToolTipTextFG(QStringLiteral("Размеры простейших фигур"));
    tavFGskp->IsConfirm(true);
    tavFGskp->ShowMnuCopy(true);
    txtSKP->AreaFormat(0, 3, true);
    txtArea->AreaFormat(0, 1, true);
    ShowResults();
}

void frmSkpTP::ShowResults() {
    txtArea->setTextDouble(floor_.Area());
    txtSKP->setTextDouble(floor_.SKP());
    txtFormula->setPlainText(floor_.Formula(true, true));
}

void frmSkpTP::tavFGskp_Change() {
    try {
        floor_.Import(tavFGskp->Clip2(true), true);
        ShowResults();
    } catch (const AppError& e) {
        if (e.number() == Err::TypeMismatch) platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else Servis::ShowError(e);
    }
}

void frmSkpTP::ImportContours(const PolygonList& contours) {
    const tavSkpTPfloor added = SkpTP::FloorFromContours(contours);
    if (added.Count() == 0) return;
    tavFGskp->Clip(added.Save(true), 0, 0, false, false, true);
    tavFGskp_Change();
}

void frmSkpTP::cmdImport_Click(int Index) {
    if (Index == 0) {
        Servis::RunCommand([this] {
            PolygonList contours;
            if (Servis::openers().importCAD && Servis::openers().importCAD(contours)) ImportContours(contours);
        });
        return;
    }
    Servis::RunCommand([this] { ImportContours(controls::mainWindow().getSelectedPolygons()); });
}

void frmSkpTP::cmdPrinat_Click() {
    strSkpTp = floor_.Save(false);
    accept();
}

#include "moc_frm_skp_tp.cpp"
