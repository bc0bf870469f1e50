// The main window's map: redraw, fit and zoom, the view commands, the overlays' entry points,
// centring, the highlight of selected contours, the point lists, the progress bar, the wheel and
// the hit tests. The arithmetic is MapView's (src/render/); this file runs it on the window.

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>

#include "app/tav2.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/contour_selection.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/documents/doc_selectors.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "render/map_hits.h"
#include "render/map_view.h"
#include "render/polapi.h"
#include "render/polygons_draw.h"
#include "settings/global/coord_slots.h"
#include "view/lists/tav2_lists.h"
#include "view/map/map_pole.h"

namespace {

// The platform's printer error, passed over by the drawing steps.
constexpr int kPrinterError = 482;

// The contours a fit or the extent reads: the document's main objects or the project's. A
// multi-contour parcel stands in the document as a wrapper without points: its contours count.
MapView::Contours ExtentContours(bool blnMain) {
    if (!blnMain) return Servis::project().collPolygons;
    MapView::Contours main;
    // Held here: a technical plan's list is a new one, owned by nothing else.
    const std::shared_ptr<PolygonList> doc = Servis::GetDocPolygons();
    if (!doc) return main;
    for (const auto& p : *doc) {
        if (p->objTochki->Count() > 0) main.Add(p);
        if (p->VneshKonturs)
            for (const auto& member : *p->VneshKonturs)
                if (member->objTochki->Count() > 0) main.Add(member);
    }
    return main;
}

}  // namespace

bool TAV2::ShowAll() const { return Menu(QStringLiteral("mnuVidVse"))->isChecked(); }

MapView::MapOverlays& TAV2::Overlays() { return pole->Overlays(); }

void TAV2::Draw(bool blnPKKredraw, bool blnDownload) {
    Servis::RunCommand(
        [&] {
            if (Servis::view().ViewScale == 0) SetMashtab(0, 0, 0, true, false);
            else DrawAll(blnPKKredraw, blnDownload);
            const auto& ac = Servis::project().PolAc;
            SetStatus(MapView::PerimetrText(ac.get()), QStringLiteral("statusPer"));
            SetStatus(MapView::AreaText(ac.get()), QStringLiteral("statusTAV"));
        },
        QStringLiteral("Ошибка (Draw): "));
}

void TAV2::DrawAll(bool blnPKKredraw, bool blnDownload) {
    if (sheetOpen_) return;
    if (drawing_) {
        // Asked for while a redraw runs (a step let events run): done once that one ends.
        drawAgain_ = true;
        drawAgainPKK_ = drawAgainPKK_ || blnPKKredraw;
        drawAgainDownload_ = drawAgainDownload_ || blnDownload;
        return;
    }
    drawing_ = true;
    pole->BeginRedraw();
    const auto done = qScopeGuard([this] {
        drawing_ = false;
        pole->EndRedraw();
    });
    auto& v = Servis::view();
    const auto& pr = Servis::project();
    QImage& picture = pole->NewPicture();
    pole->Overlays().WipeTransient();
    const bool showAll = ShowAll();
    const bool activeEmpty = !pr.PolAc || pr.PolAc->objTochki->Count() == 0;
    if ((!showAll || pr.collPolygons.Count() == 0) && activeEmpty) {
        pole->update();
        return;
    }
    try {
        PolAPI::InitPixelsPerMM(*pole);
        PolAPI::state().lngTochkaRadius = Servis::RoundPixel(0.4 * v.dblPixelsPerMMY);
        QPainter painter(&picture);
        if (blnPKKredraw && BackgroundLayers && v.ViewWidth > 0 && v.ViewHeight > 0) {
            try {
                BackgroundLayers(painter, blnPKKredraw, blnDownload);
            } catch (const AppError& e) {
                if (e.number() != kPrinterError) throw;
            }
            PolAPI::FreeMemDC();
        }
        PolAPI::DrawPolygons(painter, false, showAll, 0);
        PolAPI::AfterDrawPolygons(painter);
    } catch (const AppError& e) {
        PolAPI::FreeMemDC();
        if (e.number() != kPrinterError) Servis::ShowError(e);
    } catch (const std::exception& e) {
        PolAPI::FreeMemDC();
        Servis::ShowError(AppError(Err::InvalidCall, QString::fromLocal8Bit(e.what())));
    }
    pole->update();
    if (drawAgain_) {
        const bool pkk = drawAgainPKK_, download = drawAgainDownload_;
        drawAgain_ = drawAgainPKK_ = drawAgainDownload_ = false;
        drawing_ = false;
        DrawAll(pkk, download);
    }
}

