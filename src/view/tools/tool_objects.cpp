// The map's tool objects (see tool_objects.h).

#include "view/tools/tool_objects.h"

#include <QPainter>
#include <cmath>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/main_window.h"
#include "geometry/plane_geodesy.h"
#include "model/spatial/buffer_zone.h"
#include "model/rules/map_tools.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"
#include "render/polygons_draw.h"
#include "settings/setting_file.h"
#include "view/map/map_overlays.h"
#include "view/tools/frm_new_point.h"
#include "view/tools/frm_razbivka.h"

namespace {

const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
constexpr double kMarkRadiusMm = 0.8;

QPointF Pix(const tavTochka& p) { return MapView::GroundPixel(p.X, p.Y); }

void Line(QPainter& painter, const QPointF& a, const QPointF& b, const QColor& colour) {
    QPen pen = painter.pen();
    pen.setColor(colour);
    painter.setPen(pen);
    painter.drawLine(a, b);
}

void Circle(QPainter& painter, const QPointF& c, double radiusPx, const QColor& colour) {
    if (!(radiusPx > 0) || !std::isfinite(radiusPx)) return;
    QPen pen = painter.pen();
    pen.setColor(colour);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, radiusPx, radiusPx);
}

void Mark(QPainter& painter, const QPointF& c) { Circle(painter, c, MapView::MmPixels(kMarkRadiusMm), kCyan); }

std::shared_ptr<tavTochka> PointAt(double X, double Y) {
    auto p = std::make_shared<tavTochka>();
    p->X = X;
    p->Y = Y;
    return p;
}

qsizetype PointCount() {
    const auto& ac = Servis::project().PolAc;
    return ac ? ac->objTochki->Count() : 0;
}

}  // namespace

void MapToolObject::SetStatus(quint8 value) {
    status_ = value;
    const QString prompt = Prompt(value);
    if (!prompt.isNull()) controls::mainWindow().SetStatus(prompt);
}

// ---- Docking

tavStykovka::tavStykovka() { SetStatus(0); }

QString tavStykovka::Prompt(quint8 stage) const {
    switch (stage) {
    case 0: return QStringLiteral("Выберите на активном контуре точку, которую следует стыковать");
    case 1: return QStringLiteral("Выберите точку, к которой будет пристыкован контур");
    case 2: return QStringLiteral("Выберите направление стыковки контура");
    default: return QString();
    }
}

void tavStykovka::TochkaStart(const tavPolygon& contour, qsizetype index) {
    if (index < 1 || index > contour.objTochki->Count()) return;
    source_ = contour.Clone(false, false, false);
    preview_ = source_->Clone(false, false, false);
    start_ = index;
    shown_ = false;
    SetStatus(1);
}

void tavStykovka::TochkaEnd(const std::shared_ptr<tavPolygon>& contour, qsizetype index) {
    if (!contour || index < 1 || index > contour->objTochki->Count()) return;
    target_ = contour;
    targetIndex_ = index;
    MovePolygon(*contour->objTochki->Item(index));
    base_ = preview_->Clone(false, false, false);
    SetStatus(2);
}

void tavStykovka::MovePolygon(const tavTochka& P) {
    if (Status() == 1) {
        preview_ = MapTools::DockTranslate(*source_, start_, XY{P.X, P.Y});
    } else if (Status() == 2) {
        preview_ = MapTools::DockRotate(*base_, start_, *target_, targetIndex_, XY{P.X, P.Y});
    } else {
        return;
    }
    shown_ = true;
    Changed();
}

std::shared_ptr<tavPolygon> tavStykovka::Run() {
    if (Status() == 0) return nullptr;
    shown_ = false;
    SetStatus(0);
    Changed();
    return preview_;
}

void tavStykovka::Paint(QPainter& painter) const {
    if (Status() == 0 || !shown_ || !preview_) return;
    PolAPI::DrawSZ(painter, *preview_);
}

// ---- Plot grid

tavRazbivka::tavRazbivka() { SetStatus(0); }

QString tavRazbivka::Prompt(quint8 stage) const {
    switch (stage) {
    case 0: return QStringLiteral("Выберите начальную точку разбивки");
    case 1: return QStringLiteral("Выберите точку, в направлении которой будут создаваться участки");
    case 2: return QStringLiteral("Укажите параметры участков");
    default: return QString();
    }
}

void tavRazbivka::SetTochkaStart(const std::shared_ptr<tavTochka>& point) {
    start_ = point;
    SetStatus(1);
}

