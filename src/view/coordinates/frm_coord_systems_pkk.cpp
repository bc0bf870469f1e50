// The fitting of a zone's parameters against the public cadastral map: the project's own parcels
// with their local centroids, and the centres the map gives for the same numbers, determine the
// central meridian, the false northing and easting and, when the pairs do not agree within
// 0.01 m, an affine correction.

#include <QPushButton>
#include <cmath>
#include <vector>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "geometry/plane_geodesy.h"
#include "geometry/spherical_distance.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "online/rosreestr.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "view/coordinates/frm_coord_systems.h"

using platform::MsgBox;

namespace {

const QString kCaption = QStringLiteral("Автоподбор параметров по сведениям ПКК");
constexpr int kMaxContours = 50;    // more than this many in list A stops the survey
constexpr int kFewPairs = 10;       // fewer pairs from list A: list B is asked too
constexpr int kMaxPairs = 50;       // more than this many pairs stops the queries
constexpr double kBadPercent = 0.3;
constexpr double kResidual = 0.01;  // m

// A parcel whose centre the map may give: an outer area contour numbered as a parcel, without
// holes, with real coordinates and its centroid inside.
bool IsCandidate(tavPolygon& c) {
    if (!c.IsTav() || c.IsVnutr() || c.TipPod == 3) return false;
    QString number = c.OboznT(false, false, false);
    if (!Servis::TestKN(number, Servis::KNParcel)) return false;
    if (c.IsVnutrKonturs() || c.IsVirtualCoordinates()) return false;
    const auto centre = c.Centroid(false, false);
    return centre && c.IsPointInPolygonGeo(*centre);
}

}  // namespace

void frmCoordSystems::cmdLoadMSKautoPKK_Click() {
    try {
        // 1. The candidates: list A those of four points, list B all met, fewest points first.
        cmdLoadMSKautoPKK->setText(QStringLiteral("Подбор контуров..."));
        PolygonList listA, listB;
        for (const auto& c : Servis::project().collPolygons) {
            if (!IsCandidate(*c)) continue;
            const qsizetype n = c->objTochki->Count();
            if (n == 4) {
                listA.Add(c);
                if (listA.Count() > kMaxContours) break;
            }
            qsizetype before = 1;
            while (before <= listB.Count() && listB.Item(before)->objTochki->Count() <= n) ++before;
            if (before > listB.Count()) listB.Add(c);
            else listB.AddBefore(c, before);
        }
        // 2. The pairs: the map's centre and the local centroid of each number the map knows.
        cmdLoadMSKautoPKK->setText(QStringLiteral("Запрос сведений ПКК..."));
        tavPolygon fit, centroids;
        GetPKKpoints(listA, fit, centroids);
        if (fit.objTochki->Count() < kFewPairs) GetPKKpoints(listB, fit, centroids);
        // 3., 4.
        RemoveBadPoints(fit);
        cmdLoadMSKautoPKK->setText(QStringLiteral("Расчет..."));
        const qsizetype n = fit.objTochki->Count();
        if (n < 4) {
            MsgBox(QStringLiteral("Для расчета необходимо присутствие в проекте не менее 4 контуров с координатами, "
                                  "сведения о которых есть в ЕГРН"));
            cmdLoadMSKautoPKK->setText(kCaption);
            return;
        }
        // 5.-7. The central meridian whose projection keeps the local extent best, tried minute by
        // minute over four degrees west of the first pair's longitude and one east. The meridian
        // is taken as a number (west of 3° E it is negative).
        centroids.KalkMaxMin(false);
        const double e0 = centroids.LimMax();
        const int s = int(Servis::TruncateDigits(fit.objTochki->Item(1)->Y, 0)) - 3;
        double best = 1000000000;
        std::shared_ptr<tavWGSconvert> bestSet;
        std::shared_ptr<tavPolygon> bestCopy;
        for (int i = 0; i <= 240; ++i) {
            auto set = std::make_shared<tavWGSconvert>();
            set->lon0 = s + i / 60.0;
            tavCoordinatesConvert::SetWGSconvert(*set);
            auto copy = fit.Clone(false, false);
            copy->ConvertCoord(21);
            copy->KalkMaxMin(false);
            const double d = std::fabs(e0 - copy->LimMax());
            if (d < best) best = d, bestSet = set, bestCopy = copy;
        }
        if (!bestSet) throw AppError(5, QStringLiteral("Не удалось подобрать осевой меридиан"));
        // 8. The false northing and easting: the mean offsets of the pairs.
        tavCoordinatesConvert::SetWGSconvert(*bestSet);
        double fn = 0, fe = 0;
        for (qsizetype i = 1; i <= n; ++i) {
            fn += fit.objTochki->Item(i)->Xold() - bestCopy->objTochki->Item(i)->X;
            fe += fit.objTochki->Item(i)->Yold() - bestCopy->objTochki->Item(i)->Y;
        }
        bestSet->FN = fn / double(n);
        bestSet->FE = fe / double(n);
        tavCoordinatesConvert::SetWGSconvert(*bestSet);
        // 9.-11. The residuals; an affine correction only when a pair is off by more than 1 cm.
        auto projected = fit.Clone(false, false);
        projected->ConvertCoord(21);
        tavPolygon pairs;
        for (qsizetype i = 1; i <= n; ++i) {
            const auto& pair = fit.objTochki->Item(i);
            auto p = std::make_shared<tavTochka>();
            p->X = pair->Xold();
            p->Y = pair->Yold();
            p->SetXold(projected->objTochki->Item(i)->X);
            p->SetYold(projected->objTochki->Item(i)->Y);
            pairs.objTochki->Add(p);
        }
        double figure = 0;
        for (const auto& p : *pairs.objTochki) {
            const double r = Zadachi::RasstXY(p->X, p->Y, p->Xold(), p->Yold());
            if (r > kResidual) {
                Zadachi::CalcAffinByOldNew(pairs, figure, 9, *bestSet);
                break;
            }
            figure = std::max(figure, r);
        }
        // 12.
        if (MsgBox(QStringLiteral("Погрешность расчетов составила: ") + Servis::NumText(Servis::RoundBySetting(figure, 6)) +
                       QStringLiteral("м. Принять параметры?"),
                   platform::vbYesNo + platform::vbQuestion) == platform::vbYes) {
            LoadWGSconvertToFra(bestSet);
            SaveFraToWGSconvert(true);
        }
    } catch (const AppError& e) {
        MsgBox(e.description());
    }
    cmdLoadMSKautoPKK->setText(kCaption);
}

