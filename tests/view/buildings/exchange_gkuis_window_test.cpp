// The change list editor: the rows shown by project type and object kind, what OK and Cancel
// store, the mouse rules of the ticks, the part lists and the automatic fill.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "../../controls/modal_runner.h"
#include "../../model/change_list_fixtures.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "controls/main_window.h"
#include "model/buildings/flat.h"
#include "model/polygon/polygons_sort.h"
#include "model/buildings/sub.h"
#include "view/buildings/building_openers.h"
#include "view/buildings/frm_exchange_gkuis.h"

using namespace change_list_testing;

namespace {

Servis::Project& Pr() { return Servis::project(); }

// Records whether the project was marked modified.
class ChangeListMain : public controls::MainWindow {
public:
    ChangeListMain() { controls::setMainWindow(this); }
    ~ChangeListMain() override { controls::setMainWindow(nullptr); }
    void SetModified(bool m) override { modified = m; }
    bool modified = false;
};

// The first premises of the project with parts "чп1" (automatic), "5" and "6" (typed).
void PremisesWithParts() {
    ChangeListProject(1, 4);
    tavFlat flat;
    flat.strSubsFlat = ChangeListPart(QString(), false) + QChar(31) + ChangeListPart(QStringLiteral("5"), true) +
                       QChar(31) + ChangeListPart(QStringLiteral("6"), true);
    Pr().strFlatsProject = flat.Save();
}

std::unique_ptr<frmExchangeGKUIS> OpenChangeListWindow() {
    auto w = std::make_unique<frmExchangeGKUIS>();
    w->Form_Load();
    w->show();
    QApplication::processEvents();
    return w;
}

QStringList Entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void SelectEntries(QListWidget* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int r : rows) list->item(r)->setSelected(true);
}

int VisibleRows(const ChangesGrid* grid) {
    int n = 0;
    for (int r = 0; r < grid->rowCount(); ++r) n += grid->isRowHidden(r) ? 0 : 1;
    return n;
}

QList<bool> GridTicks(const ChangesGrid* grid) {
    QList<bool> out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->IsTicked(r);
    return out;
}

// A mouse event of the grid's cells at the middle of the row's tick cell.
void GridMouse(ChangesGrid* grid, QEvent::Type type, Qt::MouseButton button, int row,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at = grid->visualItemRect(grid->item(row, 0)).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(grid->viewport(), &event);
}

void GridClick(ChangesGrid* grid, Qt::MouseButton button, int row) {
    GridMouse(grid, QEvent::MouseButtonPress, button, row);
    GridMouse(grid, QEvent::MouseButtonRelease, button, row);
}

// A click on a row's caption.
void CaptionClick(ChangesGrid* grid, Qt::MouseButton button, int row) {
    QHeaderView* header = grid->verticalHeader();
    const QPointF at(header->width() / 2.0, header->sectionViewportPosition(row) + header->sectionSize(row) / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &event);
    }
}

// A left-button drag from one row to another.
void GridDrag(ChangesGrid* grid, int from, int to) {
    GridMouse(grid, QEvent::MouseButtonPress, Qt::LeftButton, from);
    GridMouse(grid, QEvent::MouseMove, Qt::LeftButton, to);
    GridMouse(grid, QEvent::MouseButtonRelease, Qt::LeftButton, to);
}

}  // namespace

TEST(ChangeListWindow, RowsShownByProjectTypeAndObjectKind) {
    struct Case {
        quint8 type, kind;
        int rows, shown;
    } cases[] = {{1, 0, 8, 7}, {1, 1, 7, 6}, {1, 2, 6, 5}, {1, 3, 6, 5}, {1, 4, 8, 7}, {1, 5, 0, 0}, {1, 6, 0, 0},
                 {0, 0, 6, 5}, {3, 0, 6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.kind));
        Servis::ResetState();
        ChangeListProject(c.type, c.kind);
        auto w = OpenChangeListWindow();
        EXPECT_EQ(w->fgChanges->rowCount(), c.rows);
        EXPECT_EQ(VisibleRows(w->fgChanges), c.shown);
        for (int r = 0; r < w->fgChanges->rowCount(); ++r)
            EXPECT_EQ(w->fgChanges->isRowHidden(r), w->fgChanges->item(r, 0)->data(Qt::UserRole) == "chParts");
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Перечень изменений"));
    }

    // a boundary plan names its first specified parcel
    Servis::ResetState();
    ChangeListProject(0, 0);
    ChangeListContour(5, QStringLiteral("ЗУ1"), 0, 50);
    ChangeListContour(0, QStringLiteral("50:01:0101:7"), 100, 50);
    ChangeListContour(0, QStringLiteral("50:01:0101:8"), 200, 50);
    Servis::PolygonsSort();
    auto w = OpenChangeListWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Перечень изменений участка 50:01:0101:7"));
    EXPECT_EQ(w->fgChanges->verticalHeaderItem(4)->text(), QStringLiteral("Местоположении границ"));
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
}