bool tavRazbivka::SetTochkaEnd(const std::shared_ptr<tavTochka>& point) {
    end_ = point;
    MovePolygon(*point);
    SetStatus(2);
    preview_.reset();
    Changed();
    bool ok = false;
    if (ShowDialog) {
        ok = ShowDialog(start_, end_);
    } else {
        frmRazbivka dialog;
        dialog.TochkaStart = start_;
        dialog.TochkaEnd = end_;
        dialog.Show();
        ok = dialog.blnOk;
    }
    SetStatus(0);
    return ok;
}

void tavRazbivka::MovePolygon(const tavTochka& P) {
    if (Status() != 1 || !start_) return;
    double L = 0;
    if (!Servis::TryStrToDbl(tavXML::GetSettingXML(QStringLiteral("Razbivka"), QStringLiteral("Dlina"), QStringLiteral("40")), L))
        L = 40;
    const double W = Zadachi::RasstDirr(*start_, P, true);
    // The grid steps along the line by its Length and across by its Width.
    const PolygonList grid = Zadachi::SetkaUchastkov(*start_, P, L, W, 1, 1);
    preview_ = grid.Count() > 0 ? grid.Item(1) : nullptr;
    if (preview_) preview_->KalkMaxMin(true);
    Changed();
}

void tavRazbivka::Paint(QPainter& painter) const {
    if (Status() == 0 || !preview_) return;
    PolAPI::DrawSZ(painter, *preview_);
}

// ---- Parallelogram

tavParallelogram::tavParallelogram() { SetStatus(0); }

QString tavParallelogram::Prompt(quint8 stage) const {
    switch (stage) {
    case 0: return QStringLiteral("Выберите первый угол параллелограмма");
    case 1: return QStringLiteral("Выберите второй угол параллелограмма");
    case 2: return QStringLiteral("Выберите третий угол параллелограмма");
    case 3: return QStringLiteral("Четвертая точка найдена");
    default: return QString();
    }
}

void tavParallelogram::AddTochka(const std::shared_ptr<tavTochka>& point) {
    switch (Status()) {
    case 0:
        a_ = point;
        SetStatus(1);
        break;
    case 1:
        b_ = point;
        SetStatus(2);
        break;
    case 2: {
        c_ = point;
        d_ = MapTools::ParallelogramFourth(*a_, *b_, *c_);
        SetStatus(3);
        Changed();
        frmNewPoint dialog;
        dialog.dblX = Servis::RoundBySetting(d_->X, 3);
        dialog.dblY = Servis::RoundBySetting(d_->Y, 3);
        dialog.Show();
        a_.reset();
        b_.reset();
        c_.reset();
        d_.reset();
        SetStatus(0);
        break;
    }
    default: break;
    }
    Changed();
}

void tavParallelogram::Paint(QPainter& painter) const {
    if (Status() < 2 || !a_ || !b_) return;
    Line(painter, Pix(*a_), Pix(*b_), kYellow);
    if (Status() != 3 || !c_ || !d_) return;
    Line(painter, Pix(*b_), Pix(*c_), kYellow);
    Line(painter, Pix(*c_), Pix(*d_), kYellow);
    Line(painter, Pix(*d_), Pix(*a_), kYellow);
    Circle(painter, Pix(*d_), MapView::MmPixels(kMarkRadiusMm), kYellow);
}

// ---- By measurement

tavDomer::tavDomer() { SetStatus(0); }

QString tavDomer::Prompt(quint8 stage) const {
    switch (stage) {
    case 0: return QStringLiteral("Выберите ориентирную точку");
    case 1: return QStringLiteral("Выберите опорную точку");
    case 2: return QStringLiteral("Выберите направление промера");
    case 3: return QStringLiteral("Введите промер");
    default: return QString();
    }
}

void tavDomer::Candidate() {
    const MapTools::DomerCandidate c = MapTools::CandidateTochka(*a_, *b_, *p_);
    dirr_ = c.dirr;
    dist_ = c.dist;
    t4_ = c.point;
}

void tavDomer::AddTochka(const std::shared_ptr<tavTochka>& point) {
    switch (Status()) {
    case 0:
        a_ = point;
        SetStatus(1);
        break;
    case 1:
        b_ = point;
        p_.reset();
        SetStatus(2);
        break;
    case 2: {
        p_ = point;
        Candidate();
        SetStatus(3);
        Changed();
        const qsizetype before = PointCount();
        frmNewPoint dialog;
        dialog.dblX = Servis::RoundBySetting(dist_, Servis::settings().intOkruglCount);
        dialog.dblY = Zadachi::Ugol360(dirr_ - Zadachi::RasstDirr(*b_, *a_, false));
        dialog.Tochka1 = a_;
        dialog.Tochka2 = b_;
        dialog.Tochka4 = t4_;
        dialog.bytStatus = 1;
        dialog.Show();
        if (PointCount() > before) {
            SetStatus(2);
            a_ = b_;
            b_ = t4_;
            p_.reset();
        } else {
            a_.reset();
            b_.reset();
            p_.reset();
            SetStatus(0);
        }
        break;
    }
    default: break;
    }
    Changed();
}

