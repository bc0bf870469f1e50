// The line-shift dialog (see frm_izm_line.h).

#include "view/tools/frm_izm_line.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"

namespace {

const QString kHint = QStringLiteral("Введите значение и нажмите кнопку ниже");
const QString kFind = QStringLiteral("Изменить площадь");

QString AreaText(tavPolygon& p) { return Servis::NumText(Servis::RoundBySetting(p.TAVrealAbs(), 3)); }

}  // namespace

frmIzmLine::frmIzmLine(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIzmLine"));
    setWindowTitle(QStringLiteral("Изменение площади"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    txtRasst = new QLineEdit(this);
    txtRasst->setObjectName(QStringLiteral("txtRasst"));
    cmdIzmLine = new QPushButton(this);
    cmdIzmLine->setObjectName(QStringLiteral("cmdIzmLine"));
    txtTAV = new QLineEdit(this);
    txtTAV->setObjectName(QStringLiteral("txtTAV"));
    txtTAV->setToolTip(QStringLiteral("Требуемая площадь. ") + kHint);
    cmdTAV = new QPushButton(kFind, this);
    cmdTAV->setObjectName(QStringLiteral("cmdTAV"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdIzmLine, cmdTAV}) {
        b->setMinimumHeight(35);
        b->setAutoDefault(false);
    }
    cmdCancel->setAutoDefault(false);
    cmdOK->setAutoDefault(false);
    grid->addWidget(txtRasst, 0, 0, 1, 2);
    grid->addWidget(txtTAV, 0, 2, 1, 2);
    grid->addWidget(cmdIzmLine, 1, 0, 1, 2);
    grid->addWidget(cmdTAV, 1, 2, 1, 2);
    grid->addWidget(cmdOK, 2, 2);
    grid->addWidget(cmdCancel, 2, 3);
    grid->setColumnMinimumWidth(0, 75);
    grid->setColumnMinimumWidth(1, 75);
    grid->setColumnMinimumWidth(2, 75);
    grid->setColumnMinimumWidth(3, 75);
    connect(cmdIzmLine, &QPushButton::clicked, this, [this] { cmdIzmLine_Click(); });
    connect(cmdTAV, &QPushButton::clicked, this, [this] { cmdTAV_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

MapTools::ShiftSpec frmIzmLine::Spec() const { return MapTools::ShiftSpec{Mode, lngPolAcI, dblDirrLine1, dblDirrLine2}; }

int frmIzmLine::Show() {
    bool loaded = false;
    if (!Servis::RunCommand([&] { loaded = Form_Load(); }) || !loaded) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

bool frmIzmLine::ApplyShift(double d) {
    try {
        auto next = MapTools::ApplyShift(*PolOld_, Spec(), d);
        next->KalkMaxMin(true);
        PolNew_ = std::move(next);
        return true;
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbExclamation);
        return false;
    }
}

bool frmIzmLine::Form_Load() {
    Servis::ScaleForm(this);
    PolOld_ = Servis::project().PolAc;
    if (!PolOld_) Servis::Raise(Err::ObjectNotSet);
    PolNew_ = PolOld_->Clone(false, false, false);
    if (!ApplyShift(dblRasstP)) return false;
    const auto& pts = *PolOld_->objTochki;
    switch (Mode) {
    case MapTools::ShiftMode::Zone:
        cmdIzmLine->setText(QStringLiteral("Установить охранную зону"));
        txtRasst->setToolTip(QStringLiteral("Ширина охранной зоны. ") + kHint);
        break;
    case MapTools::ShiftMode::Side:
        cmdIzmLine->setText(QStringLiteral("Сдвинуть линию ") + pts.Item(lngPolAcI)->NameScreen() + QStringLiteral(" - ") +
                            pts.Item(PolOld_->TochkaNextI(lngPolAcI))->NameScreen());
        txtRasst->setToolTip(QStringLiteral("Величина сдвига линии. ") + kHint);
        break;
    case MapTools::ShiftMode::Point:
        cmdIzmLine->setText(QStringLiteral("Сдвинуть точку ") + pts.Item(lngPolAcI)->NameScreen());
        txtRasst->setToolTip(QStringLiteral("Величина сдвига точки. ") + kHint);
        break;
    }
    txtRasst->setText(Servis::NumText(Servis::RoundBySetting(dblRasstP, 3)));
    txtTAV->setText(PolNew_->AreaInGKN != 0 ? Servis::NumText(PolNew_->AreaInGKN) : AreaText(*PolNew_));
    return true;
}

void frmIzmLine::cmdIzmLine_Click() {
    double d = 0;
    if (!Servis::TryStrToDbl(txtRasst->text().trimmed(), d)) {
        platform::MsgBox(QStringLiteral("Значение длины линии должно быть числом"), platform::vbExclamation);
        return;
    }
    dblRasstP = d;
    if (!ApplyShift(d)) return;
    txtTAV->setText(AreaText(*PolNew_));
}

void frmIzmLine::cmdTAV_Click() {
    double T = 0;
    if (!Servis::TryStrToDbl(txtTAV->text().trimmed(), T)) {
        platform::MsgBox(QStringLiteral("Значение площади должно быть числом"), platform::vbExclamation);
        return;
    }
    try {
        PolOld_->KalkMaxMin(true);
        const double A0 = PolOld_->TAVrealAbs();
        auto fresh = PolOld_->Clone(false, false, false);
        fresh->KalkMaxMin(false);
        const double A = fresh->TAVrealAbs();
        const MapTools::ShiftArea areaAt(*PolOld_, Spec());
        if (A0 != T) {
            cmdTAV->setText(QStringLiteral("Идет расчет. Ждите..."));
            cmdTAV->repaint();
        }
        PolNew_ = fresh;
        search_ = MapTools::FindShiftForArea(areaAt, A0, A, T, MapTools::MaxSearchRounds(Mode));
        cmdTAV->setText(kFind);
        switch (search_.outcome) {
        case MapTools::AreaSearch::Equal:
            txtRasst->setText(Servis::NumText(0));
            cmdIzmLine_Click();
            break;
        case MapTools::AreaSearch::Unchanged: break;
        case MapTools::AreaSearch::Hit:
        case MapTools::AreaSearch::StepLimit:
        case MapTools::AreaSearch::Capped:
            txtRasst->setText(Servis::NumText(search_.shift));
            cmdIzmLine_Click();
            if (search_.outcome == MapTools::AreaSearch::Capped)
                platform::MsgBox(MapTools::CappedSearchText(search_.rounds, search_.shift), platform::vbExclamation);
            break;
        }
    } catch (const AppError& e) {
        cmdTAV->setText(kFind);
        platform::MsgBox(e.description());
    }
}

void frmIzmLine::cmdOK_Click() {
    try {
        controls::mainWindow().AddUndo(3, 23);
        auto& pr = Servis::project();
        pr.PolAc = PolNew_;
        controls::mainWindow().SetStatus(QString());
        pr.PolAc->KalkMaxMin(false);
        controls::mainWindow().Draw(true, true);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
        return;
    }
    accept();
}

void frmIzmLine::cmdCancel_Click() { reject(); }

#include "moc_frm_izm_line.cpp"