TEST(ChangeListWindow, OkStoresWhatItLoadedAndMarksOnlyAChange) {
    ChangeListMain main;
    PremisesWithParts();
    Servis::Project& p = Pr();
    p.strCharacteristicsOKS[3].replace(QStringLiteral("chParts\t0"), QStringLiteral("chParts\t-1"));
    p.strCharacteristicsOKS[3].replace(QStringLiteral("chArea\t0"), QStringLiteral("chArea\t-1"));
    p.strCharacteristicsUch.replace(QStringLiteral("chAddress\t0"), QStringLiteral("chAddress\t-1"));
    p.strNewPart = QStringLiteral("чп1\rстарая");
    p.strChangePart = QStringLiteral("5");
    p.strArchivePart.clear();
    const Servis::Project before = p;
    const auto eight = [](const Servis::Project& q) {
        return QStringList{q.strCharacteristicsUch, q.strCharacteristicsOKS[0], q.strCharacteristicsOKS[1],
                           q.strCharacteristicsOKS[2], q.strCharacteristicsOKS[3], q.strNewPart,
                           q.strChangePart, q.strArchivePart};
    };

    auto w = OpenChangeListWindow();
    w->cmdPrinat_Click();
    EXPECT_TRUE(w->blnOk);
    EXPECT_EQ(eight(p), eight(before));
    EXPECT_FALSE(main.modified);

    // Cancel after ticks and moves leaves all eight
    w = OpenChangeListWindow();
    GridClick(w->fgChanges, Qt::LeftButton, 1);
    SelectEntries(w->lstAllParts, {0});
    w->cmdFromParts_Click(2);
    w->cmdCancel_Click();
    EXPECT_FALSE(w->blnOk);
    EXPECT_EQ(eight(p), eight(before));
    EXPECT_FALSE(main.modified);

    // OK after a tick change stores it and marks the project modified
    w = OpenChangeListWindow();
    GridClick(w->fgChanges, Qt::LeftButton, 1);
    w->cmdPrinat_Click();
    EXPECT_TRUE(p.strCharacteristicsOKS[3].startsWith(QStringLiteral("Площадь\tchArea\t-1\rАдрес\tchAddress\t-1\rЧасти\tchParts\t-1")));
    EXPECT_EQ(p.strCharacteristicsUch, before.strCharacteristicsUch);
    EXPECT_TRUE(main.modified);
    // and after a move alone
    main.modified = false;
    w = OpenChangeListWindow();
    SelectEntries(w->lstAllParts, {0});
    w->cmdFromParts_Click(2);
    w->cmdPrinat_Click();
    EXPECT_EQ(p.strArchivePart, QStringLiteral("6"));
    EXPECT_TRUE(main.modified);
}

TEST(ChangeListWindow, ComplexStoresThePartListsOnly) {
    for (const quint8 kind : {5, 6}) {
        SCOPED_TRACE(int(kind));
        Servis::ResetState();
        ChangeListProject(1, kind);
        const auto building = ChangeListContour(35, QStringLiteral("1"), 0, 50);
        building->Subs = ChangeListPart(QStringLiteral("12"), true);
        const Servis::Project before = Pr();
        auto w = OpenChangeListWindow();
        EXPECT_EQ(Entries(w->lstAllParts), QStringList{"12"});
        w->cmdAuto_Click();  // the grid stays empty, the lists take the sorting
        EXPECT_EQ(w->fgChanges->rowCount(), 0);
        EXPECT_EQ(Entries(w->lstChangePart), QStringList{"12"});
        GridClick(w->fgChanges, Qt::RightButton, 0);  // no rows: nothing happens
        w->cmdPrinat_Click();
        EXPECT_EQ(Pr().strChangePart, QStringLiteral("12"));
        EXPECT_EQ(Pr().strCharacteristicsUch, before.strCharacteristicsUch);
        EXPECT_EQ(Pr().strCharacteristicsOKS, before.strCharacteristicsOKS);
    }
}

