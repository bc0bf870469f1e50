#pragma once
// Contours of the spatial tests: points given as (X north, Y east), named "1", "2", ... in order,
// caches built.

#include <initializer_list>
#include <memory>
#include <utility>

#include "model/polygon/polygon.h"

namespace spatial_test {

using Pts = std::initializer_list<std::pair<double, double>>;

inline std::shared_ptr<tavPolygon> Make(const QString& name, const std::vector<std::pair<double, double>>& pts,
                                        qint32 kind = 5) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->TipPod = kind;
    int i = 0;
    for (const auto& [x, y] : pts) p->AddTochka(QString::number(++i), x, y);
    p->KalkMaxMin(true);
    return p;
}

inline std::shared_ptr<tavPolygon> Make(const QString& name, Pts pts, qint32 kind = 5) {
    return Make(name, std::vector<std::pair<double, double>>(pts), kind);
}

// Adds hole as an inner contour (kind 30) of outer.
inline void AddHole(tavPolygon& outer, const std::shared_ptr<tavPolygon>& hole, bool toDoc = true) {
    hole->TipPod = 30;
    hole->ToDoc = toDoc;
    hole->KalkMaxMin(true);
    if (!outer.VnutrKonturs) outer.VnutrKonturs = std::make_shared<PolygonList>();
    outer.VnutrKonturs->Add(hole, hole->Name);
    hole->SetParentObject(outer.shared_from_this());
}

inline tavTochka Pt(double x, double y) {
    tavTochka t;
    t.X = x;
    t.Y = y;
    return t;
}

}  // namespace spatial_test
