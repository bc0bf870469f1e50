#pragma once
// The through numbering's number loop written plainly, every later contour compared for every
// numbered point: the reference of the indexed loop (tests) and its figure (benchmark).

#include "common/project_state.h"
#include "model/polygon/polygon.h"

namespace model_test {

inline void AutoNumPointsCollPlain(const PolygonList& contours, quint8 mode, bool shareAll) {
    const auto& items = contours.values();
    const qsizetype n = items.size();
    const bool tp = Servis::project().bytProjectType == 1;
    auto qualifies = [&](const tavPolygon& h) { return h.ToDoc && (!tp || shareAll || h.IsSub()); };
    qint32 counter = 0, existing = 0;
    for (qsizetype c = 0; c < n; ++c) {
        const tavPolygon& C = *items[c];
        if (!C.ToDoc) continue;
        for (const auto& t : *C.objTochki) {
            const bool N = t->IsNew;
            if (!((mode != 0 || N) && t->Name().isEmpty())) continue;
            const double X = t->X2(0), Y = t->Y2(0);
            const QString name = QString::number(mode == 2 && !N ? ++existing : ++counter);
            t->SetName(name);
            for (qsizetype h = c + 1; h < n; ++h) {
                const tavPolygon& H = *items[h];
                if (!qualifies(H) || !C.IsCrossPre(H)) continue;
                for (const auto& q : *H.objTochki)
                    if (q->IsNew == N && q->X2(0) == X && q->Y2(0) == Y) q->SetName(name);
            }
        }
    }
}

}  // namespace model_test
