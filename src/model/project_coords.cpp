#include "model/project_coords.h"

#include <unordered_set>

#include "common/project_state.h"
#include "model/ish_punkt.h"
#include "model/polygon.h"

namespace Servis {

void OkruglProjectCoord() {
    Project& p = project();
    for (const auto& contour : p.collPolygons)
        if (contour) contour->OkruglKoor();
    if (p.PolAll) p.PolAll->OkruglKoor();
    if (p.PolAc) p.PolAc->OkruglKoor();
    if (p.objIshPunkty) p.objIshPunkty->Okrugl();
}

qsizetype ConvertProjectCoord(qint16 Index) {
    Project& p = project();
    std::unordered_set<const tavTochka*> done;
    auto convert = [&](const std::shared_ptr<tavTochka>& point) {
        if (point && done.insert(point.get()).second) point->ConvertCoord(Index);
    };
    auto convertContour = [&](const std::shared_ptr<tavPolygon>& contour) {
        if (!contour || !contour->objTochki) return;
        for (const auto& point : *contour->objTochki) convert(point);
    };
    for (const auto& contour : p.collPolygons) convertContour(contour);
    convertContour(p.PolAll);
    convertContour(p.PolAc);
    if (p.objIshPunkty)
        for (const auto& record : p.objIshPunkty->collIshPunkty) convert(record->Tochka);
    return static_cast<qsizetype>(done.size());
}

}  // namespace Servis
