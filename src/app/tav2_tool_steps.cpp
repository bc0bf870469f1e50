// The pointer's construction and editing steps: capturing and creating points, the line
// intersection and projection, the shift-line, shift-point and protection-zone drags with their
// dialog, and the forwarding of picks and pointer moves to the tool objects (parallelogram,
// linear intersection, by measurement, docking, plot grid). The previews are overlay state of
// the map: a full redraw or the end of a drag takes them off.

#include <QAction>
#include <cmath>

#include "app/tav2.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/spatial/buffer_zone.h"
#include "model/rules/map_tools.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"
#include "view/map/map_pole.h"
#include "view/tools/frm_izm_line.h"
#include "view/tools/frm_new_point.h"

namespace {

constexpr int kLeft = 1, kRight = 2;

std::shared_ptr<tavTochka> PointAt(double X, double Y) {
    auto p = std::make_shared<tavTochka>();
    p->X = X;
    p->Y = Y;
    return p;
}

double Reverse(double dirr) {
    const double d = dirr + 180;
    return d >= 360 ? d - 360 : d;
}

QString MetresText(double value) { return Servis::NumText(Servis::RoundBySetting(value, 3)); }

}  // namespace

// ---- Tool objects

void TAV2::CreateToolObject(const QString& item) {
    const auto repaint = [this] { pole->update(); };
    if (item == QLatin1String("mnuToolsParallelogram")) {
        objParallelogram = std::make_unique<tavParallelogram>();
        objParallelogram->Repaint = repaint;
    } else if (item == QLatin1String("mnuToolsZasechka")) {
        objZasechka = std::make_unique<tavZasechka>();
        objZasechka->Repaint = repaint;
    } else if (item == QLatin1String("mnuToolsDomer")) {
        objDomer = std::make_unique<tavDomer>();
        objDomer->Repaint = repaint;
    } else if (item == QLatin1String("mnuToolsStyk")) {
        objStykovka = std::make_unique<tavStykovka>();
        objStykovka->Repaint = repaint;
    } else if (item == QLatin1String("mnuToolsRazbivka")) {
        objRazbivka = std::make_unique<tavRazbivka>();
        objRazbivka->Repaint = repaint;
    } else if (item == QLatin1String("mnuToolsAbris")) {
        objAbris = std::make_unique<AbrisTAV>();
        objAbris->Repaint = repaint;
    } else {
        return;
    }
    UpdateToolPreviews();
}

void TAV2::ReleaseToolObjects(bool construction, bool object) {
    bool released = false;
    const auto drop = [&](auto& obj) {
        if (!obj) return;
        obj.reset();
        released = true;
    };
    if (construction) {
        drop(objParallelogram);
        drop(objZasechka);
        drop(objDomer);
    }
    if (object) {
        drop(objStykovka);
        drop(objRazbivka);
        drop(objAbris);
    }
    if (!released) return;
    UpdateToolPreviews();
    Draw(true, false);
}

void TAV2::UpdateToolPreviews() {
    auto& previews = Overlays().toolPreviews;
    previews.clear();
    for (MapToolObject* obj : std::initializer_list<MapToolObject*>{objStykovka.get(), objRazbivka.get(), objParallelogram.get(),
                                                                     objZasechka.get(), objDomer.get()})
        if (obj) previews << [obj](QPainter& p) { obj->Paint(p); };
    if (AbrisTAV* abris = objAbris.get()) previews << [abris](QPainter& p) { abris->DrawLines(p); };
    pole->update();
}

// ---- New point

void TAV2::PressNewPoint(int Button, const std::shared_ptr<tavTochka>& nearest) {
    const int capture = Servis::settings().blnZahvatRightButton ? kRight : kLeft;
    auto& pr = Servis::project();
    if (Button != capture || !nearest || !pr.PolAc) return;
    AddUndo(3, 22);
    pr.PolAc->AddObjTochka(nearest->Clone());
    fgSelectedZap();
    pr.PolAc->KalkMaxMin(false);
    Draw(true, false);
}

void TAV2::ShowNewPointForm(double x, double y) {
    double dblX = 0, dblY = 0;
    NewPointCoords(x, y, dblX, dblY);
    frmNewPoint dialog(this);
    dialog.dblX = dblX;
    dialog.dblY = dblY;
    // The dialog leaves the drawing to its caller: the new point and the active contour's
    // perimeter and area panels follow at once.
    if (dialog.Show() == QDialog::Accepted) Draw(true, false);
}

// ---- Shift line, shift point, protection zone

