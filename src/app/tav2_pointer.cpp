// The map's pointer handlers: press, move, release and double click, each one fixed sequence of
// blocks (a tool's step runs when its tool is on and the button fits), and files dropped on the
// map. The construction and editing tools' steps are in tav2_tool_steps.cpp.

#include <QAction>
#include <QFileInfo>
#include <QPointF>
#include <cmath>

#include "app/tav2.h"
#include "model/services/tiles.h"
#include "settings/global/pkk_layers.h"
#include "settings/global/wms_setting.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/contour_selection.h"
#include "geometry/angle_texts.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"
#include "view/map/map_pole.h"

namespace {

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
constexpr int kOverflow = 6;
// A pan needs a movement of more than 0.1 mm (the margin keeps 0.1 itself out after the
// subtraction of two positions).
constexpr double kPanMin = 0.1 + 1e-9;

const QString kOutOfScale = QStringLiteral("Выход за пределы доступного масштаба!");

// The surface position (across, down) of a ground point; an overflow when it is not finite.
QPointF SurfaceOf(const tavTochka& p) {
    const double x = Servis::ScreenWorldY(p.Y, false), y = Servis::ScreenWorldX(p.X, false);
    if (!std::isfinite(x) || !std::isfinite(y)) Servis::Raise(kOverflow);
    return {x, y};
}

}  // namespace

void TAV2::Trace(const char* step) {
    if (tracing_) pointerTrace_ << QString::fromLatin1(step);
}

void TAV2::SetPointerTrace(bool on) {
    tracing_ = on;
    pointerTrace_.clear();
}

void TAV2::PointerError(const AppError& e, bool press) {
    if (e.number() == kOverflow) {
        platform::MsgBox(kOutOfScale, platform::vbOKOnly);
        if (press && Menu(QStringLiteral("mnuToolsCrossLine"))->isChecked()) ToolClick(QStringLiteral("mnuToolsCrossLine"));
        return;
    }
    Servis::ShowError(e);
}

std::shared_ptr<tavTochka> TAV2::TochkaByButton(int Button, const std::shared_ptr<tavTochka>& objLeft,
                                                const std::shared_ptr<tavTochka>& objRight) {
    return Button == kRight ? objRight : objLeft;
}

// The pointer's ground position; an overflow when the view cannot give a finite one.
static void WorldOf(double x, double y, double& X, double& Y) {
    X = Servis::ScreenWorldX(y, true);
    Y = Servis::ScreenWorldY(x, true);
    if (!std::isfinite(X) || !std::isfinite(Y)) Servis::Raise(kOverflow);
}

void TAV2::pole_MouseDown(int Button, int Shift, double x, double y) {
    try {
        Trace("D1");
        blnMoved_ = false;
        Trace("D2");
        qint32 lngPol = 0, lngTochka = 0;
        std::shared_ptr<tavTochka> nearest = FindTochkaNear(x, y, lngPol, lngTochka);
        double X = 0, Y = 0;
        WorldOf(x, y, X, Y);
        const auto checked = [this](const char* item) { return Menu(QString::fromLatin1(item))->isChecked(); };
        const auto& pr = Servis::project();
        const bool active = pr.PolAc != nullptr;
        if (checked("mnuVidNewPoint")) {
            Trace("D3");
            PressNewPoint(Button, nearest);
        }
        if (checked("mnuVidMove")) {
            Trace("D4");
            if (pr.collPolygons.Count() > 0 || (pr.PolAc && pr.PolAc->objTochki->Count() > 0)) blnMoveDrag_ = true;
        }
        if (checked("mnuVidUvel") && Button == kLeft) {
            Trace("D5");
            SetMashtab(1, x, y, false, false);
        }
        if (IsNoTool(false)) {
            Trace("D6");
            if (nearest)
                SetStatus(QStringLiteral("Точка: ") + nearest->NameScreen() + QStringLiteral("; X:") +
                          Servis::NumText(nearest->X) + QStringLiteral("; Y:") + Servis::NumText(nearest->Y));
        }
        // Holding a side, a point or a zone side of the active contour.
        for (const char* tool : {"mnuToolsIzmLine", "mnuToolsIzmTochka", "mnuToolsIzmZon"}) {
            if (!checked(tool) || Button != kLeft || !active) continue;
            Trace(tool[11] == 'L' ? "D7" : (tool[11] == 'T' ? "D8" : "D9"));
            PressShift(X, Y, x, y, QString::fromLatin1(tool));
        }
        if (checked("mnuToolsSelect") && ShowAll() && Button == kLeft) {
            Trace("D10");
            sngSelectX_ = x;
            sngSelectY_ = y;
        }
        if (Button != kLeft || blnViewTool_) return;
        // The construction tools (line intersection, projection, parallelogram, linear
        // intersection, by measurement) and the docking, subdivision and abris tools.
        if (checked("mnuToolsCrossLine") || checked("mnuToolsCrossPerp")) {
            Trace("D12");
            PressCross(X, Y, nearest, checked("mnuToolsCrossPerp"));
        }
        if (checked("mnuToolsParallelogram") || objZasechka || objDomer) {
            Trace("D13");
            PressConstruction(nearest, X, Y);
        }
        if (checked("mnuToolsAbris") || checked("mnuToolsStyk") || checked("mnuToolsRazbivka")) {
            Trace("D14");
            PressObjectTool(x, y, nearest);
        }
        (void)Shift;
    } catch (const AppError& e) {
        PointerError(e, true);
    } catch (const std::exception& e) {
        PointerError(AppError(Err::InvalidCall, QString::fromLocal8Bit(e.what())), true);
    }
}

