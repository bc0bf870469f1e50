// The neighbours editor's state without its window: the list commands keep rows and neighbours in
// step, the archive keeps what it cannot read, and the editor's own undo.

#include <gtest/gtest.h>

#include <QHash>

#include "common/error.h"
#include "common/project_state.h"
#include "common/text.h"
#include "controls/main_window.h"
#include "model/records/document.h"
#include "project/undo.h"
#include "support/scripted_ui.h"
#include "view/neighbours/sosedi_state.h"

using Sosedi::SosediState;
using testing_support::ScopedScriptedUi;

namespace {

SmegnikPtr SosediNeighbour(const QString& name, const QString& kn = QString()) {
    auto s = std::make_shared<tavSmegnik>();
    s->Name = name;
    s->KN = kn;
    return s;
}

QStringList SosediNames(const SmegnikList& list) {
    QStringList out;
    for (const SmegnikPtr& s : list) out.append(s->Name);
    return out;
}

// A state over a project list of the given names.
void SosediFill(SosediState& st, const QStringList& names) {
    SmegnikList project;
    for (const QString& n : names) project.Add(SosediNeighbour(n));
    st.LoadProject(project);
}

// The controls as plain values; a control named "broken" fails when it is set.
class SosediFakeView : public Sosedi::SosediView {
public:
    QHash<QString, QString> values;
    QString grid;
    int listChanged = 0;
    QString ControlValue(const QString& name) const override { return values.value(name); }
    void SetControlValue(const QString& name, const QString& value) override {
        if (name == QStringLiteral("broken")) Servis::Raise(Err::InvalidCall, QStringLiteral("сломан"));
        values[name] = value;
    }
    QString GridText() const override { return grid; }
    void SetGridText(const QString& text) override { grid = text; }
    void ListChanged() override { ++listChanged; }
};

class SosediModifiedMain : public controls::MainWindow {
public:
    SosediModifiedMain() { controls::setMainWindow(this); }
    ~SosediModifiedMain() override { controls::setMainWindow(nullptr); }
    void SetModified(bool m) override { modified = m; }
    bool modified = false;
};

}  // namespace

TEST(SosediState, LoadingCopiesTheProjectThroughItsTextAndClearsTheArchiveMark) {
    SmegnikList project{SosediNeighbour(QStringLiteral("Иванов"))};
    project.Item(1)->AllProject = true;
    SosediState st;
    st.LoadProject(project);
    ASSERT_EQ(st.collSmegProject.Count(), 1);
    EXPECT_NE(st.collSmegProject.Item(1), project.Item(1));
    EXPECT_FALSE(st.collSmegProject.Item(1)->AllProject);
    EXPECT_TRUE(project.Item(1)->AllProject);
}

TEST(SosediState, DeleteNeedsACurrentRowAndRemovesSelectedRowsFromBoth) {
    ScopedScriptedUi ui;
    SosediState st;
    SosediFill(st, {"n0", "n1", "n2", "n3", "n4"});
    st.Select(1);
    st.Select(3);
    st.SetListIndex(-1);
    ui->ExpectMessage(QStringLiteral("Выберите смежника"));
    st.cmdDel();
    EXPECT_EQ(st.RowCount(), 5);

    st.SetListIndex(3);
    ui->ExpectMessage(QStringLiteral("Удалить выбранных смежников?"), platform::vbYes);
    st.cmdDel();
    EXPECT_EQ(SosediNames(st.collSmegProject), (QStringList{"n0", "n2", "n4"}));
    EXPECT_EQ(st.SelectedCount(), 0);
    EXPECT_EQ(st.collUndo.Count(), 1);
}

