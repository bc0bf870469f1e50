// The snapshots and the stacks of undo.h.

#include "project/undo.h"

#include <array>

#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/held_bytes.h"
#include "model/records/ish_punkt.h"
#include "model/polygon/polygon.h"
#include "model/records/records.h"

namespace {

const std::array<QString, 47> kKinds = {
    QStringLiteral("Перемещение точек между списками"),  // 1
    QStringLiteral("Сортировку точек"),  // 2
    QStringLiteral("Удаление точек"),  // 3
    QStringLiteral("Перемещение точек по списку 'Контур'"),  // 4
    QStringLiteral("Вставку точек из буфера обмена"),  // 5
    QStringLiteral("Добавление нового контура"),  // 6
    QStringLiteral("Замену контура"),  // 7
    QStringLiteral("Перемещение контуров по списку"),  // 8
    QStringLiteral("Сортировку контуров"),  // 9
    QStringLiteral("Добавление точек в обработку"),  // 10
    QStringLiteral("Удаление контуров"),  // 11
    QStringLiteral("Изменение типа контуров"),  // 12
    QStringLiteral("Вставку контуров из буфера обмена"),  // 13
    QStringLiteral("Переименование контура"),  // 14
    QStringLiteral("Изменение флажка 'Документы'"),  // 15
    QStringLiteral("Изменение флажка 'Экран'"),  // 16
    QStringLiteral("Импорт из Credo"),  // 17
    QStringLiteral("Импорт из GeoMetr"),  // 18
    QStringLiteral("Импорт из ФОД"),  // 19
    QStringLiteral("Импорт из CAD"),  // 20
    QStringLiteral("Импорт файла произвольного формата"),  // 21
    QStringLiteral("Создание новой точки"),  // 22
    QStringLiteral("Изменение площади активного контура"),  // 23
    QStringLiteral("Стыковку"),  // 24
    QStringLiteral("Изменение координат"),  // 25
    QStringLiteral("Автонумерация точек"),  // 26
    QStringLiteral("Конвертирование координат"),  // 27
    QStringLiteral("Автоматическое переименование контуров"),  // 28
    QStringLiteral("Округление координат"),  // 29
    QStringLiteral("Перестроение точек контуров с Северо-Западной"),  // 30
    QStringLiteral("Разбивку новых участков"),  // 31
    QStringLiteral("Импорт из XML"),  // 32
    QStringLiteral("Импорт из MIF MapInfo"),  // 33
    QStringLiteral("Автоматическое обозначение частей"),  // 34
    QStringLiteral("Изменение уровня контура"),  // 35
    QStringLiteral("Удаление контуров меньше заданной площади"),  // 36
    QStringLiteral("Изменение типа точек"),  // 37
    QStringLiteral("Изменение порядка следования точек"),  // 38
    QStringLiteral("Импорт из KML"),  // 39
    QStringLiteral("Расчет точек в координатной зоне"),  // 40
    QStringLiteral("Удаление точек в координатной зоне"),  // 41
    QStringLiteral("Изменение данных контура ЕНК"),  // 42
    QStringLiteral("Удаление дубликатов контуров"),  // 43
    QStringLiteral("Формирование частей для перераспределения"),  // 44
    QStringLiteral("Удаление контуров, расположенных за пределами объекта работ"),  // 45
    QStringLiteral("Присвоение одинаковых характеристик всем точкам контуров"),  // 46
    QStringLiteral("Удаление близкорасположенных точек"),  // 47
};

qint32 PointsOf(const std::shared_ptr<tavPolygon>& p) { return p ? static_cast<qint32>(p->objTochki->Count()) : 0; }

std::shared_ptr<tavPolygon> CopyOf(const std::shared_ptr<tavPolygon>& p) { return p ? p->Clone(false, false) : nullptr; }

bool Has(quint8 scope, std::initializer_list<int> scopes) {
    for (int s : scopes)
        if (s == scope) return true;
    return false;
}

void Run(const std::function<void()>& f) {
    if (f) f();
}

// The project's objects a restore may replace, held so that a failed restore can put them back.
struct LiveParts {
    std::shared_ptr<tavPolygon> PolAll, PolAc, PolENK;
    OrderedCollection<std::shared_ptr<tavPolygon>> collPolygons;
    std::shared_ptr<tavIshPunkty> objIshPunkty;
    QString ishPunktyText;
    OrderedCollection<std::shared_ptr<tavSmegnik>> collSmegniki;
};

LiveParts TakeLive() {
    const Servis::Project& pr = Servis::project();
    LiveParts live{pr.PolAll, pr.PolAc, pr.PolENK, pr.collPolygons, pr.objIshPunkty,
                   pr.objIshPunkty ? pr.objIshPunkty->Save() : QString(), pr.collSmegniki};
    return live;
}

void PutBack(LiveParts& live) {
    Servis::Project& pr = Servis::project();
    pr.PolAll = live.PolAll;
    pr.PolAc = live.PolAc;
    pr.PolENK = live.PolENK;
    pr.collPolygons = live.collPolygons;
    pr.objIshPunkty = live.objIshPunkty;
    if (pr.objIshPunkty) pr.objIshPunkty->Import(live.ishPunktyText);
    pr.collSmegniki = live.collSmegniki;
}

// The steps of a restore for the scope, in their order; each step replaces and refreshes.
void Apply(tavUndo& s, const Undo::Refresh& refresh) {
    Servis::Project& pr = Servis::project();
    const quint8 scope = s.Index;
    if (scope == 9) {
        pr.PolENK = s.PolENK();
        return;
    }
    // The contours are re-keyed apart first: two contours of one name fail before anything changes.
    OrderedCollection<std::shared_ptr<tavPolygon>> contours;
    const bool withContours = Has(scope, {4, 5, 6, 7, 8});
    if (withContours) {
        contours = s.polygons();
        Servis::RekeyByName(contours);
    }
    if (Has(scope, {1, 2, 6, 7})) {
        pr.PolAll = s.PolAll();
        Run(refresh.fgAllZap);
    }
    if (Has(scope, {2, 3})) {
        pr.PolAc = s.PolAc();
        Run(refresh.fgSelectedZap);
        if (pr.PolAc) pr.PolAc->KalkMaxMin(false);
    } else if (Has(scope, {4, 7})) {
        pr.PolAc = s.PolAc();
        if (pr.PolAc) pr.PolAc->KalkMaxMin(false);
        Run(refresh.fgSelectedZap);
    }
    if (withContours) {
        pr.collPolygons = std::move(contours);
        Run(refresh.fgKontur_Update);
    }
    if (scope == 7 && (pr.objIshPunkty || !s.ValueStr.isEmpty())) {
        if (!pr.objIshPunkty) pr.objIshPunkty = std::make_shared<tavIshPunkty>();
        pr.objIshPunkty->Import(s.ValueStr);
    }
    if (scope == 8) pr.collSmegniki = s.Smegniki();
    if (scope == 7 || scope == 8) Run(refresh.KalkMaxMinAll);
    if (Has(scope, {2, 3, 7, 8})) Run(refresh.Draw);
}

}  // namespace