void TAV2::SetMashtab(int Step, double X, double Y, bool blnAll, bool blnMain) {
    if (!MapView::HasContent()) return;
    try {
        if (blnAll) {
            if (!MapView::Fit(ExtentContours(blnMain), ShowAll())) return;
            // A fit made before the window is shown is made again at the size it is shown with.
            refitWhenShown_ = !pole->isVisible();
        } else {
            MapView::Zoom(Step, X, Y);
        }
        DrawAll(true, true);
        SetStatus(MapView::ScaleText(), QStringLiteral("statusMashtab"));
    } catch (const AppError& e) {
        if (e.number() != kPrinterError) Servis::ShowError(e);
    }
}

bool TAV2::KalkMaxMinAll(bool blnReKalk, bool blnMain) {
    return MapView::KalkMaxMinAll(blnReKalk, ExtentContours(blnMain), ShowAll());
}

void TAV2::DrawCrossLine1() { pole->update(); }

void TAV2::pole_Resized() {
    if (sheetOpen_) return;
    auto& v = Servis::view();
    v.ViewWidth = pole->WidthMM();
    v.ViewHeight = pole->HeightMM();
    if (v.ViewScale != 0) DrawAll(true, false);
}

void TAV2::RefitWhenShown() {
    if (!refitWhenShown_ || !pole->isVisible()) return;
    refitWhenShown_ = false;
    pole_Resized();
    Servis::view().ViewScreenX0 = Servis::view().ViewScreenY0 = 0;
    SetMashtab(0, 0, 0, true, false);
}

// ---- Pointer support and overlays

std::shared_ptr<tavTochka> TAV2::CursorTochka(double x, double y) const {
    auto p = std::make_shared<tavTochka>();
    p->X = Servis::ScreenWorldX(y, true);
    p->Y = Servis::ScreenWorldY(x, true);
    return p;
}

void TAV2::DrawSelectRect(double x1, double y1, double x2, double y2) {
    MapView::MapOverlays& o = Overlays();
    const bool same = o.blnSelectRect && o.selX1 == x1 && o.selY1 == y1 && o.selX2 == x2 && o.selY2 == y2;
    o.blnSelectRect = !same;
    o.selX1 = x1, o.selY1 = y1, o.selX2 = x2, o.selY2 = y2;
    pole->update();
}

void TAV2::DrawIzmLine() {
    MapView::MapOverlays& o = Overlays();
    o.blnIzmLineShown = !o.blnIzmLineShown;
    pole->update();
}

void TAV2::ClearIzmLine() {
    MapView::MapOverlays& o = Overlays();
    if (o.lngIzmLineI <= 0) return;
    o.blnIzmLineShown = false;
    o.dblIzmDirr1 = o.dblIzmDirr2 = o.dblIzmRasst = o.dblIzmAlong1 = o.dblIzmAlong2 = 0;
    pole->update();
}

void TAV2::DrawIzmTochka() {
    MapView::MapOverlays& o = Overlays();
    if (o.lngIzmTochkaI <= 0) return;
    o.blnIzmTochkaShown = !o.blnIzmTochkaShown;
    pole->update();
}

void TAV2::DrawIzmZon() {
    MapView::MapOverlays& o = Overlays();
    if (o.lngIzmZonI <= 0) return;
    o.blnIzmZonShown = !o.blnIzmZonShown;
    pole->update();
}

void TAV2::DrawMeasure() { pole->update(); }
void TAV2::DrawUgolSide() { pole->update(); }

void TAV2::ClearMeasure() {
    Overlays().ClearMeasure();
    pole->update();
}