void frmCoordSystems::GetPKKpoints(const PolygonList& contours, tavPolygon& fit, tavPolygon& centroids) {
    tavRosreestr client;
    client.IsNoMsg = true;
    const qsizetype count = contours.Count();
    for (qsizetype i = 1; i <= count; ++i) {
        const auto& contour = contours.Item(i);
        std::shared_ptr<tavPolygon> found;
        QString status;
        qint32 kind = 0;
        if (client.GetInfoKN(contour->OboznT(false, false, false), found, false, status, false, false, kind) && found &&
            found->CenterOnPKK && found->Label1()) {
            auto pair = found->Label1()->Clone();
            pair->ConvertCoord(32);
            const auto centre = contour->Centroid(false, false);
            pair->SetXold(centre->X);
            pair->SetYold(centre->Y);
            pair->SetNameFromClone(contour->Name);
            const QString key = Servis::NumText(centre->X2(0)) + u'_' + Servis::NumText(centre->Y2(0));
            if (Servis::AddObjectIfNew(*fit.objTochki, key, pair)) centroids.objTochki->Add(centre);
            if (fit.objTochki->Count() > kMaxPairs) break;
        }
        cmdLoadMSKautoPKK->setText(QStringLiteral("Запрос сведений ПКК. Выполнено: ") +
                                   QString::number(std::nearbyint(double(i) / double(count) * 100)) + u'%');
    }
}

void frmCoordSystems::RemoveBadPoints(tavPolygon& fit) {
    for (;;) {
        TochkaList& pairs = *fit.objTochki;
        const qsizetype n = pairs.Count();
        std::vector<int> bad(size_t(n) + 1, 0);
        for (qsizetype i = 1; i <= n; ++i)
            for (qsizetype j = 1; j <= n; ++j) {
                if (i == j) continue;
                const auto& a = pairs.Item(i);
                const auto& b = pairs.Item(j);
                const double dl = Zadachi::RasstXY(a->Xold(), a->Yold(), b->Xold(), b->Yold());
                const double dg = std::fabs(Zadachi::RasstWGS(a->X, a->Y, b->X, b->Y));
                if (dl == 0 || 100 * std::fabs(1 - dg / dl) > kBadPercent) ++bad[size_t(i)];
            }
        for (qsizetype i = n; i >= 1; --i)
            if (bad[size_t(i)] >= double(n) / 2 - 1) pairs.Remove(i);
        if (pairs.Count() == n) return;
    }
}