TEST(ChangeListWindow, BadStoredRowsShowWhatTheyHoldAndOkWritesThemBack) {
    ChangeListProject(0, 0);
    Pr().strCharacteristicsUch = QStringLiteral("Площадь\tchArea\t1\rАдрес\rЧасти\tchParts\t-1");
    auto w = OpenChangeListWindow();
    ASSERT_EQ(w->fgChanges->rowCount(), 3);
    EXPECT_EQ(GridTicks(w->fgChanges), (QList<bool>{false, false, true}));
    EXPECT_EQ(w->fgChanges->verticalHeaderItem(1)->text(), QStringLiteral("Адрес"));
    w->cmdPrinat_Click();
    EXPECT_EQ(Pr().strCharacteristicsUch, QStringLiteral("Площадь\tchArea\t0\rАдрес\t\t0\rЧасти\tchParts\t-1"));

    // an empty stored list: no rows, and OK keeps it empty
    Pr().strCharacteristicsUch.clear();
    w = OpenChangeListWindow();
    EXPECT_EQ(w->fgChanges->rowCount(), 0);
    w->cmdPrinat_Click();
    EXPECT_EQ(Pr().strCharacteristicsUch, QString());
}

TEST(ChangeListWindow, TicksChangeByTheMouseRulesOnly) {
    ChangeListProject(1, 0);
    auto w = OpenChangeListWindow();
    ChangesGrid* g = w->fgChanges;
    const QList<bool> none(8, false);
    // a left click inverts, a second one inverts back
    GridClick(g, Qt::LeftButton, 0);
    EXPECT_TRUE(g->IsTicked(0));
    GridClick(g, Qt::LeftButton, 0);
    EXPECT_EQ(GridTicks(g), none);

    // a drag over two rows changes nothing on release; the right button then gives both the
    // inverse of the row the drag started from, in either direction
    g->SetTicked(1, true);
    GridDrag(g, 1, 0);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->RowSel(), 0);
    EXPECT_EQ(GridTicks(g).mid(0, 2), (QList<bool>{false, true}));
    GridClick(g, Qt::RightButton, 0);
    EXPECT_EQ(GridTicks(g), none);
    GridDrag(g, 0, 1);
    GridClick(g, Qt::RightButton, 5);  // the release counts, not where it happens
    EXPECT_EQ(GridTicks(g).mid(0, 3), (QList<bool>{true, true, false}));
    EXPECT_EQ(g->RowSel(), 1);  // the right button moved nothing

    // a left click on a caption selects its row without ticking; a right one over the captions
    // counts as one over the ticks
    CaptionClick(g, Qt::LeftButton, 3);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_FALSE(g->IsTicked(3));
    CaptionClick(g, Qt::RightButton, 7);
    EXPECT_EQ(GridTicks(g).mid(3, 5), (QList<bool>{true, false, false, false, false}));

    // a left click on a ticked row while two rows are selected changes nothing
    GridMouse(g, QEvent::MouseButtonPress, Qt::LeftButton, 4);
    GridMouse(g, QEvent::MouseButtonRelease, Qt::LeftButton, 4);
    const QList<bool> beforeKeys = GridTicks(g);
    GridMouse(g, QEvent::MouseButtonPress, Qt::LeftButton, 6, Qt::ShiftModifier);
    GridMouse(g, QEvent::MouseButtonRelease, Qt::LeftButton, 6, Qt::ShiftModifier);
    EXPECT_EQ(GridTicks(g), beforeKeys);

    // keys never tick
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_1), int(Qt::Key_Minus), int(Qt::Key_A)})
        QTest::keyClick(g, Qt::Key(key));
    QTest::keyClicks(g, QStringLiteral("-1 x"));
    EXPECT_EQ(GridTicks(g), beforeKeys);
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(ChangeListWindow, PartListsFromStoredListsAndTheObject) {
    PremisesWithParts();
    Pr().strNewPart = QStringLiteral("чп1\rстарая");
    Pr().strChangePart = QStringLiteral("a\rb\rc\rd");
    auto w = OpenChangeListWindow();
    EXPECT_EQ(Entries(w->lstNewPart), (QStringList{"чп1", "старая"}));
    EXPECT_EQ(Entries(w->lstAllParts), (QStringList{"5", "6"}));
    for (QListWidget* l : {w->lstAllParts, w->lstNewPart, w->lstChangePart, w->lstArchivePart})
        EXPECT_EQ(l->selectionMode(), QAbstractItemView::ExtendedSelection);

    // a double click on lstChangePart moves its three selected entries, in order
    SelectEntries(w->lstChangePart, {3, 0, 2});
    emit w->lstChangePart->itemDoubleClicked(w->lstChangePart->item(2));
    EXPECT_EQ(Entries(w->lstAllParts), (QStringList{"5", "6", "a", "c", "d"}));
    EXPECT_EQ(Entries(w->lstChangePart), QStringList{"b"});
    // ">" of index 1 moves the selected entries of lstAllParts to lstChangePart
    SelectEntries(w->lstAllParts, {1, 3});
    w->cmdFromParts.value(1)->click();
    EXPECT_EQ(Entries(w->lstChangePart), (QStringList{"b", "6", "c"}));
    EXPECT_EQ(Entries(w->lstAllParts), (QStringList{"5", "a", "d"}));
    // "<" of index 10 gives back the formed list's selection; nothing selected moves nothing
    SelectEntries(w->lstNewPart, {1});
    w->cmdFromParts.value(10)->click();
    EXPECT_EQ(Entries(w->lstAllParts), (QStringList{"5", "a", "d", "старая"}));
    w->lstArchivePart->clearSelection();
    w->cmdFromParts.value(12)->click();
    w->cmdFromParts_Click(3);
    EXPECT_EQ(Entries(w->lstAllParts), (QStringList{"5", "a", "d", "старая"}));
}

