// The view arithmetic of map_view.h.

#include "render/map_view.h"

#include <algorithm>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/step_values.h"
#include "model/polygon/polygon.h"

namespace MapView {

namespace {

const std::vector<double>& Steps() {
    static const std::vector<double> steps = Zadachi::GetStepValues();
    return steps;
}

// The share of the limiting side that an extent may fill is 96.5 %.
constexpr double kMargin = 0.035;

}  // namespace

int StepCount() { return static_cast<int>(Steps().size()); }

double Step(int index) { return Steps().at(static_cast<size_t>(std::clamp(index, 1, StepCount()) - 1)); }

bool HasContent() {
    const auto& p = Servis::project();
    return p.collPolygons.Count() > 0 || (p.PolAc && p.PolAc->objTochki->Count() > 0);
}

bool KalkMaxMinAll(bool blnReKalk, const Contours& C, bool showAll) {
    auto& v = Servis::view();
    const auto& ac = Servis::project().PolAc;
    const qsizetype N = C.Count();
    const double oldX0 = v.ViewWorldX0, oldY0 = v.ViewWorldY0;
    double X0, Y0, Xmax, Ymax;
    if (ac && ac->objTochki->Count() > 0) {
        ac->KalkMaxMin(true);
        X0 = ac->minX, Y0 = ac->minY, Xmax = ac->maxX, Ymax = ac->maxY;
    } else {
        if (N == 0) return false;
        const auto& first = C.Item(1);
        if (blnReKalk) first->KalkMaxMin(false);
        X0 = first->minX, Y0 = first->minY, Xmax = first->maxX, Ymax = first->maxY;
    }
    if (showAll) {
        for (const auto& c : C) {
            // A contour without points has no place: its zero bounds would pull the extent to the
            // origin of the coordinate system.
            if (!c || !c->ToVisible || c->objTochki->Count() == 0) continue;
            if (blnReKalk) c->KalkMaxMin(false);
            Xmax = std::max(Xmax, c->maxX);
            Ymax = std::max(Ymax, c->maxY);
            X0 = std::min(X0, c->minX);
            Y0 = std::min(Y0, c->minY);
        }
    }
    v.ViewWorldX0 = X0;
    v.ViewWorldY0 = Y0;
    v.ViewWorldXmax = Xmax;
    v.ViewWorldYmax = Ymax;
    // The screen offsets follow the corner, or the next redraw would show the picture shifted.
    if (v.ViewScale != 0) {
        v.ViewScreenY0 += (oldX0 - X0) / v.ViewScale;
        v.ViewScreenX0 += (Y0 - oldY0) / v.ViewScale;
    }
    return true;
}

bool Fit(const Contours& C, bool showAll) {
    if (!HasContent() || !KalkMaxMinAll(false, C, showAll)) return false;
    auto& v = Servis::view();
    const double dX = v.ViewWorldXmax - v.ViewWorldX0;  // up the screen
    const double dY = v.ViewWorldYmax - v.ViewWorldY0;  // across
    const double W = v.ViewWidth, H = v.ViewHeight;
    // The height limits when the extent is relatively taller; ties go to the width. A surface
    // without a size fits at the coarsest step.
    double e = dY, S = W;
    if (W > 0 && H > 0 && dX / H > dY / W) e = dX, S = H;
    if (e == 0) e = 0.001;
    int index = StepCount();
    if (S > 0) {
        const double q = e * 1000 / (S - S * kMargin);
        for (int i = 1; i < StepCount(); ++i)
            if (q < Step(i) * 1000) {
                index = i;
                break;
            }
    }
    Servis::project().intMashtab = static_cast<qint16>(index);
    v.ViewScale = Step(index);
    v.ViewScreenX0 = (W - dY / v.ViewScale) / 2;
    v.ViewScreenY0 = (H + dX / v.ViewScale) / 2;
    return true;
}

void Zoom(int step, double x, double y) {
    auto& v = Servis::view();
    auto& p = Servis::project();
    const double kOld = v.ViewScale;
    const int index = std::clamp(p.intMashtab - step, 1, StepCount());
    p.intMashtab = static_cast<qint16>(index);
    v.ViewScale = Step(index);
    v.ViewScreenX0 += (x - v.ViewScreenX0) * (v.ViewScale - kOld) / v.ViewScale;
    v.ViewScreenY0 += (y - v.ViewScreenY0) * (v.ViewScale - kOld) / v.ViewScale;
}

bool Centre(double X, double Y) {
    auto& v = Servis::view();
    if (v.ViewScale == 0) return false;
    v.ViewScreenY0 = v.ViewHeight / 2 - (v.ViewWorldX0 - X) / v.ViewScale;
    v.ViewScreenX0 = v.ViewWidth / 2 - (Y - v.ViewWorldY0) / v.ViewScale;
    return true;
}

std::shared_ptr<tavTochka> CentrePoint() {
    const auto& v = Servis::view();
    auto p = std::make_shared<tavTochka>();
    if (v.ViewScale == 0) return p;
    p->X = Servis::ScreenWorldX(v.ViewHeight / 2, true);
    p->Y = Servis::ScreenWorldY(v.ViewWidth / 2, true);
    return p;
}

QString ScaleText() { return QStringLiteral("M 1:") + Servis::NumText(Servis::view().ViewScale * 1000); }

QString PerimetrText(const tavPolygon* active) {
    double P = 0;
    if (active) {
        bool blnDlina = false;
        P = active->Perimetr(blnDlina, true);
    }
    return QStringLiteral("Периметр: ") + Servis::NumText(Servis::RoundBySetting(P, 3)) + QStringLiteral("м. ");
}

QString AreaText(tavPolygon* active) {
    return QStringLiteral("Площадь: ") +
           (active ? active->TAVstr(false, 3, QString()) : QStringLiteral("0кв.м. "));
}

QString SelectionCaption(const QList<std::shared_ptr<tavPolygon>>& selected) {
    const qsizetype n = selected.size();
    if (n <= 0) return QStringLiteral("\r\n");
    double A = 0, L = 0;
    for (const auto& c : selected) {
        if (!c) Servis::Raise(Err::ObjectNotSet);
        if (c->IsLine(true, true)) {
            bool blnDlina = false;
            L += c->Perimetr(blnDlina, true);
        } else {
            A += n > 1 ? c->TAVtoDoc(0) : c->TAVdbl();
        }
    }
    const double m2 = Servis::RoundBySetting(A, 3);
    const QString area = m2 > 10000 ? Servis::NumText(Servis::RoundBySetting(A / 10000, 4)) + QStringLiteral("га")
                                    : Servis::NumText(m2) + QStringLiteral("кв.м.");
    const QString length = L > 0 ? Servis::NumText(Servis::RoundBySetting(L, 3)) + QStringLiteral("м.") : QString();
    QString first, second;
    if (n > 1) {
        first = QStringLiteral("Общая площадь: ") + area;
        if (L > 0) second = QStringLiteral("Общая протяженность: ") + length;
    } else {
        first = QStringLiteral("Площадь: ") + area;
        if (L > 0) second = QStringLiteral("Длина: ") + length;
        else if (selected.first()->IsTav())
            first += QStringLiteral(" ±") + Servis::NumText(selected.first()->dopusk()) + QStringLiteral("кв.м.");
    }
    return first + QStringLiteral("\r\n") + second;
}

}  // namespace MapView
