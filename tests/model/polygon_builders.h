#pragma once
// Contours built from coordinate lists for the measure and tolerance tests.

#include <QList>
#include <memory>
#include <utility>

#include "model/polygon/polygon.h"

namespace model_test {

// A contour of the kind given with points named 1..n at (X, Y); caches built with the area.
inline std::shared_ptr<tavPolygon> MakeContour(const QList<std::pair<double, double>>& xy, qint32 kind = 5,
                                               const QString& name = QString()) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    if (!name.isEmpty()) p->Name = name;
    int i = 0;
    for (const auto& [x, y] : xy) p->AddTochka(QString::number(++i), x, y);
    p->KalkMaxMin(true);
    return p;
}

// An axis-parallel rectangle, corners listed clockwise on the map from (x0, y0).
inline QList<std::pair<double, double>> Rect(double x0, double y0, double dx, double dy) {
    return {{x0, y0}, {x0 + dx, y0}, {x0 + dx, y0 + dy}, {x0, y0 + dy}};
}

inline void AddInner(tavPolygon& outer, const std::shared_ptr<tavPolygon>& inner) {
    if (!outer.VnutrKonturs) outer.VnutrKonturs = std::make_shared<PolygonList>();
    outer.VnutrKonturs->Add(inner, inner->Name);
    inner->SetParentObject(outer.shared_from_this());
}

}  // namespace model_test
