// The print form's legend, sheet title and drawing-kind settings (frm_print.h): CollectUZ,
// AddUZ, ChertegTitle, ShowSetting, CenterView and GetChertegKind.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>

#include "cad/tav_cad.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "model/documents/doc_selectors.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/print/print_setting.h"
#include "model/print/print_view.h"
#include "print/conventional_sign.h"
#include "render/polapi.h"
#include "view/print/frm_print.h"

void frmPrint::AddUZ(OrderedCollection<std::shared_ptr<tavUZ>>& coll, qint32 Kind) {
    auto sign = std::make_shared<tavUZ>();
    sign->SetUZ(Kind);
    coll.Add(sign);
}

OrderedCollection<std::shared_ptr<tavUZ>> frmPrint::CollectUZ() {
    OrderedCollection<std::shared_ptr<tavUZ>> coll;
    const auto& s = PolAPI::state();
    const auto& pr = Servis::project();
    const bool circles = Servis::settings().blnDrawCircle;
    const quint8 kind = pr.bytDrawingKind;
    const auto points = [&] {
        if (circles) AddUZ(coll, 1);
        if (s.blnLegendNewGran) AddUZ(coll, 3);
        if (s.blnLegendOldGran) AddUZ(coll, 4);
    };
    if (Servis::IsMPorKKR() && (kind <= 2 || kind == 6 || kind == 20 || kind == 21)) {
        points();
        const bool ceasing = pr.collPolygonsUtr && !pr.collPolygonsUtr->isEmpty();
        if (ceasing) {
            if (circles) AddUZ(coll, 2);
            AddUZ(coll, 6);
        }
        if (!Servis::IsChastiOnly()) {
            if (pr.collPolygonsObr && !pr.collPolygonsObr->isEmpty()) AddUZ(coll, 600);
            if (pr.collPolygonsUtochn && !pr.collPolygonsUtochn->isEmpty()) AddUZ(coll, 700);
            if (Servis::IsNewObject() && ceasing) AddUZ(coll, 800);
        }
        if (kind == 0 || kind == 1) {
            // Asked once while the sheet keeps its gathered contours (the project does not change
            // under the open form but through the dialogs it opens), else every time.
            int part = composing_ ? docPartOfSheet_ : -1;
            if (part < 0) part = Servis::FirstDocChast() ? 1 : 0;
            if (composing_) docPartOfSheet_ = part;
            if (part == 1) AddUZ(coll, 900);
        }
    }
    if (Servis::IsKKR() || Servis::IsTP()) {
        if (circles) AddUZ(coll, 2000);
        for (const QString& code : pr.collPrintUZ) AddUZ(coll, code.toInt());
    }
    if (Servis::IsKP() || Servis::IsPM()) points();
    if (tavCAD::IsShemaGeoKind()) {
        // The constructions of the method in force that the sheet drew, as the drawings list them.
        const auto& drawn = s.legendGeodetic;
        const quint8 metod = Servis::CurrentMetodIndex();
        if (metod <= 1 && drawn.directions) AddUZ(coll, 10100);
        if (metod == 0) {
            if (drawn.schemeSides) AddUZ(coll, 10000);
            if (drawn.schemePoints) AddUZ(coll, 10400);
        }
        if (pr.objIshPunkty && pr.objIshPunkty->IsIshPunkty()) {
            if (drawn.stateNetwork) AddUZ(coll, 10200);
            if (drawn.boundaryNetwork) AddUZ(coll, 10300);
        }
    } else if (s.blnLegendKvartal) {
        AddUZ(coll, 1500);
    }
    if (chkPKK->isChecked()) {
        const auto& g = Servis::settings();
        const auto& z = printSheetZones();
        if (g.blnPKKzones && z.blnZonesInSheet) AddUZ(coll, 5100);
        if (g.blnPKKzonesTerr && z.blnZonesTerrInSheet) AddUZ(coll, 5200);
    }
    return coll;
}

QString frmPrint::ChertegTitle() const {
    switch (Servis::project().bytDrawingKind) {
    case 40: return QStringLiteral("6. Схема границ земельного участка");
    case 41:
        return QStringLiteral("9. Схема границ здания, сооружения, объекта незавершенного строительства на земельном "
                              "участке");
    default: return cboCherteg->currentText();
    }
}

void frmPrint::ShowSetting() {
    blnLoading = true;
    const auto lower = qScopeGuard([&] { blnLoading = false; });
    auto& pr = Servis::project();
    if (!pr.objPrintView) pr.objPrintView = std::make_shared<tavPrintView>();
    pr.objPrintSetting = pr.objPrintView->GetSetting(GetChertegKind(), true);
    const tavPrintSetting& ps = *pr.objPrintSetting;
    PolAPI::state().printSetting = pr.objPrintSetting;

    cboMashtab->setEditText(QString::number(ps.Mashtab));
    SetMashtab(ps.Mashtab, false);
    Servis::SetComboIndex(cboCADaddTiles, ps.Tiles);
    tavSlider->setValue(Servis::ToInt32(ps.Transparency / 2.55));
    tavSlider_Change();

    chkPKK->setChecked(ps.CheckPKK() != 0);
    chkToGray->setChecked(ps.CheckToGray() != 0);
    chkDrawCircle->setChecked(ps.CheckDrawCircle() != 0);
    chkDrawCircle_Click();
    chkTochkiName->setChecked(ps.CheckTochkiName() != 0);
    chkTochkiAuto->setChecked(ps.CheckTochkiAuto() != 0);
    chkObozn->setChecked(ps.CheckObozn() != 0);
    chkObozn_Click();

    FillPrinters(ps.Printer, false);
    SelectPaper(ps.Format);
    Servis::SelectComboByItemData(cboPrintQuality, 0, ps.PrintQuality);
    SetPrintQuality(-255);
    const int o = ps.Orientation == 2 ? 2 : 1;
    optOrientation[o]->setChecked(true);
    optOrientation_Click(o);
    for (int i = 0; i < 4; ++i) {
        {
            const QSignalBlocker b(txtMargin[i]);
            txtMargin[i]->setValue(ps.Margin(static_cast<quint8>(i)));
        }
        txtMargin_Change(i);
    }
    SetPageSize();
}

void frmPrint::CenterView() {
    auto& v = Servis::view();
    if (v.ViewScale == 0) return;
    const auto& ps = Servis::project().objPrintSetting;
    std::shared_ptr<tavTochka> c = ps && ps->IsMove ? ps->Center() : tochkaCentr;
    if (!c) return;
    v.ViewScreenY0 = v.ViewHeight / 2 - (v.ViewWorldX0 - c->X) / v.ViewScale;
    v.ViewScreenX0 = v.ViewWidth / 2 - (c->Y - v.ViewWorldY0) / v.ViewScale;
}

quint8 frmPrint::GetChertegKind() const {
    if (cboCherteg->currentIndex() < 0) return 0;
    qint32 value = 0;
    if (Servis::IsLongText(cboCherteg->currentData().toString(), value, true) && value >= 1 && value <= 255)
        return static_cast<quint8>(value);
    return 0;
}