void TAV2::PressShift(double X, double Y, double x, double y, const QString& tool) {
    MapView::MapOverlays& o = Overlays();
    auto& pr = Servis::project();
    if (tool == QLatin1String("mnuToolsIzmLine")) {
        o.lngIzmLineI = pr.PolAc->PtInLine(X, Y, true, 1);
    } else if (tool == QLatin1String("mnuToolsIzmZon")) {
        o.lngIzmZonI = pr.PolAc->PtInLine(X, Y, true, 1);
    } else {
        const qint32 i = FindTochkaNearAc(x, y);
        const qsizetype n = pr.PolAc->objTochki->Count();
        if (i > 0 && n > 2) {
            o.lngIzmTochkaI = i;
            o.lngIzmTochkaNext = i + 1 > n ? 1 : i + 1;
            o.lngIzmTochkaPrev = i - 1 < 1 ? static_cast<qint32>(n) : i - 1;
            auto copy = std::make_shared<tavPolygon>();
            for (const auto& p : *pr.PolAc->objTochki)
                copy->AddTochka(p->Name(), p->X, p->Y, p->IsNew, p->MZ(), p->Gran(), p->SKP);
            pr.PolP = copy;
        } else {
            o.lngIzmTochkaI = 0;
        }
    }
}

void TAV2::MoveShift(double X, double Y) {
    MapView::MapOverlays& o = Overlays();
    auto& pr = Servis::project();
    if (!pr.PolAc) return;
    const auto& pts = *pr.PolAc->objTochki;
    const tavTochka C = *PointAt(X, Y);
    if (o.lngIzmLineI > 0 && o.lngIzmLineI <= pts.Count()) {
        ClearIzmLine();
        const qsizetype v = o.lngIzmLineI, w = pr.PolAc->TochkaNextI(v);
        const tavTochka &A = *pts.Item(v), &B = *pts.Item(w);
        const auto F = Zadachi::Proekciya(C, A, B);
        const double rasst = Zadachi::RasstDirr(C, *F, true), dC = Zadachi::RasstDirr(A, C, false);
        const double dS = pr.PolAc->Dirr(v, true), dP = pr.PolAc->Dirr(v, false), dN = pr.PolAc->Dirr(w, true);
        double t1 = 0, t2 = 0;
        if (!MapTools::SideEndTravel(dS, dP, dN, rasst, t1, t2)) {
            SetStatus(MapTools::CollinearSideText());
            return;
        }
        o.dblIzmRasst = rasst;
        o.dblIzmDirr1 = Zadachi::IsSameSide(dS, dP, dC) ? dP : Reverse(dP);
        o.dblIzmAlong1 = t1;
        o.dblIzmDirr2 = Zadachi::IsSameSide(dS, dN, dC) ? dN : Reverse(dN);
        o.dblIzmAlong2 = t2;
        double d1 = o.dblIzmDirr1, d2 = o.dblIzmDirr2;
        const auto P1 = Zadachi::PolarTochka(A, d1, t1), P2 = Zadachi::PolarTochka(B, d2, t2);
        if (pr.PolP && pr.PolP->objTochki->Count() == pts.Count()) {
            pr.PolP->objTochki->Item(v)->X = P1->X;
            pr.PolP->objTochki->Item(v)->Y = P1->Y;
            pr.PolP->objTochki->Item(w)->X = P2->X;
            pr.PolP->objTochki->Item(w)->Y = P2->Y;
        }
        o.blnIzmLineShown = rasst > 0;
        pole->update();
        SetStatus(QStringLiteral("Сдвиг линии ") + A.NameScreen() + QStringLiteral(" - ") + B.NameScreen() + QStringLiteral(" на ") +
                  MetresText(rasst) + QStringLiteral("м. Площадь: ") +
                  (pr.PolP ? pr.PolP->TAVstr(true, 3, QString()) : QString()));
    }
    if (o.lngIzmTochkaI > 0 && o.lngIzmTochkaI <= pts.Count() && pr.PolP) {
        o.blnIzmTochkaShown = false;
        const qsizetype i = o.lngIzmTochkaI;
        const tavTochka& P = *pts.Item(i);
        const double dC = Zadachi::RasstDirr(P, C, false);
        o.dblIzmDirr1 = pr.PolAc->NextOrPrevLineUgol(dC, i);
        const auto F = Zadachi::ProekciyaDirr(C, P, o.dblIzmDirr1);
        pr.PolP->objTochki->Item(i)->X = F->X;
        pr.PolP->objTochki->Item(i)->Y = F->Y;
        o.dblIzmRasst = Zadachi::RasstDirr(*F, P, true);
        o.blnIzmTochkaShown = true;
        pole->update();
        SetStatus(QStringLiteral("Сдвиг точки ") + P.NameScreen() + QStringLiteral(" на ") + MetresText(o.dblIzmRasst) +
                  QStringLiteral("м. Площадь: ") + pr.PolP->TAVstr(true, 3, QString()));
    }
    if (o.lngIzmZonI > 0 && o.lngIzmZonI <= pts.Count()) {
        o.blnIzmZonShown = false;
        const qsizetype v = o.lngIzmZonI, w = pr.PolAc->TochkaNextI(v);
        const tavTochka &A = *pts.Item(v), &B = *pts.Item(w);
        const auto F = Zadachi::Proekciya(C, A, B);
        double rasst = Zadachi::RasstDirr(C, *F, true);
        const double dC = Zadachi::RasstDirr(A, C, false);
        if (Zadachi::IsSameSide(pr.PolAc->Dirr(v, true), pr.PolAc->Dirr(v, false), dC)) rasst = -rasst;
        o.dblIzmRasst = rasst;
        pr.PolP = Zadachi::BufferZone(*pr.PolAc, rasst, false, false, false);
        o.blnIzmZonShown = true;
        pole->update();
        SetStatus(QStringLiteral("Ширина охранной зоны ") + MetresText(rasst) + QStringLiteral("м. Площадь: ") +
                  pr.PolP->TAVstr(true, 3, QString()));
    }
}

