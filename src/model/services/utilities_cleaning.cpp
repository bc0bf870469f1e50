// The removals of the contour utilities (duplicates, small neighbouring contours, contours
// outside the object of works) and the forming of parts for redistribution.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/spatial/clip_contours.h"
#include "model/spatial/contour_union.h"
#include "model/point/point_numbering.h"
#include "model/services/utilities.h"
#include "model/services/utilities_detail.h"
#include "platform/ui.h"

namespace Utilits {

using detail::kCrLf;
using detail::Percent;

namespace {

// A contour is outside the object of works when its extent widened by this many metres misses the box.
constexpr double kMargin = 10;

bool Ask(const QString& question) {
    return platform::MsgBox(question, platform::vbQuestion | platform::vbYesNo) == platform::vbYes;
}

// Removes the project's contour at index, recording the undo step before the first removal.
void RemovePolygon(qsizetype index, qint32& counter, quint8 undoCode) {
    if (counter == 0) Servis::AddUndo(5, undoCode);
    Servis::project().collPolygons.Remove(index);
    ++counter;
}

// Removes the project's contours that answer the test, from the last up, with the progress bar;
// the progress bar is hidden again whatever way the loop ends.
template <typename Test>
void RemoveWhere(const Test& test, quint8 undoCode, qint32& counter) {
    struct Progress {
        Progress() { Servis::ProgressStart(); }
        ~Progress() { Servis::ProgressEnd(); }
    } progress;
    auto& polygons = Servis::project().collPolygons;
    const qsizetype n = polygons.Count();
    for (qsizetype i = n; i >= 1; --i) {
        const auto& X = polygons.Item(i);
        if (X && test(*X)) RemovePolygon(i, counter, undoCode);
        Servis::ProgressValue(Percent(n - i, n));
    }
}

// The report of a removal from the project: the count and the rebuilt list, or the not-found text.
void ReportRemoved(qint32 counter, const QString& notFound, UtilitsSink& sink) {
    if (counter > 0) {
        Servis::project().boolSaveZapros = true;
        sink.SetStatus(QStringLiteral("Удалено контуров: ") + QString::number(counter));
        sink.ContoursChanged();
    } else {
        sink.SetStatus(notFound);
    }
}

// Adds the contour to coll unless its self-check finds something; then its findings go to remarks.
void AddWithoutCrossItself(PolygonList& coll, const std::shared_ptr<tavPolygon>& contour, QString& remarks) {
    QString found;
    contour->TestCrossItself(found);
    if (found.isEmpty())
        coll.Add(contour);
    else
        remarks += found;
}

// The groups of contours linked by shared sides, each united into one contour with the holes of
// its contours: the union of adjacent contours taken again on what it leaves until nothing is left.
std::vector<std::shared_ptr<tavPolygon>> UniteGroups(PolygonList rest, qint32& errors) {
    std::vector<std::shared_ptr<tavPolygon>> groups;
    bool united = false;
    while (!rest.isEmpty())
        if (auto group = Servis::UnionPolygons(rest, errors, true, united)) groups.push_back(std::move(group));
    return groups;
}

// Whether the extents of two pieces' outer rings lie farther apart than the tolerance.
bool Apart(const Weiler::Polygon& a, const Weiler::Polygon& b, double tolerance) {
    auto box = [](const Weiler::Ring& ring) {
        std::array<double, 4> m{INFINITY, -INFINITY, INFINITY, -INFINITY};
        for (const auto& p : ring) {
            m[0] = std::min(m[0], p.X), m[1] = std::max(m[1], p.X);
            m[2] = std::min(m[2], p.Y), m[3] = std::max(m[3], p.Y);
        }
        return m;
    };
    const auto ba = box(a.outer), bb = box(b.outer);
    return ba[1] + tolerance < bb[0] || bb[1] + tolerance < ba[0] || ba[3] + tolerance < bb[2] ||
           bb[3] + tolerance < ba[2];
}

// The land of the formed groups outside every ceasing group, then the land of the ceasing groups
// outside every formed group, added to results. Each group is cut by the other side's groups one
// after another, its holes kept between the cuts; a piece whose extent lies apart from a cutter's
// is left as it is. The formed group is always the overlay's first operand, so that one group on
// each side gives exactly the two sides of their difference. A group equal to one of the other
// side has nothing outside it, nor has that one.
void AddOutsidePieces(const std::vector<std::shared_ptr<tavPolygon>>& formed,
                      const std::vector<std::shared_ptr<tavPolygon>>& ceasing, PolygonList& results, qint32& errors,
                      double tolerance) {
    std::vector<Weiler::ClipPiece> sides[2];
    std::vector<bool> equal(ceasing.size(), false);
    for (const auto& F : formed) {
        qsizetype twin = -1;
        for (std::size_t j = 0; j < ceasing.size() && twin < 0; ++j)
            if (!equal[j] && F->IsEqual(*ceasing[j])) twin = static_cast<qsizetype>(j);
        if (twin >= 0)
            equal[static_cast<std::size_t>(twin)] = true;
        else
            sides[0].push_back(Weiler::MakeClipPiece(*F));
    }
    for (std::size_t j = 0; j < ceasing.size(); ++j)
        if (!equal[j]) sides[1].push_back(Weiler::MakeClipPiece(*ceasing[j]));
    for (int side = 0; side < 2; ++side) {
        for (const Weiler::ClipPiece& group : sides[side]) {
            std::vector<Weiler::ClipPiece> pieces{group};
            for (const Weiler::ClipPiece& cutter : sides[1 - side]) {
                std::vector<Weiler::ClipPiece> rest;
                for (Weiler::ClipPiece& piece : pieces) {
                    if (Apart(piece.plain, cutter.plain, tolerance))
                        rest.push_back(std::move(piece));
                    else if (side == 0)
                        Weiler::ClipPieces(Weiler::OpAOutsideB, piece, cutter, rest, errors, tolerance);
                    else
                        Weiler::ClipPieces(Weiler::OpBOutsideA, cutter, piece, rest, errors, tolerance);
                }
                pieces = std::move(rest);
            }
            Weiler::AddPieceContours(pieces, results);
        }
    }
}

}  // namespace

qint32 DeleteDouble(bool silent, PolygonList* coll, bool showStatus, UtilitsSink& sink) {
    if (!silent && !Ask(QStringLiteral("Удалить дубликаты контуров с одинаковой геометрией и типом контуров?")))
        return 0;
    const bool ofProject = coll == nullptr;
    PolygonList& items = ofProject ? Servis::project().collPolygons : *coll;
    qint32 removed = 0;
    if (showStatus) Servis::ProgressStart();
    try {
        qsizetype m = items.Count();
        for (qsizetype a = 1; a < m; ++a) {
            const auto A = items.Item(a);
            for (qsizetype b = m; b > a; --b) {
                const auto& B = items.Item(b);
                if (!A || !B || A->TipPod != B->TipPod || A->ChVnutrDel != B->ChVnutrDel || !A->IsEqual(*B)) continue;
                if (ofProject && removed == 0) Servis::AddUndo(5, 43);
                items.Remove(b);
                ++removed;
                --m;
            }
            if (showStatus) Servis::ProgressValue(Percent(a, m));
        }
        if (showStatus) {
            if (ofProject)
                ReportRemoved(removed, QStringLiteral("Не найдены дубликаты контуров"), sink);
            else
                sink.SetStatus(removed > 0 ? QStringLiteral("Удалено контуров: ") + QString::number(removed)
                                           : QStringLiteral("Не найдены дубликаты контуров"));
        } else if (ofProject && removed > 0) {
            Servis::project().boolSaveZapros = true;
            sink.ContoursChanged();
        }
    } catch (const std::exception& e) {
        detail::ShowError(e);
        if (ofProject && removed > 0) sink.ContoursChanged();
    }
    if (showStatus) Servis::ProgressEnd();
    return removed;
}

void DeleteLittle(bool silent, const UtilitsOptions& options, UtilitsSink& sink) {
    const double limit = options.dblLittle;
    qint32 counter = 0;
    try {
        if (limit > 0) {
            if (!silent && !Ask(QStringLiteral("Удалить контуры с площадью менее ") + Servis::NumText(limit) +
                                QStringLiteral("кв.м.?")))
                return;
            RemoveWhere([limit](const tavPolygon& X) { return X.IsSmegn() && X.TAVrealAbsTemp() < limit; }, 36,
                        counter);
        }
        ReportRemoved(counter, QStringLiteral("Не найдены контуры с площадью меньше заданной"), sink);
    } catch (const std::exception& e) {
        detail::ShowError(e);
        if (counter > 0) sink.ContoursChanged();
    }
}

void DeleteFar(bool silent, UtilitsSink& sink) {
    qint32 counter = 0;
    try {
        if (CollectWorksBoxHook()) CollectWorksBoxHook()();
        const WorksBox box = worksBox();
        if (box.IsEmpty()) {
            sink.SetStatus(QStringLiteral("Не определены контуры объекта работ"));
            return;
        }
        if (!silent && !Ask(QStringLiteral("Удалить контуры, расположенные за пределами объекта работ?"))) return;
        RemoveWhere(
            [&box](const tavPolygon& X) {
                return !X.IsMainObject(true) && (X.maxX + kMargin < box.MinX || X.minX - kMargin > box.MaxX ||
                                                 X.maxY + kMargin < box.MinY || X.minY - kMargin > box.MaxY);
            },
            45, counter);
        ReportRemoved(counter, QStringLiteral("Не найдены контуры, расположенные за пределами объекта"), sink);
    } catch (const std::exception& e) {
        detail::ShowError(e);
        if (counter > 0) sink.ContoursChanged();
    }
}

void ChastiProtocol(UtilitsSink& sink) {
    auto& pr = Servis::project();
    if (pr.collPolygonsUch.isEmpty()) {
        sink.SetStatus(QStringLiteral("Контуры отсутствуют"));
        return;
    }
    detail::RunFrame frame(sink, false);
    try {
        PolygonList formed, ceasing;
        QString remarks;
        qint32 errors = 0;
        const PolygonList parcels = pr.collPolygonsUch;
        for (const auto& P : parcels) {
            if (!P || !P->IsUch(false) || !P->ToDoc) continue;
            if (P->IsObr())
                AddWithoutCrossItself(formed, P, remarks);
            else if (P->IsUtr(false))
                AddWithoutCrossItself(ceasing, P, remarks);
        }
        if (formed.isEmpty() || ceasing.isEmpty()) {
            sink.SetStatus(remarks.isEmpty()
                               ? QStringLiteral("Контуры образуемых и/или прекращающих существование участков отсутствуют")
                               : QStringLiteral(
                                     "Контуры образуемых и/или прекращающих существование участков имеют самопересечения"));
        } else {
            constexpr double kTolerance = 0.001;
            PolygonList results;
            const qsizetype nc = ceasing.Count();
            for (qsizetype i = 1; i <= nc; ++i) {
                const auto& C = ceasing.Item(i);
                for (const auto& F : formed) {
                    sink.SetStatus(QStringLiteral("Поиск пересечений контура ") + F->Name +
                                   QStringLiteral(" с контуром: ") + C->Name);
                    Weiler::Clip(0, *F, *C, results, errors, kTolerance);
                }
                Servis::ProgressValue(Percent(i, nc));
            }
            const auto UF = UniteGroups(formed, errors);
            const auto UC = UniteGroups(ceasing, errors);
            AddOutsidePieces(UF, UC, results, errors, kTolerance);
            DeleteDouble(true, &results, false, sink);
            Servis::AutoNumPointsColl(results, 0, false, true, true);
            if (!results.isEmpty()) Servis::AddUndo(5, 44);
            qint32 j = 1;
            for (const auto& R : results) {
                R->GetFreeName(j, QString(), QString(), false, nullptr);
                pr.collPolygons.Add(R, R->Name);
            }
            if (!remarks.isEmpty())
                sink.ShowZamech(
                    QStringLiteral(
                        "В поиске не были использованы следующие контуры из-за наличия в них самопересечений:") +
                    kCrLf + remarks);
            sink.SetStatus(QStringLiteral("Сформировано контуров: ") + QString::number(results.Count()) +
                           QStringLiteral(". Ошибок: ") + QString::number(errors));
        }
    } catch (const std::exception& e) {
        detail::ShowError(e);
    }
    sink.ContoursChanged();
    pr.boolSaveZapros = true;
}

}  // namespace Utilits
