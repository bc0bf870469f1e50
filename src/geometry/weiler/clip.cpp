// Entry of the overlay: one Overlay per call, results handed over only when every pass succeeded.

#include "geometry/weiler/clip.h"

#include <exception>

#include "geometry/weiler/overlay.h"

namespace Weiler {

void ClipPolygons(std::uint8_t Operation, const Polygon& PolygonA, const Polygon& PolygonB,
                  std::vector<Polygon>& Result, std::int32_t& ErrorCount, double Dopusk,
                  std::vector<PolygonSources>* Sources, std::string* Failure) {
    std::vector<Polygon> pieces;
    std::vector<PolygonSources> sources;
    try {
        detail::Overlay overlay(Operation, Dopusk);
        pieces = overlay.Run(PolygonA, PolygonB, sources);
    } catch (const std::exception& e) {
        ++ErrorCount;
        if (Failure && Failure->empty()) *Failure = e.what();
        return;
    }
    Result.reserve(Result.size() + pieces.size());
    for (Polygon& p : pieces) Result.push_back(std::move(p));
    if (Sources)
        for (PolygonSources& s : sources) Sources->push_back(std::move(s));
}

}  // namespace Weiler