void TAV2::pole_MouseMove(int Button, int Shift, double x, double y) {
    (void)Shift;
    MapView::MapOverlays& o = Overlays();
    try {
        if (Button == kRight || Button == kMiddle || blnMoveDrag_) {
            Trace("M1");
            if (std::abs(x - o.dblMouseX) > kPanMin || std::abs(y - o.dblMouseY) > kPanMin) {
                auto& v = Servis::view();
                v.ViewScreenX0 += x - o.dblMouseX;
                v.ViewScreenY0 += y - o.dblMouseY;
                if (!std::isfinite(v.ViewScreenX0) || !std::isfinite(v.ViewScreenY0)) {
                    v.ViewScreenX0 -= x - o.dblMouseX;
                    v.ViewScreenY0 -= y - o.dblMouseY;
                    Servis::Raise(kOverflow);
                }
                Draw(false, true);
                blnMoved_ = true;
            }
        }
        Trace("M2");
        double X = 0, Y = 0;
        WorldOf(x, y, X, Y);
        SetStatus(QStringLiteral("Y:") + Servis::NumText(Servis::RoundBySetting(Y, 3)), QStringLiteral("statusY"));
        SetStatus(QStringLiteral("X:") + Servis::NumText(Servis::RoundBySetting(X, 3)), QStringLiteral("statusX"));
        MoveMeasure(x, y);
        if (Menu(QStringLiteral("mnuToolsIzmLine"))->isChecked() || Menu(QStringLiteral("mnuToolsIzmTochka"))->isChecked() ||
            Menu(QStringLiteral("mnuToolsIzmZon"))->isChecked()) {
            Trace("M4");
            MoveShift(X, Y);
        }
        if (objZasechka || objDomer || objStykovka || objRazbivka) {
            Trace("M5");
            MoveToolObjects(X, Y);
        }
        if (Menu(QStringLiteral("mnuToolsSelect"))->isChecked() && ShowAll() && Button == kLeft) {
            Trace("M6");
            if (x != sngSelectX_ || y != sngSelectY_) {
                if (o.blnSelectRect) DrawSelectRect(sngSelectX_, sngSelectY_, o.dblMouseX, o.dblMouseY);
                DrawSelectRect(sngSelectX_, sngSelectY_, x, y);
            }
        }
        Trace("M7");
        o.dblMouseX = x;
        o.dblMouseY = y;
    } catch (const AppError& e) {
        PointerError(e, false);
    } catch (const std::exception& e) {
        PointerError(AppError(Err::InvalidCall, QString::fromLocal8Bit(e.what())), false);
    }
}

