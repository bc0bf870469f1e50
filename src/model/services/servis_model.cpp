// Program-wide helpers over the project's contours and the map view's corners.

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"

namespace Servis {

void IndexPolygonsByName() {
    PolygonList byName;
    for (const auto& p : project().collPolygons) byName.Add(p, p->Name);
    project().collPolygonsByName = std::move(byName);
}

std::shared_ptr<tavTochka> ScreenTopLeft() {
    auto p = std::make_shared<tavTochka>();
    p->X = ScreenWorldX(0, true);
    p->Y = ScreenWorldY(0, true);
    return p;
}

std::shared_ptr<tavTochka> ScreenBottomRight() {
    auto p = std::make_shared<tavTochka>();
    p->X = ScreenWorldX(view().ViewHeight, true);
    p->Y = ScreenWorldY(view().ViewWidth, true);
    return p;
}

}  // namespace Servis
