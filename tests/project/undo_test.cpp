// Undo and redo: snapshots by scope, the budget of the undo stack, the order of a restore's
// refreshes, tooltips, and a restore that fails part-way.

#include <gtest/gtest.h>

#include <QStringList>

#include "../model/polygon_builders.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/records/ish_punkt.h"
#include "model/records/records.h"
#include "platform/error.h"
#include "project/undo.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<tavPolygon> Points(int n, const QString& name = QString()) {
    auto p = std::make_shared<tavPolygon>();
    if (!name.isEmpty()) p->Name = name;
    for (int i = 1; i <= n; ++i) p->AddTochka(QString::number(i), 1000 + i * 0.01, 2000 + (i % 7));
    return p;
}

// n neighbours in the project: a scope-8 snapshot counts one for each (a cheap way to a large size).
void SetNeighbours(int n) {
    auto& coll = Servis::project().collSmegniki;
    coll.Clear();
    for (int i = 0; i < n; ++i) coll.Add(std::make_shared<tavSmegnik>());
}

// The refreshes a restore asked for, in order.
struct Recorder {
    QStringList calls;
    Undo::Refresh refresh() {
        Undo::Refresh r;
        r.fgAllZap = [this] { calls << "fgAllZap"; };
        r.fgSelectedZap = [this] { calls << "fgSelectedZap"; };
        r.fgKontur_Update = [this] { calls << "fgKontur_Update"; };
        r.KalkMaxMinAll = [this] { calls << "KalkMaxMinAll"; };
        r.Draw = [this] { calls << "Draw"; };
        return r;
    }
};

// The names of the project's contours and the point names of the all-points and active contours.
QString State() {
    const auto& pr = Servis::project();
    QStringList out;
    for (const auto& p : pr.collPolygons) out << p->Name + ":" + QString::number(p->objTochki->Count());
    out << "all:" + (pr.PolAll ? QString::number(pr.PolAll->objTochki->Count()) : QString("-"));
    out << "ac:" + (pr.PolAc ? QString::number(pr.PolAc->objTochki->Count()) : QString("-"));
    return out.join(' ');
}

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& pr = Servis::project();
        pr.collPolygons.Add(MakeContour(Rect(0, 0, 10, 10), 5, "A"), "A");
        pr.collPolygons.Add(MakeContour(Rect(20, 0, 10, 10), 5, "B"), "B");
        pr.PolAll = Points(3);
        pr.PolAc = Points(2);
    }
    Undo::UndoStacks stacks;
    Recorder rec;
};

}  // namespace

TEST_F(UndoTest, BudgetKeepsAtMostOneHundredThousandPointsDroppingOneOldestPerRecording) {
    auto& pr = Servis::project();
    pr.collPolygons.Clear();
    pr.PolAc = nullptr;
    // Two recordings of 60,000 points each: the first goes.
    const auto big = Points(60000, "big");
    pr.PolAll = big;
    stacks.AddUndo(1, 3, rec.refresh());
    stacks.AddUndo(1, 2, rec.refresh());
    ASSERT_EQ(stacks.collUndo().Count(), 1);
    EXPECT_EQ(stacks.collUndo().Item(1)->IndexT, 2);
    EXPECT_EQ(stacks.lngUndoSize(), 60000);

    // Redo may leave the total above the budget; the next recording drops exactly one snapshot.
    // (Neighbours count like points.)
    pr.PolAll = nullptr;
    Undo::UndoStacks st;
    SetNeighbours(40000);
    st.AddUndo(8, 32, rec.refresh());
    SetNeighbours(3);
    st.AddUndo(8, 32, rec.refresh());
    st.Undo(rec.refresh());
    SetNeighbours(70000);  // changed without a recording
    st.Redo(rec.refresh());
    EXPECT_EQ(st.lngUndoSize(), 110000);
    EXPECT_EQ(st.collUndo().Count(), 2);
    SetNeighbours(45000);
    st.AddUndo(8, 32, rec.refresh());
    EXPECT_EQ(st.collUndo().Count(), 2);
    EXPECT_EQ(st.lngUndoSize(), 115000);

    // One recording of 120,000 (60,000 points and 60,000 neighbours) into an empty stack is
    // dropped at once; the redo stack is empty.
    Undo::UndoStacks fresh;
    SetNeighbours(3);
    fresh.AddUndo(8, 32, rec.refresh());
    fresh.Undo(rec.refresh());
    ASSERT_EQ(fresh.collRedo().Count(), 1);
    SetNeighbours(60000);
    pr.collPolygons.Add(big, "big");
    fresh.AddUndo(8, 32, rec.refresh());
    EXPECT_EQ(fresh.collUndo().Count(), 0);
    EXPECT_EQ(fresh.collRedo().Count(), 0);
    EXPECT_EQ(fresh.lngUndoSize(), 0);
    EXPECT_EQ(fresh.UndoToolTip(), QString());
}