TEST(ChangeListWindow, FillOverwritesHandMadeTicksAndMoves) {
    ChangeListMain main;
    ChangeListProject(1, 0);
    const auto building = ChangeListContour(35, QStringLiteral("1"), 0, 50);
    building->Area = 120;
    building->Assignation_Code = QStringLiteral("204001000000");
    building->floors = QStringLiteral("-");
    building->Underground_Floors = QString();
    building->Wall = QStringLiteral("01");
    building->Construction_Name = QString();
    building->Subs = ChangeListPart(QStringLiteral("12"), true) + QChar(31) + ChangeListPart(QString(), false);
    Pr().strArchivePart = QStringLiteral("12\rушедшая");
    auto w = OpenChangeListWindow();
    EXPECT_TRUE(Entries(w->lstAllParts).size() == 1);  // "12" stands in its stored list
    const QString formed = Entries(w->lstAllParts).value(0);

    w->cmdAuto_Click();
    const QString filled = QStringLiteral(
        "Площадь\tchArea\t-1\rАдрес\tchAddress\t0\rЧасти\tchParts\t0\rОписание местоположения на участке\tchLocation\t-1\r"
        "Назначение\tchAssignation\t-1\rЭтажность\tchLevel\t0\rМатериал стен\tchWall\t-1\rНаименование\tchName\t0");
    EXPECT_EQ(w->GridToChanges(), filled);
    EXPECT_EQ(Entries(w->lstNewPart), QStringList{formed});
    EXPECT_EQ(Entries(w->lstChangePart), QStringList{"12"});
    EXPECT_TRUE(Entries(w->lstArchivePart).isEmpty());  // "ушедшая" is in no list now
    EXPECT_TRUE(Entries(w->lstAllParts).isEmpty());

    // a second press overwrites a tick and a move made by hand
    GridClick(w->fgChanges, Qt::LeftButton, 1);
    SelectEntries(w->lstNewPart, {0});
    w->cmdFromParts_Click(10);
    w->cmdAuto_Click();
    EXPECT_EQ(w->GridToChanges(), filled);
    EXPECT_EQ(Entries(w->lstNewPart), QStringList{formed});
    EXPECT_TRUE(Entries(w->lstAllParts).isEmpty());
    w->cmdPrinat_Click();
    EXPECT_EQ(Pr().strCharacteristicsOKS[0], filled);
    EXPECT_EQ(Pr().strChangePart, QStringLiteral("12"));
    EXPECT_EQ(Pr().strArchivePart, QString());
    EXPECT_TRUE(main.modified);
}

TEST(ChangeListWindow, FillWithoutAnObjectKeepsTheGridAndEmptiesTheLists) {
    ChangeListProject(0, 0);
    ChangeListContour(5, QStringLiteral("ЗУ1"), 0, 50);
    Servis::PolygonsSort();
    Pr().strCharacteristicsUch.replace(QStringLiteral("chArea\t0"), QStringLiteral("chArea\t-1"));
    Pr().strNewPart = QStringLiteral("чзу1");
    Pr().strChangePart = QStringLiteral("2");
    auto w = OpenChangeListWindow();
    w->cmdAuto_Click();
    EXPECT_EQ(w->GridToChanges(), Pr().strCharacteristicsUch);
    EXPECT_EQ(w->lstNewPart->count() + w->lstChangePart->count() + w->lstArchivePart->count(), 0);
}

TEST(ChangeListWindow, OpenerShowsTheWindowAndRaisesAFailedOpening) {
    ChangeListProject(1, 4);
    Pr().strFlatsProject = QStringLiteral("не запись помещения");
    ScopedModalRunner run([](QDialog& d) { d.reject(); });
    EXPECT_THROW(Buildings::OpenChangeList(), AppError);
    EXPECT_EQ(run.shown, 0);
    Pr().strFlatsProject.clear();
    Buildings::OpenChangeList();
    EXPECT_EQ(run.shown, 1);
}