void tavDomer::TochkaCur(const std::shared_ptr<tavTochka>& point) {
    if (Status() == 1) {
        b_ = point;
        Changed();
    } else if (Status() == 2 && a_ && b_) {
        p_ = point;
        Candidate();
        p_ = t4_;
        Changed();
    }
}

void tavDomer::Paint(QPainter& painter) const {
    if ((Status() != 1 && Status() != 2) || !a_ || !b_) return;
    Line(painter, Pix(*a_), Pix(*b_), kYellow);
    if (Status() == 2 && p_) {
        Line(painter, Pix(*b_), Pix(*p_), kYellow);
        Mark(painter, Pix(*p_));
    }
}

// ---- Linear intersection

tavZasechka::tavZasechka() { SetStatus(0); }

QString tavZasechka::Prompt(quint8 stage) const {
    switch (stage) {
    case 0: return QStringLiteral("Выберите первую опорную точку");
    case 1: return QStringLiteral("Выберите вторую опорную точку");
    case 2: return QStringLiteral("Выберите направление засечки");
    case 3: return QStringLiteral("Укажите имя новой точки");
    default: return QString();
    }
}

bool tavZasechka::AskDistance(const QString& prompt, double& value) const {
    const std::optional<QString> answer = platform::ui().inputBox(prompt, platform::defaultTitle(), QString());
    if (!answer) return false;
    double d = 0;
    if (!Servis::TryStrToDbl(answer->trimmed(), d)) {
        platform::MsgBox(QStringLiteral("Значение расстояния не число"), platform::vbExclamation);
        return false;
    }
    if (!(d > 0) || !(d <= tavTochka::kMaxCoordinate)) {
        platform::MsgBox(QStringLiteral("Расстояние должно быть больше нуля"), platform::vbExclamation);
        return false;
    }
    value = d;
    return true;
}

void tavZasechka::AddTochka(const std::shared_ptr<tavTochka>& point) {
    switch (Status()) {
    case 0:
        a_ = point;
        if (AskDistance(QStringLiteral("Расстояние до первой опорной точки"), d1_)) SetStatus(1);
        break;
    case 1: {
        if (Zadachi::RasstDirr(*a_, *point, true) == 0) {
            platform::MsgBox(QStringLiteral("Вторая опорная точка совпадает с первой"), platform::vbExclamation);
            break;
        }
        if (!AskDistance(QStringLiteral("Расстояние до второй опорной точки"), d2_)) break;
        b_ = point;
        solved_ = MapTools::TwoSolutions(*a_, *b_, d1_, d2_, s1_, s2_);
        cand_.reset();
        SetStatus(2);
        if (!solved_) {
            platform::MsgBox(QStringLiteral("Точка не найдена"), platform::vbOKOnly, QStringLiteral("Некорректные значения расстояний"));
            a_.reset();
            b_.reset();
            SetStatus(0);
        }
        break;
    }
    case 2: {
        SetStatus(3);
        const double to1 = Zadachi::RasstXY(point->X, point->Y, s1_.X, s1_.Y);
        const double to2 = Zadachi::RasstXY(point->X, point->Y, s2_.X, s2_.Y);
        const XY chosen = to2 <= to1 ? s2_ : s1_;
        cand_ = PointAt(chosen.X, chosen.Y);
        Changed();
        frmNewPoint dialog;
        dialog.dblX = chosen.X;
        dialog.dblY = chosen.Y;
        dialog.Show();
        cand_.reset();
        a_.reset();
        b_.reset();
        solved_ = false;
        SetStatus(0);
        break;
    }
    default: break;
    }
    Changed();
    if (Status() == 0) controls::mainWindow().Draw(true, false);
}

void tavZasechka::SetTochkaCur(const std::shared_ptr<tavTochka>& point) {
    if (Status() != 2 || !solved_) return;
    const double to1 = Zadachi::RasstXY(point->X, point->Y, s1_.X, s1_.Y);
    const double to2 = Zadachi::RasstXY(point->X, point->Y, s2_.X, s2_.Y);
    const XY c = to2 > to1 ? s1_ : s2_;
    cand_ = PointAt(c.X, c.Y);
    Changed();
}

void tavZasechka::Paint(QPainter& painter) const {
    const double k = Servis::view().ViewScale;
    if (Status() == 0 || !a_ || !(k > 0)) return;
    Circle(painter, Pix(*a_), MapView::MmPixels(d1_ / k), kYellow);
    if (Status() < 2 || !b_) return;
    Circle(painter, Pix(*b_), MapView::MmPixels(d2_ / k), kYellow);
    if (cand_) Mark(painter, Pix(*cand_));
}