void TAV2::MoveMeasure(double x, double y) {
    MapView::MapOverlays& o = Overlays();
    const auto world = [&] {
        tavTochka p;
        WorldOf(x, y, p.X, p.Y);
        return p;
    };
    if (Menu(QStringLiteral("mnuToolsOGZ"))->isChecked() && o.blnOGZwait && o.TochkaOGZ1) {
        Trace("M3");
        const tavTochka m = world();
        o.dblMouseX = x;
        o.dblMouseY = y;
        DrawMeasure();
        SetStatus(QStringLiteral("Расстояние от ") + o.TochkaOGZ1->NameScreen() + QStringLiteral(" до ? = ") +
                  Servis::NumText(Servis::RoundBySetting(Zadachi::RasstXY(o.TochkaOGZ1->X, o.TochkaOGZ1->Y, m.X, m.Y), 3)) +
                  QStringLiteral("м."));
    }
    if (Menu(QStringLiteral("mnuToolsUgol"))->isChecked()) {
        if (o.bytUgolStage == 2 && o.TochkaUgol1) {
            Trace("M3");
            o.dblMouseX = x;
            o.dblMouseY = y;
            DrawMeasure();
            SetStatus(QStringLiteral("Угол ") + o.TochkaUgol1->NameScreen() + QStringLiteral(" - ? - ? "));
        } else if (o.bytUgolStage == 3 && o.TochkaUgol1 && o.TochkaUgol2) {
            Trace("M3");
            const tavTochka m = world();
            o.dblMouseX = x;
            o.dblMouseY = y;
            DrawMeasure();
            const tavTochka &A = *o.TochkaUgol1, &V = *o.TochkaUgol2;
            const double angle = Servis::StrToDbl(Zadachi::UgolText(A.X, A.Y, V.X, V.Y, m.X, m.Y));
            SetStatus(QStringLiteral("Угол ") + A.NameScreen() + QStringLiteral(" - ") + V.NameScreen() + QStringLiteral(" - ? = ") +
                      Zadachi::DegToDMS(angle, 0));
        }
    }
}

void TAV2::pole_MouseUp(int Button, int Shift, double x, double y) {
    try {
        // The basemap is fetched for the view a pan (or a right click) leaves.
        const bool fromPan = Button == kRight || Button == kMiddle || blnMoveDrag_;
        const auto& tiles = Servis::project().objTiles;
        const auto& source = Servis::project().objWMSsetting;
        if (fromPan && ((tiles && tiles->IsTileVisible(!source || source->IsEmpty())) || Servis::blnPKK())) Draw(true, true);
        if (IsNoTool(true) && Menu(QStringLiteral("mnuVidIsNew"))->isChecked() && !blnMoved_ && Button == kRight) {
            Trace("U2");
            qint32 lngPol = 0, lngTochka = 0;
            if (auto p = FindTochkaNear(x, y, lngPol, lngTochka)) {
                p->IsNew = !p->IsNew;
                Draw(true, false);
            }
        }
        Trace("U3");
        qint32 lngPol = 0, lngTochka = 0;
        std::shared_ptr<tavTochka> nearest = FindTochkaNear(x, y, lngPol, lngTochka);
        std::shared_ptr<tavTochka> cursor = CursorTochka(x, y);
        if (!std::isfinite(cursor->X) || !std::isfinite(cursor->Y)) Servis::Raise(kOverflow);
        cursor->SetName(QStringLiteral("X"));
        if ((Button == kLeft || Button == kRight) && !blnViewTool_ && !blnMoved_) ReleaseMeasure(Button, nearest, cursor);
        blnMoveDrag_ = false;
        if (Button == kLeft) {
            // The shift dialogs of the editing tools; the basemap shift comes with the basemaps.
            MapView::MapOverlays& o = Overlays();
            if (o.lngIzmLineI || o.lngIzmTochkaI || o.lngIzmZonI) Trace("U6");
            ReleaseShift();
            ReleaseTileMove(*cursor);
        }
        const int createButton = Servis::settings().blnZahvatRightButton ? kLeft : kRight;
        if (Menu(QStringLiteral("mnuVidNewPoint"))->isChecked() && !blnMoved_ && Button == createButton) {
            Trace("U7");
            ShowNewPointForm(x, y);
        }
        if (Menu(QStringLiteral("mnuToolsSelect"))->isChecked() && ShowAll() && Button == kLeft) {
            Trace("U8");
            ReleaseSelect(Shift, x, y);
        }
        Trace("U9");
        blnMoved_ = false;
    } catch (const AppError& e) {
        blnMoveDrag_ = false;
        blnMoved_ = false;
        PointerError(e, false);
    } catch (const std::exception& e) {
        blnMoveDrag_ = false;
        blnMoved_ = false;
        PointerError(AppError(Err::InvalidCall, QString::fromLocal8Bit(e.what())), false);
    }
}

