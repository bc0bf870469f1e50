// The abris tool's steps on the map: the picks, their tests, the prompts and the ties.

#include <QPainter>
#include <cmath>

#include "cad/abris/abris.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"

namespace {

void Prompt(const QString& text) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
}

void Refuse(const QString& text, const QString& title) {
    platform::MsgBox(text, platform::vbCritical + platform::vbOKOnly, title);
}

const QString kNotParcel = QStringLiteral("Выберите точку границы участка");
const QString kNotParcelTitle = QStringLiteral("Выбранная точка не принадлежит участку");
const QString kRepeated = QStringLiteral("Выберите ориентирную точку отличную от ");
const QString kRepeatedTitle = QStringLiteral("Точка уже выбрана в качестве ориентирной");
const QString kFirstRef = QStringLiteral("Выберите первую ориентирную точку для точки ");
const QString kSecondRef = QStringLiteral("Выберите вторую ориентирную точку для точки ");
const QString kThirdRef = QStringLiteral("Выберите третью ориентирную точку для точки ");

}  // namespace

std::shared_ptr<tavPolygon> AbrisTAV::Contour(int n) const {
    const auto& all = Servis::project().collPolygons;
    const qint32 i = pol_[n - 1];
    if (i < 1 || i > all.Count()) return nullptr;
    return all.Item(i);
}

std::shared_ptr<tavTochka> AbrisTAV::Boundary(int n) const {
    const auto c = Contour(n);
    const qint32 i = tochka_[n - 1];
    if (!c || i < 1 || i > c->objTochki->Count()) return nullptr;
    return c->objTochki->Item(i);
}

std::shared_ptr<tavTochka> AbrisTAV::RefPoint(int n, int j) const {
    const Ref& r = refs_[n - 1][j - 1];
    if (!r.contour || r.index < 1 || r.index > r.contour->objTochki->Count()) return nullptr;
    return r.contour->objTochki->Item(r.index);
}

void AbrisTAV::AddTochka(qint32 lngPol, qint32 lngTochka) {
    if (step_ >= 8) return;
    const std::shared_ptr<tavPolygon> contour = Servis::project().collPolygons.Item(lngPol);
    const std::shared_ptr<tavTochka> point = contour->objTochki->Item(lngTochka);
    const quint8 old = step_;
    const int n = old < 4 ? 1 : 2;  // the boundary point the step belongs to
    Ref* refs = refs_[n - 1];
    const auto boundaryName = [&] {
        const auto b = Boundary(n);
        return b ? b->NameFull() : QString();
    };
    switch (old) {
    case 0:
    case 4:
        if (!contour->IsUch(false)) {
            Refuse(kNotParcel, kNotParcelTitle);
            return;
        }
        if (old == 4 && lngPol == pol_[0] && lngTochka == tochka_[0]) {
            Refuse(QStringLiteral("Выберите точку границы участка отличную от ") + point->NameFull(),
                   QStringLiteral("Выбранная точка совпадает с первой"));
            return;
        }
        pol_[n - 1] = lngPol;
        tochka_[n - 1] = lngTochka;
        Prompt(kFirstRef + point->NameFull());
        break;
    case 1:
    case 5:
        refs[0] = {contour, lngTochka};
        Prompt(kSecondRef + boundaryName());
        break;
    case 2:
    case 6:
        if (refs[0].Is(contour.get(), lngTochka)) {
            Refuse(kRepeated + point->NameFull(), kRepeatedTitle);
            return;
        }
        refs[1] = {contour, lngTochka};
        Prompt(kThirdRef + boundaryName());
        break;
    case 3:
    case 7:
        if (refs[0].Is(contour.get(), lngTochka) || refs[1].Is(contour.get(), lngTochka)) {
            Refuse(kRepeated + point->NameFull(), kRepeatedTitle);
            return;
        }
        refs[2] = {contour, lngTochka};
        if (old == 3) Prompt(QStringLiteral("Выберите вторую точку для абриса"));
        break;
    default: return;
    }
    step_ = old + 1;
    // The tie just chosen shows with the next paint of the map's overlays.
    if (Repaint) Repaint();
    if (step_ == 8) {
        Prompt(QStringLiteral("Формируется абрис. Ждите..."));
        CreateAbris();
    }
}

void AbrisTAV::DrawLine(QPainter& painter, int step) const {
    if (step <= 0 || step == 4 || step >= 8) return;
    const int n = step < 4 ? 1 : 2;
    const auto b = Boundary(n);
    const auto r = RefPoint(n, n == 1 ? step : step - 4);
    if (!b || !r) return;
    const auto& v = Servis::view();
    const auto pixel = [&v](const tavTochka& p) {
        return QPointF(Servis::ScreenWorldY(p.Y, false) * v.dblPixelsPerMMX,
                       Servis::ScreenWorldX(p.X, false) * v.dblPixelsPerMMY);
    };
    const QPointF a = pixel(*b), c = pixel(*r);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(c.x()) || !std::isfinite(c.y())) return;
    painter.drawLine(a, c);
}

void AbrisTAV::DrawLines(QPainter& painter) const {
    if (step_ < 2 || Servis::view().ViewScale == 0) return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    for (int s = 1; s < step_; ++s) DrawLine(painter, s);
    painter.restore();
}
