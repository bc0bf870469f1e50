// The entity loop of the import from a drawing.

#include "cad/cad_import.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "cad/dxf/dxf_document.h"
#include "cad/dxf/dxf_entities.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/held_bytes.h"
#include "model/services/contour_naming.h"
#include "model/point/point.h"
#include "model/point/point_numbering.h"
#include "model/polygon/polygons_sort.h"
#include "platform/error.h"
#include "platform/memory_room.h"
#include "project/undo.h"

namespace cad {

namespace {

// How many skipped entities the status names one by one.
constexpr int kNamedSkips = 3;

// The undo step of an import into the project: its contours.
constexpr quint8 kUndoScope = 5;
// How often the loop looks again at what the process can still take: every so many entities,
// some megabytes of contours.
constexpr qsizetype kMemoryLookEvery = 512;

std::shared_ptr<tavPolygon> NewContour(qint32 kind) {
    auto k = std::make_shared<tavPolygon>();
    k->SetTipPod(kind);
    return k;
}

// Why the entity cannot be taken, or empty: every coordinate a finite number within the range.
QString Refusal(const dxf::Entity& e, qint64& line) {
    line = e.line;
    if (e.bad) {
        line = e.badLine;
        return QStringLiteral("координата не число");
    }
    if (e.missing) return QStringLiteral("нет координаты X или Y");
    try {
        for (const dxf::Vertex& v : e.vertices) {
            tavTochka::CheckedCoordinate(v.x, QString());
            tavTochka::CheckedCoordinate(v.y, QString());
        }
        if (e.kind == dxf::Entity::Kind::Circle) tavTochka::CheckedCoordinate(e.radius, QString());
    } catch (const AppError&) {
        return QStringLiteral("координата вне допустимого диапазона");
    }
    return {};
}

}  // namespace

void CadImport::AddImported(const std::shared_ptr<tavPolygon>& K, qint32 Counter) {
    if (options.Okrugl) K->OkruglKoor();
    if (options.TochkiN_E) K->TochkiPoChasovoy(false, true, 0);
    K->KalkMaxMin(true);
    if (options.Index != 0) {
        if (polygonsImport) polygonsImport->Add(K);
        return;
    }
    Servis::PrepareNewPolygon(*K, QString(), Counter);
    Servis::project().collPolygons.Add(K, K->Name);
    if (Added) Added(K);
}

qint64 CadImport::SortBytes(qsizetype entities) const {
    return options.Index == 0 ? (qint64(Servis::project().collPolygons.Count()) + qint64(entities)) * Servis::kContourOrderBytes
                              : 0;
}

// The undo step the import records before its first contour: a copy of every contour of the
// project. A contour is copied through its record's text, which is held beside the copy while
// that is read back.
qint64 CadImport::UndoBytes(qsizetype entities) const {
    return options.Index != 0 || entities == 0 ? 0 : Undo::SnapshotBytesOf(kUndoScope);
}

qint64 CadImport::Need(const dxf::EntityWalk& entities) const {
    return qint64(entities.Count()) * Servis::kContourHeldBytes + qint64(entities.Points()) * Servis::kPointHeldBytes +
           SortBytes(entities.Count()) +
           UndoBytes(entities.Count());
}

qint64 CadImport::Need(const dxf::Document& doc) const { return Need(dxf::EntityWalk(doc)); }

qint64 CadImport::Room() const { return maxBytes >= 0 ? maxBytes : platform::MemoryRoom(); }

ImportOutcome CadImport::Run(const dxf::Document& doc, const QString& N) {
    ImportOutcome out;
    auto& pr = Servis::project();
    // The entities are read one at a time into the contours: no copy of the drawing's entities is
    // held beside the drawing and the contours made from it.
    dxf::EntityWalk entities(doc);
    // A drawing whose contours would not fit beside what the process already holds is refused
    // before the first one is made. The project's order is built anew for all its contours at the
    // end, those it held before included.
    sortBytes_ = SortBytes(entities.Count());
    const qint64 need = Need(entities);
    platform::RefuseWhenShort(QStringLiteral("Чертёж ") + N +
                                  QStringLiteral(" слишком велик для импорта: его объекты (%1) и точки (%2) заняли бы в проекте")
                                      .arg(entities.Count())
                                      .arg(entities.Points()),
                              need, Room());
    Servis::ProgressStart();
    const qsizetype before = pr.collPolygons.Count();
    const qsizetype collectedBefore = polygonsImport ? polygonsImport->Count() : 0;
    bool sorting = false;
    try {
        RunEntities(entities, out);
        // The project's order with the new contours; memory run out here takes the import back
        // like anywhere in the loop, the order then built again for the project as it was.
        if (options.Index == 0) {
            sorting = true;
            Servis::PolygonsSortRaising(false);
        }
    } catch (...) {
        Servis::ProgressEnd();
        // Whatever ends the import midway (a drawing that fails to read on, memory run out) leaves
        // the project, and the collection, as they were: the contours already added go.
        while (pr.collPolygons.Count() > before) pr.collPolygons.Remove(pr.collPolygons.Count());
        if (polygonsImport)
            while (polygonsImport->Count() > collectedBefore) polygonsImport->Remove(polygonsImport->Count());
        if (sorting) Servis::PolygonsSort(false);
        throw;
    }
    out.Added = options.Index != 0 ? (polygonsImport ? polygonsImport->Count() : 0) : pr.collPolygons.Count() - before;
    FinishRun(out, N);
    return out;
}

void CadImport::RunEntities(dxf::EntityWalk& entities, ImportOutcome& out) {
    std::shared_ptr<OrderedCollection<QString>> names;
    qint32 counter = 0;
    qint32 n = Servis::NextFreePointNumber(names, counter);
    auto P = NewContour(92);
    const qsizetype C = entities.Count();
    // A step that cannot be recorded raises: the import ends before its first contour.
    if (options.Index == 0 && C > 0) Servis::AddUndo(kUndoScope, 20);
    const double rasstMin = Servis::settings().intAcadRasstMin;
    skipped_.clear();
    skippedCount_ = 0;
    QElapsedTimer events;
    // The contours this import adds are of no multi-contour kind: their names are found without a
    // walk over the project each.
    const Servis::NewContoursRun naming;
    // Memory run short midway is told before an allocation fails, where nothing would catch it.
    platform::MemoryWatch memory(Servis::kImportMemoryShort, sortBytes_, maxBytes < 0 ? kMemoryLookEvery : 0);
    for (qsizetype i = 1; i <= C; ++i) {
        if (!events.isValid() || events.elapsed() >= 50) {
            Servis::DoEvents();
            events.start();
        }
        // The estimate made at the start may be short, or another part of the program may have
        // taken memory meanwhile: the import stops while what is left still holds the order.
        memory.Step();
        if (Servis::startup().blnStop) {
            out.Stopped = true;
            break;
        }
        if (!entities.Next()) break;
        const dxf::Entity& E = entities.entity();
        qint64 line = 0;
        const QString refusal = E.kind == dxf::Entity::Kind::Other ? QString() : Refusal(E, line);
        if (!refusal.isEmpty()) {
            if (++skippedCount_ <= kNamedSkips) {
                skipped_ << dxf::ShownBytes(E.type) + QStringLiteral(" в строке ") + QString::number(line) +
                               QStringLiteral(": ") + refusal;
            }
        } else {
            // Object coordinates turn with the normal; world coordinates are taken as they are.
            const double factor = E.objectCoordinates() ? E.normalZ : 1.0;
            switch (E.kind) {
            case dxf::Entity::Kind::LwPolyline:
            case dxf::Entity::Kind::Polyline2D:
            case dxf::Entity::Kind::Polyline3D: {
                auto K = NewContour(E.closed ? options.AreaKind : 82);
                for (const dxf::Vertex& v : E.vertices) {
                    const double X = v.y;
                    const double Y = v.x * factor;
                    if (K->objTochki->Count() > 0) {
                        const auto& last = K->objTochki->Item(K->objTochki->Count());
                        if (std::hypot(X - last->X, Y - last->Y) * 100 < rasstMin) continue;
                    }
                    K->AddTochka(QString::number(n), X, Y);
                    ++n;
                }
                if (options.Index != 0 || E.closed) K->TestZamyk(true);
                if (K->objTochki->Count() > 0) {
                    n = K->objTochki->Item(K->objTochki->Count())->Name().toInt() + 1;
                    AddImported(K);
                }
                break;
            }
            case dxf::Entity::Kind::Line: {
                auto K = NewContour(82);
                K->AddTochka(QString::number(n), E.vertices[0].y, E.vertices[0].x * factor);
                K->AddTochka(QString::number(n + 1), E.vertices[1].y, E.vertices[1].x * factor);
                AddImported(K);
                n += 2;
                break;
            }
            case dxf::Entity::Kind::Point:
            case dxf::Entity::Kind::Circle: {
                P->AddTochka(QString::number(n), E.vertices[0].y, E.vertices[0].x * factor);
                if (options.PointSep) {
                    AddImported(P);
                    if (E.kind == dxf::Entity::Kind::Circle) P->SetR(E.radius);
                    P = NewContour(92);
                }
                ++n;
                break;
            }
            case dxf::Entity::Kind::Other:
                break;
            }
        }
        Servis::ProgressValue(float(double(i) / double(C) * 100));
    }
    if (P->objTochki->Count() > 0) AddImported(P);
}

void CadImport::FinishRun(ImportOutcome& out, const QString& N) {
    auto& pr = Servis::project();
    if (out.Added > 0 || out.Stopped) {
        out.Status = QStringLiteral("Импорт ") + (out.Stopped ? QStringLiteral("прерван") : QStringLiteral("завершен успешно")) +
                     QStringLiteral(". Добавлено ") + QString::number(out.Added) + QStringLiteral(" контур(а,ов)");
        out.Result = true;
        pr.boolSaveZapros = true;
    } else {
        out.Status = QStringLiteral("В открытом документе ") + N + QStringLiteral(" отсутствуют контуры для импорта");
    }
    if (skippedCount_ > 0) {
        out.Status += QStringLiteral("\nПропущено объектов с ошибками: ") + QString::number(skippedCount_) +
                      QStringLiteral(" (") + skipped_.join(QStringLiteral("; ")) +
                      (skippedCount_ > kNamedSkips ? QStringLiteral("; …)") : QStringLiteral(")"));
    }
    Servis::ProgressEnd();
    if (options.Index == 0) Servis::Draw(true, true);
}

}  // namespace cad
