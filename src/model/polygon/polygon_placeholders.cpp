// Points a contour does not have of its own: the placeholder square or the bounds of other
// contours, one point contour per point; and whether the contour's box is on screen.

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"

void tavPolygon::SetVirtualCoordinats(bool FromLastPol, bool blnMinMax) {
    auto& polygons = Servis::project().collPolygons;
    if (FromLastPol && !polygons.isEmpty()) {
        objTochki = polygons.Item(polygons.Count())->objTochki;
        return;
    }
    const bool fromBounds = blnMinMax && !polygons.isEmpty();
    const double x[4] = {fromBounds ? maxX : 1000, fromBounds ? maxX : 1010, fromBounds ? minX : 1010,
                         fromBounds ? minX : 1000};
    const double y[4] = {fromBounds ? minY : 1000, fromBounds ? maxY : 1000, fromBounds ? maxY : 1010,
                         fromBounds ? minY : 1010};
    objTochki = std::make_shared<TochkaList>();
    for (int k = 0; k < 4; ++k) AddTochka(QString::number(k + 1), x[k], y[k]);
    NotIzmer = true;
}

void tavPolygon::UpdateVirtualCoordinats(const tavPolygon& PolTest) {
    if (maxX == 0 || maxX < PolTest.maxX) maxX = PolTest.maxX;
    if (minX == 0 || minX > PolTest.minX) minX = PolTest.minX;
    if (maxY == 0 || maxY < PolTest.maxY) maxY = PolTest.maxY;
    if (minY == 0 || minY > PolTest.minY) minY = PolTest.minY;
}

bool tavPolygon::IsVirtualCoordinates() const {
    if (objTochki->Count() != 4) return false;
    const auto& p1 = *objTochki->Item(1);
    const auto& p3 = *objTochki->Item(3);
    return p1.X == 1000 && p1.Y == 1000 && p3.X == 1010 && p3.Y == 1010;
}

bool tavPolygon::TochkiToPol() {
    if (objTochki->Count() < 2) return false;
    auto& polygons = Servis::project().collPolygons;
    for (const auto& point : *objTochki) {
        auto P = std::make_shared<tavPolygon>();
        P->SetTipPod(90);
        P->AddObjTochka(point);
        qint32 j = 1;
        P->GetFreeName(j, QString(), QString(), false, &polygons);
        polygons.Add(P, P->Name);
    }
    return true;
}

bool tavPolygon::isPolVisible(bool blnKalkMaxMin) {
    if (blnKalkMaxMin) KalkMaxMin(true);
    const auto& v = Servis::view();
    if (Servis::ScreenWorldX(minX, false) < 0) return false;
    if (Servis::ScreenWorldY(maxY, false) < 0) return false;
    if (Servis::ScreenWorldY(minY, false) > v.ViewWidth) return false;
    if (Servis::ScreenWorldX(maxX, false) > v.ViewHeight) return false;
    return true;
}