void TAV2::pole_DblClick() {
    if (Menu(QStringLiteral("mnuVidNewPoint"))->isChecked()) NewPointStart();
}

void TAV2::ReleaseMeasure(int Button, const std::shared_ptr<tavTochka>& nearest, const std::shared_ptr<tavTochka>& cursor) {
    MapView::MapOverlays& o = Overlays();
    const auto take = [&] { return TochkaByButton(Button, nearest, cursor); };
    if (Menu(QStringLiteral("mnuToolsOGZ"))->isChecked()) {
        Trace("U4");
        const std::shared_ptr<tavTochka> p = take();
        if (p && !o.blnOGZwait) {
            const QPointF at = SurfaceOf(*p);
            ClearMeasure();
            o.TochkaOGZ1 = p;
            o.dblMouseX = at.x();
            o.dblMouseY = at.y();
            o.blnOGZwait = true;
        } else if (p) {
            DrawMeasure();
            o.TochkaOGZ2 = p;
            const tavTochka& a = *o.TochkaOGZ1;
            SetStatus(QStringLiteral("Диррекционный угол от ") + a.NameScreen() + QStringLiteral(" до ") + p->NameScreen() +
                      QStringLiteral(" = ") + Zadachi::DegToDMS(Zadachi::RasstDirr(a, *p, false), 3) +
                      QStringLiteral(" Расстояние = ") +
                      Servis::NumText(Servis::RoundBySetting(Zadachi::RasstXY(a.X, a.Y, p->X, p->Y), 3)) + QStringLiteral("м."));
            o.blnOGZwait = false;
            DrawMeasure();
        }
    }
    if (Menu(QStringLiteral("mnuToolsUgol"))->isChecked()) {
        Trace("U4");
        const std::shared_ptr<tavTochka> p = take();
        if (!p) return;
        if (o.bytUgolStage <= 1) {
            const QPointF at = SurfaceOf(*p);
            ClearMeasure();
            o.TochkaUgol1 = p;
            o.dblMouseX = at.x();
            o.dblMouseY = at.y();
            o.bytUgolStage = 2;
        } else if (o.bytUgolStage == 2) {
            const QPointF at = SurfaceOf(*p);
            DrawMeasure();
            o.TochkaUgol2 = p;
            DrawUgolSide();
            o.dblMouseX = at.x();
            o.dblMouseY = at.y();
            o.bytUgolStage = 3;
        } else {
            DrawMeasure();
            o.TochkaUgol3 = p;
            const tavTochka &A = *o.TochkaUgol1, &V = *o.TochkaUgol2;
            const double angle = Servis::StrToDbl(Zadachi::UgolText(A.X, A.Y, V.X, V.Y, p->X, p->Y));
            SetStatus(QStringLiteral("Угол ") + A.NameScreen() + QStringLiteral(" - ") + V.NameScreen() + QStringLiteral(" - ") +
                      p->NameScreen() + QStringLiteral(" = ") + Zadachi::DegToDMS(angle, 0));
            o.bytUgolStage = 1;
        }
    }
}