void TAV2::ReleaseShift() {
    MapView::MapOverlays& o = Overlays();
    auto& pr = Servis::project();
    // What the dialog gets, then no preview is left whatever the dialog does.
    const qint32 lineI = o.lngIzmLineI, pointI = o.lngIzmTochkaI, zoneI = o.lngIzmZonI;
    const double dirr1 = o.dblIzmDirr1, dirr2 = o.dblIzmDirr2, rasst = o.dblIzmRasst;
    ClearIzmLine();
    o.lngIzmLineI = 0;
    o.blnIzmTochkaShown = false;
    o.blnIzmZonShown = false;
    o.lngIzmZonI = 0;
    o.dblIzmDirr1 = 0;
    o.dblIzmRasst = 0;
    o.lngIzmTochkaI = 0;
    pr.PolP.reset();
    pole->update();
    frmIzmLine dialog(this);
    if (rasst > 0 && lineI > 0) {
        dialog.Mode = MapTools::ShiftMode::Side;
        dialog.dblDirrLine1 = dirr1;
        dialog.dblDirrLine2 = dirr2;
        dialog.dblRasstP = rasst;
        dialog.lngPolAcI = lineI;
    } else if (rasst > 0 && pointI > 0) {
        dialog.Mode = MapTools::ShiftMode::Point;
        dialog.dblDirrLine1 = dirr1;
        dialog.dblRasstP = rasst;
        dialog.lngPolAcI = pointI;
    } else if (rasst != 0 && zoneI > 0) {
        dialog.Mode = MapTools::ShiftMode::Zone;
        dialog.dblRasstP = rasst;
    } else {
        return;
    }
    // The mode follows the tool that is on.
    if (Menu(QStringLiteral("mnuToolsIzmZon"))->isChecked()) dialog.Mode = MapTools::ShiftMode::Zone;
    else if (Menu(QStringLiteral("mnuToolsIzmLine"))->isChecked()) dialog.Mode = MapTools::ShiftMode::Side;
    else dialog.Mode = MapTools::ShiftMode::Point;
    dialog.Show();
}

// ---- Line intersection and projection

void TAV2::PressCross(double X, double Y, const std::shared_ptr<tavTochka>& nearest, bool perp) {
    MapView::MapOverlays& o = Overlays();
    if (!o.blnLineChosen) {
        std::shared_ptr<tavTochka> t;
        double dirr = 0;
        FindLineNear(X, Y, t, dirr);
        if (!t) return;
        o.TochkaCross1 = t;
        o.dblCrossDirr1 = dirr;
        o.blnCrossKept = false;
        o.TochkaCross2.reset();
        o.TochkaCrossResult.reset();
        if (perp) dblCrossDirr2 = Zadachi::Ugol360(dirr + 90);
        o.blnLineChosen = true;
        DrawCrossLine1();
        SetStatus(perp ? QStringLiteral("Выберите точку") : QStringLiteral("Выберите вторую линию"));
        return;
    }
    std::shared_ptr<tavTochka> result;
    if (!perp) {
        TochkaCross2.reset();
        FindLineNear(X, Y, TochkaCross2, dblCrossDirr2);
        if (!TochkaCross2) return;
        o.TochkaCross2 = TochkaCross2;
        o.dblCrossDirr2 = dblCrossDirr2;
        o.blnCrossPerp = false;
        result = MapTools::CrossLines(*o.TochkaCross1, o.dblCrossDirr1, *TochkaCross2, dblCrossDirr2);
        pole->update();
        if (!result) {
            platform::MsgBox(QStringLiteral("Возможно, выбрана параллельная линия"), platform::vbExclamation,
                             QStringLiteral("Ошибка!"));
            return;
        }
    } else {
        if (!nearest) return;
        TochkaCross2 = nearest;
        result = MapTools::CrossLines(*o.TochkaCross1, o.dblCrossDirr1, *TochkaCross2, dblCrossDirr2);
        if (!result) return;
        o.TochkaCross2 = TochkaCross2;
        o.blnCrossPerp = true;
    }
    o.TochkaCrossResult = result;
    o.blnCrossKept = true;
    pole->update();
    frmNewPoint dialog(this);
    dialog.dblX = Servis::RoundBySetting(result->X, 3);
    dialog.dblY = Servis::RoundBySetting(result->Y, 3);
    dialog.Show();
    SetStatus(perp ? QStringLiteral("Выберите линию") : QStringLiteral("Выберите первую линию"));
    o.blnLineChosen = false;
}