// ---- tavUndo

void tavUndo::SetPolygons(const OrderedCollection<std::shared_ptr<tavPolygon>>& source) {
    OrderedCollection<std::shared_ptr<tavPolygon>> copies;
    for (const auto& p : source) {
        copies.Add(CopyOf(p));
        Count_ += PointsOf(p);
    }
    polygons_ = std::move(copies);
}

void tavUndo::SetPolAc(const std::shared_ptr<tavPolygon>& source) {
    PolAc_ = CopyOf(source);
    Count_ += PointsOf(source);
}

void tavUndo::SetPolAll(const std::shared_ptr<tavPolygon>& source) {
    PolAll_ = CopyOf(source);
    Count_ += PointsOf(source);
}

void tavUndo::SetPolENK(const std::shared_ptr<tavPolygon>& source) {
    PolENK_ = CopyOf(source);
    Count_ += PointsOf(source);
}

void tavUndo::SetSmegniki(const OrderedCollection<std::shared_ptr<tavSmegnik>>& source) {
    OrderedCollection<std::shared_ptr<tavSmegnik>> copies;
    for (const auto& s : source) {
        copies.Add(s ? s->Clone() : nullptr);
        ++Count_;
    }
    Smegniki_ = std::move(copies);
}

QString tavUndo::KindText(int kind) {
    return kind >= 1 && kind <= static_cast<int>(kKinds.size()) ? kKinds[kind - 1] : QString();
}

QString tavUndo::ToolTip() const { return CtrlName.isEmpty() ? KindText(IndexT) : ToolTip_; }