void TAV2::ReleaseSelect(int Shift, double x, double y) {
    MapView::MapOverlays& o = Overlays();
    if (o.blnSelectRect) DrawSelectRect(sngSelectX_, sngSelectY_, o.dblMouseX, o.dblMouseY);
    auto& pr = Servis::project();
    controls::ContourSelection& sel = KonturSelection();
    const bool adding = Shift == 1 || Shift == 2;
    const QList<qint32>& order = pr.arrDrawOrder;
    if (std::abs(x - sngSelectX_) + std::abs(y - sngSelectY_) < 2) {
        double X = 0, Y = 0;
        WorldOf(x, y, X, Y);
        qsizetype hit = 0;
        for (qsizetype k = order.size() - 1; k >= 0 && hit == 0; --k) {
            const qint32 i = order[k];
            if (i < 1 || i > pr.collPolygons.Count()) continue;
            const auto& p = pr.collPolygons.Item(i);
            if (!p->ToVisible || !p->isPolVisible()) continue;
            bool inside = false;
            if (p->IsTav() || (p->IsTochki(false, true) && p->IsConstruction(false)))
                inside = p->IsPointInPolygon(x, y);
            else if (p->IsLine(true, true))
                inside = p->PtInLine(X, Y, false, 1) > 0;
            if (inside) hit = i;
        }
        if (hit == 0) {
            QueryPKK(x, y, 0, 0);
            blnMoved_ = false;
            return;
        }
        sel.Select(hit - 1, adding);
        ShowSelectedKontur(false);
        if (sel.SelectedRows() == 0) sel.Select(hit - 1, true);
        Caption_Update();
        return;
    }
    // A window (dragged to the right) or a crossing rectangle (to the left).
    auto rect = std::make_shared<tavPolygon>();
    double sX = 0, sY = 0, pX = 0, pY = 0;
    WorldOf(sngSelectX_, sngSelectY_, sX, sY);
    WorldOf(x, y, pX, pY);
    rect->AddTochka(QStringLiteral("1"), sX, sY);
    rect->AddTochka(QStringLiteral("2"), sX, pY);
    rect->AddTochka(QStringLiteral("3"), pX, pY);
    rect->AddTochka(QStringLiteral("4"), pX, sY);
    rect->KalkMaxMin(true);
    const bool crossing = x < sngSelectX_;
    qint32 last = 0;
    for (const qint32 i : order) {
        if (i < 1 || i > pr.collPolygons.Count()) continue;
        const auto& p = pr.collPolygons.Item(i);
        if (!p->ToVisible || !p->isPolVisible() || p->objTochki->isEmpty() || !p->IsCrossPre(*rect)) continue;
        const bool firstInside = rect->IsPointInPolygonGeo(*p->objTochki->Item(1));
        QString remarks;
        const bool crossed = rect->IsCross(*p, false, remarks);
        if (crossing ? !(firstInside || crossed) : !(firstInside && !crossed)) continue;
        if (last == 0 && !adding) sel.Select(i - 1, false);
        else if (!sel.IsSelected(i - 1)) sel.Select(i - 1, true);
        last = i;
    }
    if (last != 0) {
        ShowSelectedKontur(false);
        if (sel.SelectedRows() == 0) sel.Select(last - 1, true);
        Caption_Update();
    } else {
        QueryPKK(x, y, sngSelectX_, sngSelectY_);
    }
    blnMoved_ = false;
}

void TAV2::pole_OLEDragDrop(const QStringList& files) {
    Servis::RunCommand([&] {
        collImportFiles_.clear();
        QString project;
        for (const QString& path : files) {
            const qsizetype dot = path.lastIndexOf(u'.');
            const QString ext = dot < 0 ? QString() : path.mid(dot + 1);
            if (ext.compare(QStringLiteral("tv3"), Qt::CaseInsensitive) == 0) {
                project = path;
                break;
            }
            collImportFiles_ << path;
        }
        if (!project.isEmpty()) {
            collImportFiles_.clear();
            if (boolSaveZapros()) {
                const QString question = QStringLiteral("Открыть проект: \"") + project +
                                         QStringLiteral("\" без сохранения текущего?");
                if (platform::MsgBox(question, platform::vbYesNo) != platform::vbYes) return;
            }
            // The answer stands for the open's own question: the current project is let go.
            const bool modified = boolSaveZapros();
            if (modified) SetModified(false);
            blnOpenNoDialog_ = true;
            // A project that did not open is still the open one, with its changes.
            if (!OpenProject(project) && modified) SetModified(true);
            return;
        }
        ImportKoor(false);
    });
}
