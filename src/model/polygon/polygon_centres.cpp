// The centre points of a contour: the centre of its bounds, its centroid (the label point), its
// anchor point and a point just inside it; whether its points are renumbered from the north-east
// and the first source object of a survey project.

#include <cmath>

#include "common/lists.h"
#include "common/project_state.h"
#include "geometry/plane_geodesy.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

using namespace model_detail;

namespace {
std::shared_ptr<tavTochka> NewPoint(const Zadachi::XY& xy) {
    auto p = std::make_shared<tavTochka>();
    p->X = xy.X;
    p->Y = xy.Y;
    return p;
}
}  // namespace

std::shared_ptr<tavTochka> tavPolygon::CentrRect() const { return NewPoint({(maxX + minX) / 2, (maxY + minY) / 2}); }

std::shared_ptr<tavTochka> tavPolygon::CentrTygLight() {
    if (!objLabel) objLabel = std::make_shared<tavTochka>();
    objLabel->X = (maxX + minX) / 2;
    objLabel->Y = (maxY + minY) / 2;
    return objLabel;
}

std::shared_ptr<tavTochka> tavPolygon::Centroid(bool GetLabel, bool blnDocument) {
    if (!objLabel || !GetLabel) {
        if (!IsTav() || !(std::fabs(dblAreaTemp) > 0)) return CentrTygLight();
        const qsizetype n = tochkiXR.size() - 1;
        double Sx = 0, Sy = 0;
        for (qsizetype k = 0; k < n; ++k) {
            const double m = tochkiXR[k] * tochkiYR[k + 1] - tochkiXR[k + 1] * tochkiYR[k];
            Sx += m * (tochkiXR[k] + tochkiXR[k + 1]);
            Sy += m * (tochkiYR[k] + tochkiYR[k + 1]);
        }
        if (!objLabel) objLabel = std::make_shared<tavTochka>();
        objLabel->X = Sx / (6 * dblAreaTemp);
        objLabel->Y = Sy / (6 * dblAreaTemp);
        return objLabel;
    }
    if (!blnDocument) return objLabel;
    const QString key = QString::number(Servis::project().bytDrawingKind);
    if (!collLabelsPrint) collLabelsPrint = std::make_shared<TochkaList>();
    if (auto found = Servis::GetItemByKey(*collLabelsPrint, key)) return found;
    auto label = objLabel->Clone(nullptr, true);
    label->SetName(key);
    collLabelsPrint->Add(label, key);
    return label;
}

std::shared_ptr<tavTochka> tavPolygon::CentrTyg() {
    if (IsTav() && std::fabs(dblAreaTemp) > 0) return Centroid(false, false);
    if (!IsLine(true, true)) return objTochki->isEmpty() ? nullptr : objTochki->Item(1);
    bool open = false;
    const double half = Perimetr(open, true) / 2;
    double s = 0;
    for (qsizetype k = 1; k < objTochki->Count(); ++k) {
        const double side = Rasst(k, true);
        s += side;
        if (s >= half) {
            double d = Dirr(k, true);
            const auto& p = objTochki->Item(k);
            return NewPoint(Zadachi::PolarTochka({p->X, p->Y}, d, side - (s - half)));
        }
    }
    return nullptr;
}

std::shared_ptr<tavTochka> tavPolygon::UgolTyg() const {
    if (objTochki->isEmpty()) return nullptr;
    const auto& p = objTochki->Item(1);
    double d = IsLine(true, true) ? Dirr(1, true) : dirrVynos(1, false) + 180;
    return NewPoint(Zadachi::PolarTochka({p->X, p->Y}, d, 0.01));
}

bool tavPolygon::ToTochkiNE() const {
    if (!ToDoc) return false;
    if (IsTP()) return IsTav() && IsOKS(true, true, true, false);
    const auto parent = Parent();
    return TipPod < 70 && TipPod != 20 && (!parent || parent->TipPod != 20);
}

QString tavPolygon::IshPMfirst() const { return prev.split(QLatin1Char('\r')).value(0); }