// ---- Selection totals

controls::ContourSelection& TAV2::KonturSelection() const { return *selection_; }

void TAV2::SetKonturSelection(controls::ContourSelection* selection) {
    selection_ = selection ? selection : plainSelection_.get();
}

OrderedCollection<std::shared_ptr<tavPolygon>> TAV2::getSelectedPolygons() const {
    OrderedCollection<std::shared_ptr<tavPolygon>> out;
    for (const auto& c : KonturSelection().SelectedContours())
        if (c) out.Add(c);
    return out;
}

void TAV2::Caption_Update() { lblTAV->setText(MapView::SelectionCaption(KonturSelection().SelectedContours())); }

// ---- View commands

void TAV2::mnuVidAll_Click(int Index) {
    Servis::RunCommand([&] {
        Servis::view().ViewScreenX0 = 0;
        Servis::view().ViewScreenY0 = 0;
        SetMashtab(0, 0, 0, true, Index != 0);
    });
}

void TAV2::mnuVidUmen_Click() {
    Servis::RunCommand([&] {
        const auto& v = Servis::view();
        SetMashtab(-1, v.ViewWidth / 2, v.ViewHeight / 2, false, false);
    });
}

void TAV2::mnuVidVse_Click() {
    Servis::RunCommand([&] {
        CheckItem(QStringLiteral("mnuVidVse"), !ShowAll());
        PressButton(QStringLiteral("Vse"), ShowAll());
        Draw(true, true);
    });
}

void TAV2::mnuVidZalivka_Click() {
    Servis::RunCommand([&] {
        const bool flag = !Menu(QStringLiteral("mnuVidZalivka"))->isChecked();
        Servis::settings().blnZalivka = flag;
        CheckItem(QStringLiteral("mnuVidZalivka"), flag);
        PressButton(QStringLiteral("Zalivka"), flag);
        Draw(true, false);
    });
}

void TAV2::mnuVidIsNew_Click() {
    Servis::RunCommand([&] {
        const bool flag = !Menu(QStringLiteral("mnuVidIsNew"))->isChecked();
        Servis::settings().blnAddNpole = flag;
        CheckItem(QStringLiteral("mnuVidIsNew"), flag);
        PressButton(QStringLiteral("IsNew"), flag);
        Draw(true, false);
    });
}

void TAV2::mnuVidPanelsMain_Click() {
    const bool on = !Menu(QStringLiteral("mnuVidPanelsMain"))->isChecked();
    CheckItem(QStringLiteral("mnuVidPanelsMain"), on);
    PressButton(QStringLiteral("PanelsMain"), on);
    Layout();
}

void TAV2::mnuVidPanelsObr_Click() {
    const bool on = !Menu(QStringLiteral("mnuVidPanelsObr"))->isChecked();
    CheckItem(QStringLiteral("mnuVidPanelsObr"), on);
    PressButton(QStringLiteral("PanelsObr"), on);
    Layout();
}

// ---- Centre, highlight, point lists, progress, wheel

void TAV2::SetPositionCentr(double X, double Y) {
    if (centring_) return;
    centring_ = true;
    const auto done = qScopeGuard([this] { centring_ = false; });
    if (MapView::Centre(X, Y)) Draw(true, true);
}

std::shared_ptr<tavTochka> TAV2::GetPositionCentr() const { return MapView::CentrePoint(); }

void TAV2::ShowSelectedKontur(bool blnCentr) {
    const controls::ContourSelection& sel = KonturSelection();
    if (sel.SelectedRows() == 0) return;
    Draw(true, false);
    const auto contours = sel.SelectedContours();
    for (const auto& c : contours) {
        if (!c) Servis::Raise(Err::ObjectNotSet);
        if (blnCentr) SetPositionCentr((c->minX + c->maxX) / 2, (c->minY + c->maxY) / 2);
        // Without a view there is nothing to highlight on.
        if (Servis::view().ViewScale == 0) continue;
        QPainter painter(&pole->PictureForDrawing());
        PolAPI::DrawOnePolygon(painter, *c, true, false);
        painter.end();
        pole->update();
    }
}

