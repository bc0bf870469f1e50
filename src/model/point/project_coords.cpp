#include "model/point/project_coords.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "common/error.h"

#include "common/project_state.h"
#include "model/records/ish_punkt.h"
#include "model/polygon/polygon.h"

namespace Servis {

void OkruglProjectCoord() {
    Project& p = project();
    for (const auto& contour : p.collPolygons)
        if (contour) contour->OkruglKoor();
    if (p.PolAll) p.PolAll->OkruglKoor();
    if (p.PolAc) p.PolAc->OkruglKoor();
    if (p.objIshPunkty) p.objIshPunkty->Okrugl();
}

namespace {

struct Moved {
    tavTochka* point;
    double x, y;
};

// Every point of the project once with its converted coordinates; raises 6 naming the first
// point whose result is not a finite number within tavTochka::kMaxCoordinate.
std::vector<Moved> Converted(qint16 Index) {
    Project& p = project();
    std::unordered_set<const tavTochka*> done;
    std::vector<Moved> moved;
    tavTochka scratch;  // each result is computed on it
    auto convert = [&](const std::shared_ptr<tavTochka>& point, const tavPolygon* contour) {
        if (!point || !done.insert(point.get()).second) return;
        scratch.X = point->X;
        scratch.Y = point->Y;
        scratch.ConvertCoord(Index);
        const Moved m{point.get(), scratch.X, scratch.Y};
        if (!(std::fabs(m.x) <= tavTochka::kMaxCoordinate) || !(std::fabs(m.y) <= tavTochka::kMaxCoordinate)) {
            QString name = point->Name();
            if (contour && !contour->Name.isEmpty()) name += QStringLiteral(" (контур ") + contour->Name + u')';
            try {
                tavTochka::CheckedCoordinate(std::fabs(m.x) <= tavTochka::kMaxCoordinate ? m.y : m.x, name);
            } catch (const AppError& e) {
                Raise(e.number(), QStringLiteral("Преобразование не выполнено: ") + e.description() +
                                      QStringLiteral(". Координаты точек не изменены."));
            }
        }
        moved.push_back(m);
    };
    auto convertContour = [&](const std::shared_ptr<tavPolygon>& contour) {
        if (!contour || !contour->objTochki) return;
        for (const auto& point : *contour->objTochki) convert(point, contour.get());
    };
    for (const auto& contour : p.collPolygons) convertContour(contour);
    convertContour(p.PolAll);
    convertContour(p.PolAc);
    if (p.objIshPunkty)
        for (const auto& record : p.objIshPunkty->collIshPunkty) convert(record->Tochka, nullptr);
    return moved;
}

}  // namespace

void CheckProjectConvert(qint16 Index) { Converted(Index); }

qsizetype ConvertProjectCoord(qint16 Index, const std::function<void()>& beforeChange) {
    // Nothing changes until every result passed.
    const std::vector<Moved> moved = Converted(Index);
    if (beforeChange) beforeChange();
    for (const Moved& m : moved) {
        m.point->X = m.x;
        m.point->Y = m.y;
    }
    return static_cast<qsizetype>(moved.size());
}

}  // namespace Servis