TEST(SosediState, RemovingUnusedKeepsATextInsideALongerOneAndEmptiesForAnEmptyTable) {
    ScopedScriptedUi ui;
    SosediState st;
    SosediFill(st, {"Петров", "Сидоров"});
    const QString petrov = st.collSmegProject.Item(1)->NameToList();
    ui->ExpectMessage(QStringLiteral("не выбранных в верхней таблице"), platform::vbYes);
    st.cmdClear(QStringLiteral("1\t2\tООО ") + petrov + QStringLiteral(" и партнёры"));
    EXPECT_EQ(SosediNames(st.collSmegProject), QStringList{"Петров"});

    ui->ExpectMessage(QStringLiteral("не выбранных в верхней таблице"), platform::vbNo);
    st.cmdClear(QString());
    EXPECT_EQ(st.RowCount(), 1);
    ui->ExpectMessage(QStringLiteral("не выбранных в верхней таблице"), platform::vbYes);
    st.cmdClear(QString());
    EXPECT_EQ(st.RowCount(), 0);
}

TEST(SosediState, CopyingToTheArchiveAndBackDropsTheNoticeAndKeepsTheOriginal) {
    SosediState st;
    SosediFill(st, {"Иванов"});
    const SmegnikPtr original = st.collSmegProject.Item(1);
    original->IzvDate = QDate(2024, 1, 15);
    original->Out = true;
    st.Select(0);
    st.cmdCopyTo();
    ASSERT_TRUE(st.IsArj());
    ASSERT_EQ(st.collSmegArj.Count(), 1);
    EXPECT_TRUE(st.IsSelected(0));
    st.cmdCopyTo();
    ASSERT_FALSE(st.IsArj());
    ASSERT_EQ(st.collSmegProject.Count(), 2);
    const SmegnikPtr back = st.collSmegProject.Item(2);
    EXPECT_FALSE(back->IzvDate.isValid());
    EXPECT_FALSE(back->Out);
    EXPECT_EQ(back->Name, QStringLiteral("Иванов"));
    EXPECT_EQ(st.collSmegProject.Item(1), original);
    EXPECT_EQ(original->IzvDate, QDate(2024, 1, 15));
    EXPECT_EQ(st.SelectedRows(), QList<int>{1});
}

TEST(SosediState, PastingAppendsAndSelectsWhatItAdded) {
    SosediState st;
    SosediFill(st, {"a", "b"});
    const QString clip = Servis::SmegnikiToListText({SosediNeighbour(QStringLiteral("c")), SosediNeighbour(QStringLiteral("d"))});
    st.Select(0);
    st.mnuPaste(clip);
    st.mnuPaste(clip);
    EXPECT_EQ(SosediNames(st.collSmegProject), (QStringList{"a", "b", "c", "d", "c", "d"}));
    EXPECT_EQ(st.SelectedRows(), (QList<int>{4, 5}));

    // A head that only begins with the list's head offers "Вставить" and adds nothing; each bad
    // text still leaves its undo step.
    const qsizetype steps = st.collUndo.Count();
    const QString longer = QString(clip).replace(QStringLiteral("TAV_CB_SMEG"), QStringLiteral("TAV_CB_SMEGX"));
    EXPECT_TRUE(SosediState::PasteEnabled(longer));
    EXPECT_FALSE(SosediState::PasteEnabled(QStringLiteral("TAV_CB_SME")));
    st.mnuPaste(longer);
    QString past = clip;
    past.replace(QStringLiteral("\r\n90\r\n31\r\n"), QStringLiteral("\r\n90\r\n99\r\n"));
    st.mnuPaste(past);
    st.mnuPaste(QString(clip).replace(QStringLiteral("\r\n90\r\n31\r\n"), QStringLiteral("\r\n90\r\n-4\r\n")));
    EXPECT_EQ(st.RowCount(), 6);
    EXPECT_EQ(st.collUndo.Count(), steps + 3);
}