TEST_F(UndoTest, RecordingOffRecordsNothingAndKeepsTheRedoStack) {
    stacks.AddUndo(5, 11, rec.refresh());
    stacks.Undo(rec.refresh());
    Servis::settings().blnUseUndo = false;
    stacks.AddUndo(5, 11, rec.refresh());
    EXPECT_EQ(stacks.collUndo().Count(), 0);
    EXPECT_EQ(stacks.collRedo().Count(), 1);
}

TEST_F(UndoTest, UndoThenRedoGivesBackTheStateWithTheSameDescription) {
    auto& pr = Servis::project();
    const QString before = State();
    stacks.AddUndo(7, 1, rec.refresh());
    pr.collPolygons.Remove(1);
    pr.PolAll->AddTochka("9", 1, 1);
    pr.PolAc = nullptr;
    const QString after = State();
    ASSERT_NE(before, after);
    EXPECT_EQ(stacks.UndoToolTip(), S("Отменить: Перемещение точек между списками"));

    stacks.Undo(rec.refresh());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(pr.collPolygons.Key(1), "A") << "contours are keyed by name again";
    EXPECT_EQ(stacks.UndoToolTip(), QString());
    EXPECT_EQ(stacks.RedoToolTip(), S("Восстановить: Перемещение точек между списками"));
    stacks.Redo(rec.refresh());
    EXPECT_EQ(State(), after);
    EXPECT_EQ(stacks.UndoToolTip(), S("Отменить: Перемещение точек между списками"));

    // A new recording after an undo empties the redo stack.
    stacks.Undo(rec.refresh());
    stacks.AddUndo(3, 4, rec.refresh());
    EXPECT_EQ(stacks.collRedo().Count(), 0);
    EXPECT_EQ(stacks.RedoToolTip(), QString());
}

// The active contour handed over to the list as a new contour (scope 4), undone and redone:
// undone, the active contour has its points again and the list is as it was; redone, the
// contour is in the list and the active contour is empty.
TEST_F(UndoTest, HandOverOfTheActiveContourUndoneAndRedone) {
    auto& pr = Servis::project();
    const auto points = [](const std::shared_ptr<tavPolygon>& p) {
        QStringList out;
        if (p)
            for (const auto& t : *p->objTochki) out << QStringLiteral("%1 %2 %3").arg(t->Name()).arg(t->X).arg(t->Y);
        return out.join(u';');
    };
    pr.PolAc = MakeContour({{40, 0}, {52.5, 0}, {50, 7.25}, {40, 10}}, 5, "C");
    const QString active = points(pr.PolAc), before = State();
    stacks.AddUndo(4, 6, rec.refresh());
    pr.collPolygons.Add(pr.PolAc, "C");
    pr.PolAc = std::make_shared<tavPolygon>();
    const QString after = State();

    stacks.Undo(rec.refresh());
    EXPECT_EQ(points(pr.PolAc), active);
    EXPECT_EQ(State(), before);
    stacks.Redo(rec.refresh());
    EXPECT_EQ(State(), after);
    ASSERT_EQ(pr.collPolygons.Count(), 3);
    EXPECT_EQ(points(pr.collPolygons.Item(3)), active);
    stacks.Undo(rec.refresh());
    EXPECT_EQ(points(pr.PolAc), active);
    EXPECT_EQ(State(), before);
}

TEST_F(UndoTest, SnapshotsAreDeepCopiesCountedByPoints) {
    auto& pr = Servis::project();
    pr.collSmegniki.Add(std::make_shared<tavSmegnik>());
    const auto s = Undo::UndoSnapshot(8);
    EXPECT_EQ(s->Count(), 4 + 4 + 1);
    ASSERT_EQ(s->polygons().Count(), 2);
    EXPECT_NE(s->polygons().Item(1), pr.collPolygons.Item(1));
    EXPECT_NE(s->polygons().Item(1)->objTochki, pr.collPolygons.Item(1)->objTochki);
    EXPECT_EQ(Undo::UndoSnapshot(0)->Count(), 0);
    EXPECT_EQ(Undo::UndoSnapshot(10)->Index, 0);
}

// Each scope restores its objects and asks for its refreshes in the restore's order.
TEST_F(UndoTest, RestoreRefreshesInOrderByScope) {
    struct Row {
        quint8 scope;
        const char* calls;
    };
    const Row rows[] = {
        {1, "fgAllZap"},
        {2, "fgAllZap fgSelectedZap Draw"},
        {3, "fgSelectedZap Draw"},
        {4, "fgSelectedZap fgKontur_Update"},
        {5, "fgKontur_Update"},
        {6, "fgAllZap fgKontur_Update"},
        {7, "fgAllZap fgSelectedZap fgKontur_Update KalkMaxMinAll Draw"},
        {8, "fgKontur_Update KalkMaxMinAll Draw"},
        {9, ""},
    };
    for (const Row& r : rows) {
        auto s = Undo::UndoSnapshot(r.scope);
        rec.calls.clear();
        Undo::UndoRestore(*s, rec.refresh());
        EXPECT_EQ(rec.calls.join(' '), QString::fromLatin1(r.calls)) << "scope " << int(r.scope);
    }
}

