// The geometry searches of the contour utilities: self-intersections, crossings and overlaps,
// close points.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/spatial/box_tree.h"
#include "model/services/utilities.h"
#include "model/services/utilities_detail.h"

namespace Utilits {

using detail::kCrLf;
using detail::Percent;
using detail::RunFrame;

namespace {

QString Result(bool stopped) {
    return QStringLiteral("Поиск ") + (stopped ? QStringLiteral("прерван") : QStringLiteral("закончен"));
}

// The contours of the project as they stand when a search starts.
std::vector<std::shared_ptr<tavPolygon>> Snapshot() {
    const auto& polygons = Servis::project().collPolygons;
    return {polygons.begin(), polygons.end()};
}

}  // namespace

bool IsTestPolygon(const tavPolygon& c, bool withNeighbours) {
    if (!c.ToDoc) return false;
    if (c.IsLine(true, true)) return false;
    if (c.IsTochki(true, true) && !c.IsConstruction(false, nullptr)) return false;
    if (c.TipPod == 20 && !withNeighbours) return false;
    if (c.TipPod == 63 || c.TipPod == 15 || c.TipPod == 3) return false;
    if (c.IsFirstIzmen(false) && !Servis::IsKP()) return false;
    if (c.TipPod == 30) {
        const auto parent = c.Parent();
        if (parent && parent->TipPod == 20) return false;
    }
    return true;
}

bool IsDistancePolygon(const tavPolygon& c) {
    if (!c.ToDoc) return false;
    if (Servis::project().bytProjectType == 1) return c.IsOKS(true, true, true, false);
    return c.IsUch(false) || c.IsVnutr() || c.IsChast(false, false, false, true);
}

void SearchCrossItself(UtilitsSink& sink) {
    try {
        const auto polygons = Snapshot();
        const auto n = static_cast<qsizetype>(polygons.size());
        RunFrame frame(sink, true);
        QString remarks;
        for (qsizetype i = 1; i <= n; ++i) {
            if (Servis::DoEventsStop()) break;
            const auto& c = polygons[static_cast<std::size_t>(i - 1)];
            if (c && IsTestPolygon(*c, false)) {
                sink.SetStatus(QStringLiteral("Поиск самопересечений контура: ") + c->Name + QStringLiteral("..."));
                c->TestCrossItself(remarks);
            }
            Servis::ProgressValue(Percent(i, n));
        }
        sink.SetStatus(Result(frame.Stopped()) + (remarks.isEmpty() ? QStringLiteral(". Самопересечения не найдены")
                                                                    : QString()));
        frame.Finish();
        if (!remarks.isEmpty()) sink.ShowZamech(remarks);
    } catch (const std::exception& e) {
        detail::ShowError(e);
    }
}

void TestNaklad(const tavPolygon& X, const tavPolygon& Y, const tavTochka& p, QString& remarks) {
    if (X.IsVnutr() && Y.IsVnutr()) {
        const auto px = X.Parent(), py = Y.Parent();
        if (!px || !py || px->Name != py->Name) return;
    } else if (Y.VnutrKonturs) {
        // X lies in a hole of Y.
        for (const auto& hole : *Y.VnutrKonturs)
            if (hole && hole->IsPointInPolygon(p.X, p.Y, true, false)) return;
    }
    remarks += QStringLiteral("Контур '") + X.Name + QStringLiteral("' накладывается на контур '") + Y.Name +
               QLatin1Char('\'') + kCrLf;
}

namespace {

// The overlap test of a pair without crossings: parcels over parcels, inner contours over inner
// contours.
void TestOverlap(const tavPolygon& A, const tavPolygon& B, QString& remarks) {
    if (!((A.IsVnutr() && B.IsVnutr()) || (A.IsUch(false) && B.IsUch(false)))) return;
    if (const auto p = A.UgolTyg(); p && B.IsPointInPolygon(p->X, p->Y, true, false)) {
        TestNaklad(A, B, *p, remarks);
        return;
    }
    if (const auto q = B.UgolTyg(); q && A.IsPointInPolygon(q->X, q->Y, true, false)) TestNaklad(B, A, *q, remarks);
}

}  // namespace

void SearchCross(const UtilitsOptions& options, UtilitsSink& sink) {
    try {
        const auto polygons = Snapshot();
        const auto n = static_cast<qsizetype>(polygons.size());
        const bool overlap = options.blnNaklad;
        // The scope and the cached bounds of every contour, taken once: the pairs are quadratic.
        struct Facts {
            bool test = false;        // IsTestPolygon without neighbours
            bool testWith = false;    // IsTestPolygon with neighbours
            bool neighbour = false;   // IsSmegn
            double minX = 0, maxX = 0, minY = 0, maxY = 0;
        };
        std::vector<Facts> facts(static_cast<std::size_t>(n));
        for (qsizetype k = 0; k < n; ++k) {
            const auto& c = polygons[static_cast<std::size_t>(k)];
            if (!c) continue;
            Facts& f = facts[static_cast<std::size_t>(k)];
            f.test = IsTestPolygon(*c, false);
            f.testWith = f.test || IsTestPolygon(*c, true);
            f.neighbour = c->IsSmegn();
            f.minX = c->minX;
            f.maxX = c->maxX;
            f.minY = c->minY;
            f.maxY = c->maxY;
        }
        // The boxes of the contours a pair may take as its second, in an R-tree: each contour
        // meets the few boxes near its own instead of every other box.
        std::vector<model_detail::BoxTree::Box> boxes(static_cast<std::size_t>(n));
        for (std::size_t k = 0; k < facts.size(); ++k) {
            const Facts& f = facts[k];
            boxes[k] = f.testWith ? model_detail::BoxTree::Box{f.minX, f.minY, f.maxX, f.maxY}
                                  : model_detail::BoxTree::Box{NAN, NAN, NAN, NAN};
        }
        const model_detail::BoxTree tree(boxes);
        std::vector<int> near;
        RunFrame frame(sink, true);
        QString remarks;
        for (qsizetype i = 1; i <= n; ++i) {
            if (Servis::DoEventsStop()) break;
            const Facts& a = facts[static_cast<std::size_t>(i - 1)];
            if (a.test) {
                const auto& A = polygons[static_cast<std::size_t>(i - 1)];
                tree.Query({a.minX, a.minY, a.maxX, a.maxY}, near);
                // The pairs in the order of a walk from the last contour to the first.
                std::sort(near.begin(), near.end(), std::greater<>());
                for (const int place : near) {
                    const qsizetype j = place + 1;
                    const Facts& b = facts[static_cast<std::size_t>(place)];
                    if (b.test && j <= i) continue;
                    if (a.neighbour && b.neighbour) continue;
                    if (!b.testWith) continue;
                    if (!(a.minX < b.maxX && a.maxX > b.minX && a.minY < b.maxY && a.maxY > b.minY)) continue;
                    const auto& B = polygons[static_cast<std::size_t>(j - 1)];
                    sink.SetStatus(QStringLiteral("Поиск пересечений контура '") + A->Name +
                                   QStringLiteral("' и контура '") + B->Name + QLatin1Char('\''));
                    const bool crossing = A->IsCross(*B, true, remarks);
                    if (!crossing && overlap) TestOverlap(*A, *B, remarks);
                }
            }
            Servis::ProgressValue(Percent(i, n));
        }
        sink.SetStatus(Result(frame.Stopped()) +
                       (remarks.isEmpty() ? QStringLiteral(". Пересечения не найдены") : QString()));
        frame.Finish();
        if (!remarks.isEmpty()) sink.ShowZamech(remarks);
    } catch (const std::exception& e) {
        detail::ShowError(e);
    }
}

void SearchDistance(const UtilitsOptions& options, UtilitsSink& sink) {
    try {
        // A whole number of centimetres, halves to even.
        const double limit = std::nearbyint(options.dblDistance);
        if (!(limit >= 1)) {
            sink.SetStatus(QStringLiteral("Поиск точек с расстоянием в 0 см. не производится"));
            return;
        }
        const bool remove = options.blnDistanceDelete;
        const auto polygons = Snapshot();
        const auto n = static_cast<qsizetype>(polygons.size());
        RunFrame frame(sink, true);
        QString remarks;
        qint32 found = 0;
        bool undone = false;
        for (qsizetype i = 1; i <= n; ++i) {
            if (Servis::DoEventsStop()) break;
            const auto& c = polygons[static_cast<std::size_t>(i - 1)];
            if (c && IsDistancePolygon(*c)) {
                const qsizetype m = c->objTochki->Count();
                const qsizetype last = c->IsLine(true, true) ? 2 : 1;
                bool changed = false;
                for (qsizetype k = m; k >= last; --k) {
                    if (c->objTochki->Count() < 2) break;
                    const double d = Servis::RoundBySetting(c->Rasst(k, false) * 100, 1);
                    if (d > limit) continue;
                    const auto& point = c->objTochki->Item(k);
                    const auto& before = c->objTochki->Item(c->TochkaPrevI(k));
                    remarks += c->Name + QStringLiteral(". Расстояние ") + point->NameFull() + QStringLiteral(" - ") +
                               before->NameFull() + QStringLiteral(" = ") + Servis::NumText(d) +
                               QStringLiteral(" см.") + kCrLf;
                    ++found;
                    if (!remove) continue;
                    if (!undone) {
                        Servis::AddUndo(5, 47);
                        undone = true;
                    }
                    c->objTochki->Remove(k);
                    changed = true;
                }
                if (changed) c->KalkMaxMin(true);
            }
            Servis::ProgressValue(Percent(i, n));
        }
        sink.SetStatus(Result(frame.Stopped()) +
                       (found > 0 ? QString()
                                  : QStringLiteral(". Точки, расположенные ближе чем ") + Servis::NumText(limit) +
                                        QStringLiteral(" см. друг от друга, не найдены")));
        frame.Finish();
        if (undone) Servis::project().boolSaveZapros = true;
        if (!remarks.isEmpty()) sink.ShowZamech(remarks);
    } catch (const std::exception& e) {
        detail::ShowError(e);
    }
}

}  // namespace Utilits