TEST(SosediState, MovingUpAndDownKeepsBlocksAndStopsAtTheEdges) {
    struct Case {
        const char* what;
        bool up;
        QList<int> rows;
        QStringList order;
        QList<int> selected;
    };
    const QList<Case> cases{
        {"up 1 and 2", true, {1, 2}, {"n1", "n2", "n0", "n3"}, {0, 1}},
        {"up with row 0", true, {0, 3}, {"n0", "n1", "n2", "n3"}, {0, 3}},
        {"down 0 and 2", false, {0, 2}, {"n1", "n0", "n3", "n2"}, {1, 3}},
        {"down with the last", false, {1, 3}, {"n0", "n1", "n2", "n3"}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SosediState st;
        SosediFill(st, {"n0", "n1", "n2", "n3"});
        for (int r : c.rows) st.Select(r);
        c.up ? st.cmdUp() : st.cmdDown();
        EXPECT_EQ(SosediNames(st.collSmegProject), c.order);
        EXPECT_EQ(st.SelectedRows(), c.selected);
    }
}

TEST(SosediState, SelectionQueriesFinderAndTableText) {
    SosediState st;
    SosediFill(st, {"n0", "n1", "n2", "n3", "n4"});
    EXPECT_TRUE(st.CollSmegSel().isEmpty());
    EXPECT_EQ(st.CopyToTableText(), QString());
    st.Select(2);
    st.Select(0);
    EXPECT_EQ(SosediNames(st.CollSmegSel()), (QStringList{"n0", "n2"}));
    EXPECT_EQ(st.CollSmegSel().Item(1), st.collSmegProject.Item(1));
    EXPECT_EQ(st.CopyToTableText(), st.collSmegProject.Item(1)->NameToList());

    const QString rows = st.FindTableText();
    EXPECT_EQ(rows.split(u'\r').size(), 5);
    EXPECT_TRUE(rows.startsWith(st.collSmegProject.Item(1)->NameToList() + QStringLiteral("\tq\r")));
    EXPECT_EQ(st.SelectedCount(), 0);
    st.ApplyFind({2, 5});
    EXPECT_EQ(st.SelectedRows(), (QList<int>{1, 4}));
}

TEST(SosediState, RightDocumentsGoToTheProjectAtOnce) {
    SosediModifiedMain main;
    SosediState st;
    SosediFill(st, {"with", "without"});
    auto doc = std::make_shared<tavDocument>();
    doc->strCode = QStringLiteral("558401000000");
    doc->strName = QStringLiteral("Выписка");
    st.collSmegProject.Item(1)->Documents.Add(doc);
    const QString line = st.collSmegProject.Item(1)->DocumentString();

    st.Select(1);
    st.mnuToIshod();
    EXPECT_EQ(Servis::project().strDocuments, QString());
    EXPECT_FALSE(main.modified);

    st.Select(0);
    st.mnuToIshod();
    st.mnuToIshod();
    EXPECT_EQ(Servis::project().strDocuments, line + u'\r' + line);
    EXPECT_TRUE(main.modified);
}

TEST(SosediState, ADamagedArchiveIsKeptUntilItIsChanged) {
    SosediState st;
    // Nothing stored: an empty archive, written back as the empty list.
    EXPECT_TRUE(st.LoadArchive(QString()));
    EXPECT_EQ(st.ArchiveToSave(), QStringLiteral("TAV_CB_SMEG¦\n0"));

    const QString stored = Servis::EncodeCR(Servis::SmegnikiToListText({SosediNeighbour(QStringLiteral("Архивный"))}));
    ASSERT_TRUE(st.LoadArchive(stored));
    EXPECT_EQ(SosediNames(st.collSmegArj), QStringList{"Архивный"});
    EXPECT_EQ(st.ArchiveToSave(), stored);

    QString why;
    EXPECT_FALSE(st.LoadArchive(QString(stored).replace(QStringLiteral("\n31¦"), QStringLiteral("\n77¦")), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(st.collSmegArj.isEmpty());
    EXPECT_EQ(st.ArchiveToSave(), std::nullopt);
    st.SetArchive(true);
    st.cmdAdd();
    EXPECT_TRUE(st.ArchiveToSave().has_value());
}

TEST(SosediState, UndoOfAListCommandRestoresCopiesInItsOwnList) {
    ScopedScriptedUi ui;
    SosediFakeView view;
    SosediState st;
    st.SetView(&view);
    SosediFill(st, {"a"});
    st.LoadArchive(Servis::EncodeCR(Servis::SmegnikiToListText({SosediNeighbour(QStringLiteral("z"))})));
    const SmegnikPtr a = st.collSmegProject.Item(1);
    st.cmdAdd();
    ASSERT_EQ(st.collSmegProject.Count(), 2);
    EXPECT_EQ(st.UndoToolTip(), QStringLiteral("Отменить: Добавление смежного земельного участка"));
    // A step made in the archive shows the archive again before it is undone.
    st.SetArchive(true);
    st.Select(0);
    ui->ExpectMessage(QStringLiteral("Удалить выбранных смежников?"), platform::vbYes);
    st.cmdDel();
    EXPECT_TRUE(st.collSmegArj.isEmpty());
    st.SetArchive(false);

    st.cmdUndo();
    EXPECT_TRUE(st.IsArj());
    EXPECT_EQ(SosediNames(st.collSmegArj), QStringList{"z"});
    EXPECT_EQ(st.RedoToolTip(), QStringLiteral("Восстановить: Удаление смежного земельного участка"));
    st.cmdUndo();
    EXPECT_FALSE(st.IsArj());
    ASSERT_EQ(SosediNames(st.collSmegProject), QStringList{"a"});
    EXPECT_NE(st.collSmegProject.Item(1), a);
    st.cmdRedo();
    EXPECT_EQ(st.collSmegProject.Count(), 2);
    st.UndoRecordNow(QStringLiteral("cmdUp"));
    EXPECT_TRUE(st.collRedo.isEmpty());
}

TEST(SosediState, AnErrorInsideUndoLeavesTheEditorRecording) {
    ScopedScriptedUi ui;
    SosediFakeView view;
    SosediState st;
    st.SetView(&view);
    view.values[QStringLiteral("broken")] = QStringLiteral("old");
    st.UndoBegin(QStringLiteral("broken"));
    view.values[QStringLiteral("broken")] = QStringLiteral("new");
    st.UndoCommit(QStringLiteral("broken"));
    ASSERT_EQ(st.collUndo.Count(), 1);
    ui->ExpectMessage(QStringLiteral("сломан"));
    st.cmdUndo();
    EXPECT_FALSE(st.blnUndoBusy);

    view.values[QStringLiteral("txtKN")] = QStringLiteral("1");
    st.UndoBegin(QStringLiteral("txtKN"));
    view.values[QStringLiteral("txtKN")] = QStringLiteral("12");
    st.UndoCommit(QStringLiteral("txtKN"));
    EXPECT_EQ(st.collUndo.Count(), 2);
}

TEST(SosediState, TheTableIsOneStepAVisit) {
    SosediFakeView view;
    SosediState st;
    st.SetView(&view);
    view.grid = QStringLiteral("1\t2\tA");
    st.strGridClip = view.grid;
    st.TableBeforeChange();
    view.grid = QStringLiteral("1\t2\tB");
    st.TableBeforeChange();
    view.grid = QStringLiteral("1\t2\tB\r2\t3\tC");
    st.TableLostFocus();
    ASSERT_EQ(st.collUndo.Count(), 1);
    st.cmdUndo();
    EXPECT_EQ(view.grid, QStringLiteral("1\t2\tA"));
    EXPECT_EQ(st.strGridClip, QStringLiteral("1\t2\tA"));
    st.cmdRedo();
    EXPECT_EQ(view.grid, QStringLiteral("1\t2\tB\r2\t3\tC"));
}