void TAV2::lstZap(Lists::PointList* lst, const std::shared_ptr<tavPolygon>& PolCache) { lists_->lstZap(lst, PolCache); }

void TAV2::fgAllZap() { lists_->fgAllZap(); }
void TAV2::fgSelectedZap() { lists_->fgSelectedZap(); }

void TAV2::ProgressStart() {
    QProgressBar* bar = pole->ProgressBar1;
    bar->setValue(0);
    bar->setVisible(true);
    pole->PlaceProgress();
}

void TAV2::InstallModelHooks(bool install) {
    auto& st = Servis::startup();
    if (!install) {
        st.ProgressStartHook = nullptr;
        st.ProgressValueHook = nullptr;
        st.ProgressEndHook = nullptr;
        st.AddUndoHook = nullptr;
        st.DrawHook = nullptr;
        tavCoordinatesConvert::state().ChooseWebMapSystem = nullptr;
        tavCoordinatesConvert::state().ReloadWebMapSlot = nullptr;
        return;
    }
    st.ProgressStartHook = [this] { ProgressStart(); };
    st.ProgressValueHook = [this](float value) { pole->ProgressBar1->setValue(qRound(value)); };
    st.ProgressEndHook = [this] { pole->ProgressBar1->setVisible(false); };
    st.AddUndoHook = [this](quint8 scope, quint8 kind) { AddUndo(scope, kind); };
    st.DrawHook = [this](bool blnPKKredraw, bool blnDownload) { Draw(blnPKKredraw, blnDownload); };
    // "Параметры перехода в систему WGS-84 не указаны. Настроить сейчас?" answered Yes opens the
    // web layers' system chooser. The reload asks nothing itself: the check that reloads asks
    // right after it when its caller wants a question, so the question comes once.
    tavCoordinatesConvert::state().ChooseWebMapSystem = [this] { mnuVidWMSSK_Click(); };
    tavCoordinatesConvert::state().ReloadWebMapSlot = [] { Servis::LoadWGSConvert(0, false); };
}

void TAV2::MouseWheel(int Wheel) {
    Servis::RunCommand(
        [&] {
            const MapView::MapOverlays& o = Overlays();
            SetMashtab(Wheel, static_cast<float>(o.dblMouseX), static_cast<float>(o.dblMouseY), false, false);
        },
        QStringLiteral("Ошибка (Wheel): "));
}

// ---- Hit tests

std::shared_ptr<tavTochka> TAV2::FindTochkaNear(double x, double y, qint32& lngPol, qint32& lngTochka) const {
    return MapView::FindTochkaNear(x, y, ShowAll(), lngPol, lngTochka);
}

qint32 TAV2::FindTochkaNearAc(double x, double y) const { return MapView::FindTochkaNearAc(x, y); }

void TAV2::FindLineNear(double X, double Y, std::shared_ptr<tavTochka>& Tochka, double& dblDirr) const {
    MapView::FindLineNear(X, Y, ShowAll(), Tochka, dblDirr);
}

// ---- After a project changes

void TAV2::AfterProjectChange(bool fit) {
    // The reader's or the command's message stays in the panel the tool reset empties.
    const QString message = StatusText();
    ResetTools();
    SetStatus(message);
    if (selection_ == plainSelection_.get()) plainSelection_->Clear();
    const bool modified = boolSaveZapros();
    fgAllZap();
    fgSelectedZap();
    SetModified(modified);
    if (fit) {
        // A new project has no view: the first redraw fits.
        auto& v = Servis::view();
        v.ViewScale = v.ViewScreenX0 = v.ViewScreenY0 = 0;
        Servis::project().intMashtab = 0;
    }
    // The contours' roles, holes and parts, and the list with its outline.
    fgKontur_Update(false, true, true, true, false);
    // A project read keeps the view it was saved with.
    Draw(true, true);
    if (Servis::project().collPolygons.Count() > 0) lists_->fgKontur_SetRow(0);
    if (Servis::view().ViewScale != 0) SetStatus(MapView::ScaleText(), QStringLiteral("statusMashtab"));
}