// ---- The tool objects' steps

void TAV2::PressConstruction(const std::shared_ptr<tavTochka>& nearest, double X, double Y) {
    if (objParallelogram && Menu(QStringLiteral("mnuToolsParallelogram"))->isChecked() && nearest) {
        objParallelogram->AddTochka(nearest);
        Draw(true, false);
    }
    if (objZasechka) {
        const quint8 s = objZasechka->Status();
        if (s <= 1 && nearest) objZasechka->AddTochka(nearest);
        else if (s == 2) objZasechka->AddTochka(PointAt(X, Y));
    }
    if (objDomer) {
        if (objDomer->Status() == 2) objDomer->AddTochka(PointAt(X, Y));
        else if (nearest) objDomer->AddTochka(nearest);
    }
}

void TAV2::PressObjectTool(double x, double y, const std::shared_ptr<tavTochka>& nearest) {
    auto& pr = Servis::project();
    if (objStykovka && Menu(QStringLiteral("mnuToolsStyk"))->isChecked()) {
        switch (objStykovka->Status()) {
        case 0: {
            const qint32 i = FindTochkaNearAc(x, y);
            if (i > 0 && pr.PolAc) objStykovka->TochkaStart(*pr.PolAc, i);
            break;
        }
        case 1: {
            qint32 lngPol = 0, lngTochka = 0;
            FindTochkaNear(x, y, lngPol, lngTochka);
            if (lngPol > 0 && lngTochka > 0 && lngPol <= pr.collPolygons.Count())
                objStykovka->TochkaEnd(pr.collPolygons.Item(lngPol), lngTochka);
            break;
        }
        case 2: {
            AddUndo(3, 24);
            pr.PolAc = objStykovka->Run();
            fgSelectedZap();
            if (pr.PolAc) pr.PolAc->KalkMaxMin(false);
            Draw(true, false);
            break;
        }
        default: break;
        }
    }
    if (objAbris && Menu(QStringLiteral("mnuToolsAbris"))->isChecked()) {
        qint32 lngPol = 0, lngTochka = 0;
        FindTochkaNear(x, y, lngPol, lngTochka);
        if (lngPol > 0 && lngTochka > 0) {
            // The eighth pick builds the drawing; the tool ends then even when that failed (the
            // object accepts no further picks), and the failure goes on to the pointer's handler.
            const auto endAtEight = [this] {
                if (objAbris && objAbris->TochkaCur() >= 8) ToolClick(QStringLiteral("mnuToolsAbris"));
            };
            try {
                objAbris->AddTochka(lngPol, lngTochka);
            } catch (...) {
                endAtEight();
                throw;
            }
            endAtEight();
        }
    }
    if (objRazbivka && Menu(QStringLiteral("mnuToolsRazbivka"))->isChecked() && nearest) {
        if (objRazbivka->Status() == 0) {
            objRazbivka->SetTochkaStart(nearest);
        } else if (objRazbivka->Status() == 1) {
            if (objRazbivka->SetTochkaEnd(nearest)) fgKontur_Update(false, true, true, true, true);
            Draw(true, false);
        }
    }
}

void TAV2::MoveToolObjects(double X, double Y) {
    if (objZasechka && objZasechka->Status() == 2) objZasechka->SetTochkaCur(PointAt(X, Y));
    if (objDomer) objDomer->TochkaCur(PointAt(X, Y));
    if (objStykovka) objStykovka->MovePolygon(*PointAt(X, Y));
    if (objRazbivka) objRazbivka->MovePolygon(*PointAt(X, Y));
}