TEST_F(UndoTest, SourcePointsNeighboursAndTheComplexContourComeBackAsStored) {
    auto& pr = Servis::project();
    pr.objIshPunkty = std::make_shared<tavIshPunkty>();
    const QString stored = QStringLiteral("П1\tпп\tГГС\t10,5\t20\t\t\t\t1\x1c" "2\x1c" "3\t0\x1c" "0\x1c" "0");
    pr.objIshPunkty->Import(stored);
    auto n = std::make_shared<tavSmegnik>();
    n->Name = "Иванов\r\nИван";
    n->IzvDate = QDate(2024, 3, 5);
    pr.collSmegniki.Add(n);
    pr.PolENK = Points(4, "ENK");
    stacks.AddUndo(7, 27, rec.refresh());
    stacks.AddUndo(8, 32, rec.refresh());
    stacks.AddUndo(9, 42, rec.refresh());
    pr.objIshPunkty->Import(QStringLiteral("П2\t\t\t1\t2\t\t\t"));
    n->Name = "Петров";
    pr.collSmegniki.Clear();
    pr.PolENK = nullptr;
    stacks.Undo(rec.refresh());
    ASSERT_TRUE(pr.PolENK);
    EXPECT_EQ(pr.PolENK->objTochki->Count(), 4);
    stacks.Undo(rec.refresh());
    ASSERT_EQ(pr.collSmegniki.Count(), 1);
    // A copy made through the record's block when the step was recorded.
    EXPECT_NE(pr.collSmegniki.Item(1), n);
    EXPECT_EQ(pr.collSmegniki.Item(1)->Name, "Иванов  Иван");
    EXPECT_EQ(pr.collSmegniki.Item(1)->IzvDate, QDate(2024, 3, 5));
    stacks.Undo(rec.refresh());
    EXPECT_EQ(pr.objIshPunkty->Save(), stored);
}

TEST_F(UndoTest, TooltipOfAKindOutsideTheTableIsEmptyAndADialogsOwnTextWins) {
    for (quint8 kind : {quint8(0), quint8(48)}) {
        Undo::UndoStacks st;
        st.AddUndo(3, kind, rec.refresh());
        EXPECT_EQ(st.UndoToolTip(), S("Отменить: ")) << int(kind);
    }
    tavUndo dialog;
    dialog.IndexT = 5;
    dialog.SetToolTip("own");
    EXPECT_EQ(dialog.ToolTip(), S("Вставку точек из буфера обмена"));
    dialog.CtrlName = "txtName";
    EXPECT_EQ(dialog.ToolTip(), "own");
    EXPECT_FALSE(dialog.IsIndexCtrl());
    EXPECT_EQ(tavUndo::KindText(47), S("Удаление близкорасположенных точек"));
}

// A restore that fails part-way (here the contour list's rebuild) leaves the project and both
// stacks as they were, for undo and for redo.
TEST_F(UndoTest, AFailedRestoreLeavesProjectAndStacksAsTheyWere) {
    auto& pr = Servis::project();
    stacks.AddUndo(7, 1, rec.refresh());
    pr.collPolygons.Remove(1);
    pr.PolAll->AddTochka("9", 1, 1);
    const QString changed = State();
    const auto liveAll = pr.PolAll;

    Undo::Refresh failing = rec.refresh();
    failing.fgKontur_Update = [] { throw AppError(5, "injected"); };
    EXPECT_THROW(stacks.Undo(failing), AppError);
    EXPECT_EQ(State(), changed);
    EXPECT_EQ(pr.PolAll, liveAll);
    EXPECT_EQ(stacks.collUndo().Count(), 1);
    EXPECT_EQ(stacks.collRedo().Count(), 0);
    EXPECT_EQ(stacks.lngUndoSize(), 3 + 2 + 4 + 4);

    stacks.Undo(rec.refresh());
    const QString restored = State();
    EXPECT_THROW(stacks.Redo(failing), AppError);
    EXPECT_EQ(State(), restored);
    EXPECT_EQ(stacks.collUndo().Count(), 0);
    EXPECT_EQ(stacks.collRedo().Count(), 1);

    // Two contours of one name fail before anything is replaced.
    stacks.Redo(rec.refresh());
    pr.collPolygons.Add(MakeContour(Rect(40, 0, 10, 10), 5, "B"), "C");
    stacks.AddUndo(5, 8, rec.refresh());
    pr.collPolygons.Item(2)->Name = "C";
    rec.calls.clear();
    EXPECT_THROW(stacks.Undo(rec.refresh()), AppError);
    EXPECT_EQ(pr.collPolygons.Item(2)->Name, "C");
    EXPECT_EQ(stacks.collUndo().Count(), 2);
}