namespace Undo {

std::unique_ptr<tavUndo> UndoSnapshot(quint8 scope) {
    auto s = std::make_unique<tavUndo>();
    if (scope < 1 || scope > 9) return s;
    const Servis::Project& pr = Servis::project();
    if (Has(scope, {1, 2, 6, 7})) s->SetPolAll(pr.PolAll);
    if (Has(scope, {2, 3, 4, 7})) s->SetPolAc(pr.PolAc);
    if (Has(scope, {4, 5, 6, 7, 8})) s->SetPolygons(pr.collPolygons);
    if (scope == 7) s->ValueStr = pr.objIshPunkty ? pr.objIshPunkty->Save() : QString();
    if (scope == 8) s->SetSmegniki(pr.collSmegniki);
    if (scope == 9) s->SetPolENK(pr.PolENK);
    s->Index = scope;
    return s;
}

SnapshotSize SnapshotSizeOf(quint8 scope) {
    SnapshotSize size;
    if (!Servis::settings().blnUseUndo || scope < 1 || scope > 9) return size;
    const auto add = [&size](const std::shared_ptr<tavPolygon>& p) {
        if (!p) return;
        ++size.contours;
        size.points += PointsOf(p);
        if (p->VnutrKonturs)
            for (const auto& inner : *p->VnutrKonturs) {
                ++size.contours;
                size.points += PointsOf(inner);
            }
    };
    const Servis::Project& pr = Servis::project();
    if (Has(scope, {1, 2, 6, 7})) add(pr.PolAll);
    if (Has(scope, {2, 3, 4, 7})) add(pr.PolAc);
    if (Has(scope, {4, 5, 6, 7, 8}))
        for (const auto& p : pr.collPolygons) add(p);
    if (scope == 9) add(pr.PolENK);
    return size;
}

qint64 SnapshotBytesOf(quint8 scope) {
    const SnapshotSize step = SnapshotSizeOf(scope);
    return step.contours * Servis::kContourHeldBytes + step.points * (Servis::kPointHeldBytes + Servis::kPointRecordBytes);
}

void UndoRestore(tavUndo& s, const Refresh& refresh) {
    LiveParts live = TakeLive();
    try {
        Apply(s, refresh);
    } catch (...) {
        PutBack(live);
        // The lists and the map follow the objects put back; a second failure is not reported
        // over the first.
        try {
            if (Has(s.Index, {1, 2, 6, 7})) Run(refresh.fgAllZap);
            if (Has(s.Index, {2, 3, 4, 7})) Run(refresh.fgSelectedZap);
            if (Has(s.Index, {4, 5, 6, 7, 8})) Run(refresh.fgKontur_Update);
            if (Has(s.Index, {7, 8})) Run(refresh.KalkMaxMinAll);
            if (Has(s.Index, {2, 3, 7, 8})) Run(refresh.Draw);
        } catch (...) {
        }
        throw;
    }
}

void UndoStacks::AddUndo(quint8 scope, quint8 kind, const Refresh& refresh) {
    if (!Servis::settings().blnUseUndo) return;
    Push(UndoSnapshot(scope), kind, refresh);
}

void UndoStacks::Push(const std::shared_ptr<tavUndo>& s, quint8 kind, const Refresh& refresh) {
    if (!Servis::settings().blnUseUndo) return;
    s->IndexT = kind;
    collUndo_.Add(s);
    lngUndoSize_ += s->Count();
    if (lngUndoSize_ > kUndoBudget) {
        lngUndoSize_ -= collUndo_.Item(1)->Count();
        collUndo_.Remove(1);
    }
    collRedo_.Clear();
    Run(refresh.UndoRedo_Update);
}

void UndoStacks::Undo(const Refresh& refresh) {
    const qsizetype n = collUndo_.Count();
    if (n == 0) return;
    const std::shared_ptr<tavUndo> top = collUndo_.Item(n);
    std::shared_ptr<tavUndo> cur = UndoSnapshot(top->Index);
    cur->IndexT = top->IndexT;
    // The redo entry goes on only once the restore has succeeded.
    UndoRestore(*top, refresh);
    collRedo_.Add(cur);
    lngUndoSize_ -= top->Count();
    collUndo_.Remove(n);
    Run(refresh.UndoRedo_Update);
}

void UndoStacks::Redo(const Refresh& refresh) {
    const qsizetype n = collRedo_.Count();
    if (n == 0) return;
    const std::shared_ptr<tavUndo> top = collRedo_.Item(n);
    std::shared_ptr<tavUndo> cur = UndoSnapshot(top->Index);
    cur->IndexT = top->IndexT;
    UndoRestore(*top, refresh);
    // Over the budget here is allowed: the next recording applies it.
    collUndo_.Add(cur);
    lngUndoSize_ += cur->Count();
    collRedo_.Remove(n);
    Run(refresh.UndoRedo_Update);
}

void UndoStacks::Clear(const Refresh& refresh) {
    collUndo_.Clear();
    collRedo_.Clear();
    lngUndoSize_ = 0;
    Run(refresh.UndoRedo_Update);
}

QString UndoStacks::UndoToolTip() const {
    return collUndo_.Count() == 0 ? QString() : QStringLiteral("Отменить: ") + collUndo_.Item(collUndo_.Count())->ToolTip();
}

QString UndoStacks::RedoToolTip() const {
    return collRedo_.Count() == 0 ? QString()
                                  : QStringLiteral("Восстановить: ") + collRedo_.Item(collRedo_.Count())->ToolTip();
}

}  // namespace Undo
