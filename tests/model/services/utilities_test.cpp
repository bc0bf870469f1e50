// The contour utilities' operations without the window: the searches with their scopes, pairs,
// stop and errors; the designation of parts; the removals; the parts for redistribution, whose
// pieces GEOS checks; the options of section "Utilits".

#include <geos_c.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygons_sort.h"
#include "model/services/utilities.h"
#include "../polygon_builders.h"
#include "project/undo.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

using Pol = std::shared_ptr<tavPolygon>;
using XY = QList<std::pair<double, double>>;

// Everything an operation tells the window, in order.
class RecordingSink : public Utilits::UtilitsSink {
public:
    void SetStatus(const QString& text) override {
        statuses << text;
        if (onStatus) onStatus(text);
    }
    void SetRunState(bool running) override { runStates << running; }
    void ShowZamech(const QString& remarks) override { zamech << remarks; }
    void ContoursChanged() override { ++changed; }
    QString Status() const { return statuses.isEmpty() ? QString() : statuses.last(); }

    QStringList statuses;
    QList<bool> runStates;
    QStringList zamech;
    int changed = 0;
    std::function<void(const QString&)> onStatus;
};

// A project with an undo stack behind the hook and the progress bar counted.
class Utilities : public testing::Test {
protected:
    void SetUp() override {
        auto& st = Servis::startup();
        st.AddUndoHook = [this](quint8 scope, quint8 kind) {
            stacks.AddUndo(scope, kind, refresh);
            undoKinds << kind;
        };
        st.ProgressStartHook = [this] { ++progress; };
        st.ProgressEndHook = [this] { --progress; };
        Utilits::worksBox() = {};
        Utilits::CollectWorksBoxHook() = nullptr;
    }
    void TearDown() override { EXPECT_EQ(progress, 0) << "the progress bar is left shown"; }

    Pol Add(const XY& xy, qint32 kind, const QString& name) {
        auto p = MakeContour(xy, kind, name);
        Servis::project().collPolygons.Add(p, name);
        return p;
    }
    static QStringList Names() {
        QStringList n;
        for (const auto& p : Servis::project().collPolygons) n << p->Name;
        return n;
    }
    void Undo() { stacks.Undo(refresh); }

    RecordingSink sink;
    Undo::UndoStacks stacks;
    Undo::Refresh refresh;
    QList<quint8> undoKinds;
    int progress = 0;
};

// ---- Searches

TEST_F(Utilities, EmptyProjectSearchesFindNothing) {
    Utilits::UtilitsOptions o;
    struct Case {
        void (*run)(const Utilits::UtilitsOptions&, RecordingSink&);
        QString status;
    } cases[] = {
        {[](const Utilits::UtilitsOptions&, RecordingSink& s) { Utilits::SearchCrossItself(s); },
         QStringLiteral("Поиск закончен. Самопересечения не найдены")},
        {[](const Utilits::UtilitsOptions& op, RecordingSink& s) { Utilits::SearchCross(op, s); },
         QStringLiteral("Поиск закончен. Пересечения не найдены")},
        {[](const Utilits::UtilitsOptions& op, RecordingSink& s) { Utilits::SearchDistance(op, s); },
         QStringLiteral("Поиск закончен. Точки, расположенные ближе чем 1 см. друг от друга, не найдены")},
    };
    for (const auto& c : cases) {
        RecordingSink s;
        c.run(o, s);
        EXPECT_EQ(s.Status(), c.status);
        EXPECT_TRUE(s.zamech.isEmpty());
        EXPECT_EQ(s.runStates, (QList<bool>{true, false}));
    }
    EXPECT_TRUE(undoKinds.isEmpty());
}

TEST_F(Utilities, EmptyProjectOtherOperationsChangeNothing) {
    Utilits::UtilitsOptions o;
    Utilits::AutoNumChasti(sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Контуры отсутствуют"));
    Utilits::ChastiProtocol(sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Контуры отсутствуют"));
    Utilits::DeleteDouble(true, nullptr, true, sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Не найдены дубликаты контуров"));
    Utilits::DeleteLittle(true, o, sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Не найдены контуры с площадью меньше заданной"));
    EXPECT_TRUE(undoKinds.isEmpty());
    EXPECT_EQ(sink.changed, 0);
    EXPECT_FALSE(Servis::project().boolSaveZapros);
}

TEST_F(Utilities, BowTieGivesItsSelfCheckRemarks) {
    Add({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 5, QStringLiteral("Б"));
    Add(Rect(100, 100, 10, 10), 5, QStringLiteral("Г"));
    auto off = Add({{200, 0}, {210, 10}, {210, 0}, {200, 10}}, 5, QStringLiteral("О"));
    off->ToDoc = false;  // out of the document: not examined
    Utilits::SearchCrossItself(sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Поиск закончен"));
    ASSERT_EQ(sink.zamech.size(), 1);
    EXPECT_TRUE(sink.zamech[0].startsWith(QStringLiteral("Контур 'Б': Пересечение линий"))) << sink.zamech[0];
    EXPECT_FALSE(sink.zamech[0].contains(QStringLiteral("'О'")));
    EXPECT_TRUE(sink.zamech[0].endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(sink.runStates, (QList<bool>{true, false}));
}

TEST_F(Utilities, OverlapsAreReportedOnlyWhenAskedAndNeverForAHole) {
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("A"));
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("B"));
    auto outer = Add(Rect(100, 0, 30, 30), 5, QStringLiteral("C"));
    auto hole = Add(Rect(105, 5, 20, 20), 30, QStringLiteral("H"));
    Add(Rect(110, 10, 5, 5), 5, QStringLiteral("D"));  // inside the hole of C
    model_test::AddInner(*outer, hole);

    Utilits::UtilitsOptions o;
    Utilits::SearchCross(o, sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Поиск закончен. Пересечения не найдены"));
    EXPECT_TRUE(sink.zamech.isEmpty());

    o.blnNaklad = true;
    RecordingSink withOverlap;
    Utilits::SearchCross(o, withOverlap);
    EXPECT_EQ(withOverlap.Status(), QStringLiteral("Поиск закончен"));
    EXPECT_EQ(withOverlap.zamech, QStringList{QStringLiteral("Контур 'A' накладывается на контур 'B'\r\n")});
}

TEST_F(Utilities, InnerContoursOverlapOnlyUnderOneParentName) {
    auto p1 = Add(Rect(0, 0, 30, 30), 5, QStringLiteral("P"));
    auto p2 = Add(Rect(0, 100, 30, 30), 5, QStringLiteral("Q"));
    auto h1 = Add(Rect(5, 5, 10, 10), 30, QStringLiteral("h1"));
    auto h2 = Add(Rect(5, 5, 10, 10), 30, QStringLiteral("h2"));
    model_test::AddInner(*p1, h1);
    Utilits::UtilitsOptions o;
    o.blnNaklad = true;
    Utilits::SearchCross(o, sink);  // h2 has no parent
    EXPECT_TRUE(sink.zamech.isEmpty()) << sink.zamech.join(QString());
    model_test::AddInner(*p2, h2);  // parents of different names
    RecordingSink other;
    Utilits::SearchCross(o, other);
    EXPECT_TRUE(other.zamech.isEmpty()) << other.zamech.join(QString());
    p2->Name = p1->Name;
    RecordingSink same;
    Utilits::SearchCross(o, same);
    EXPECT_EQ(same.zamech, QStringList{QStringLiteral("Контур 'h1' накладывается на контур 'h2'\r\n")});
}

TEST_F(Utilities, PairsOfTheCrossingSearch) {
    // boxes that only touch are not paired; two neighbours never; a neighbour crossing a formed
    // parcel comes second
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("A"));
    Add(Rect(10, 0, 10, 10), 5, QStringLiteral("T"));   // touches A along X = 10
    Add(Rect(0, 10, 10, 10), 5, QStringLiteral("U"));   // touches A along Y = 10
    Add(Rect(100, 0, 10, 10), 20, QStringLiteral("N1"));
    Add(Rect(105, 5, 10, 10), 20, QStringLiteral("N2"));
    Add(Rect(98, 1, 4, 2), 5, QStringLiteral("F"));  // crosses N1 only
    Utilits::UtilitsOptions o;
    Utilits::SearchCross(o, sink);
    const QString pairs = sink.statuses.filter(QStringLiteral("Поиск пересечений")).join(QLatin1Char('|'));
    EXPECT_EQ(pairs, QStringLiteral("Поиск пересечений контура 'F' и контура 'N1'")) << pairs.toStdString();
    ASSERT_EQ(sink.zamech.size(), 1);
    EXPECT_TRUE(sink.zamech[0].startsWith(QStringLiteral("Контур 'F' (линия"))) << sink.zamech[0];
    EXPECT_TRUE(sink.zamech[0].contains(QStringLiteral("пересекает контур 'N1'")));
}

// Many parcels of every size, a few across the whole block, and neighbours: the search meets
// exactly the pairs of a walk over all pairs (boxes overlapping, not only touching), in its order.
TEST_F(Utilities, CrossingSearchMeetsThePairsOfTheWholeWalkInItsOrder) {
    std::mt19937 rng(52);
    std::uniform_real_distribution<double> at(0, 1000), size(1, 60);
    struct Item {
        QString name;
        double x, y, w, h;
        bool parcel;
    };
    std::vector<Item> items;
    for (int k = 0; k < 400; ++k) {
        const bool big = k % 97 == 5;
        const double w = big ? 900 : size(rng), h = big ? 700 : size(rng);
        // some on a 10 m grid, so that boxes share their edges
        const double x = k % 3 == 0 ? std::round(at(rng) / 10) * 10 : at(rng), y = k % 3 == 0 ? std::round(at(rng) / 10) * 10 : at(rng);
        items.push_back({QStringLiteral("К%1").arg(k + 1), x, y, k % 3 == 0 ? 10 : w, k % 3 == 0 ? 10 : h, k % 4 != 1});
        Add(Rect(x, y, items.back().w, items.back().h), items.back().parcel ? 5 : 20, items.back().name);
    }
    QStringList expected;
    const auto n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        if (!items[i].parcel) continue;
        for (int j = n - 1; j >= 0; --j) {
            if (items[j].parcel && j <= i) continue;
            const Item &a = items[i], &b = items[j];
            if (a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y)
                expected << QStringLiteral("Поиск пересечений контура '") + a.name + QStringLiteral("' и контура '") +
                                b.name + QLatin1Char('\'');
        }
    }
    Utilits::UtilitsOptions o;
    Utilits::SearchCross(o, sink);
    const QStringList pairs = sink.statuses.filter(QStringLiteral("Поиск пересечений"));
    EXPECT_GT(expected.size(), 200);
    EXPECT_EQ(pairs, expected);
}

TEST_F(Utilities, StopEndsTheCrossingSearchAndLeavesTheFlagClear) {
    for (int k = 0; k < 4; ++k) {
        const double x = 20.0 * k;
        Add(Rect(x, 0, 10, 10), 5, QStringLiteral("A%1").arg(k));
        Add(Rect(x + 5, 5, 10, 10), 5, QStringLiteral("B%1").arg(k));
    }
    // the user presses Stop while A1 is being paired
    sink.onStatus = [](const QString& text) {
        if (text.contains(QStringLiteral("'A1'"))) Servis::startup().blnStop = true;
    };
    Servis::startup().blnStop = true;  // left set by an earlier run elsewhere: cleared at the start
    Utilits::UtilitsOptions o;
    Utilits::SearchCross(o, sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Поиск прерван"));
    ASSERT_EQ(sink.zamech.size(), 1);  // what was found before Stop
    EXPECT_TRUE(sink.zamech[0].contains(QStringLiteral("'A0'")));
    EXPECT_FALSE(sink.zamech[0].contains(QStringLiteral("'A3'")));
    EXPECT_EQ(sink.runStates, (QList<bool>{true, false}));
    EXPECT_FALSE(Servis::startup().blnStop);

    // stopped before anything was found
    Servis::startup().DoEventsHook = [] { Servis::startup().blnStop = true; };
    RecordingSink early;
    Utilits::SearchCross(o, early);
    EXPECT_EQ(early.Status(), QStringLiteral("Поиск прерван. Пересечения не найдены"));
    EXPECT_TRUE(early.zamech.isEmpty());
}

TEST_F(Utilities, AnErrorInASearchReturnsTheWindowToIdle) {
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("A"));
    auto bad = Add(Rect(5, 5, 10, 10), 5, QStringLiteral("B"));
    bad->objTochki->Item(2)->X = std::numeric_limits<double>::quiet_NaN();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QString(), platform::vbOK);
    Utilits::UtilitsOptions o;
    Utilits::SearchCross(o, sink);
    EXPECT_EQ(sink.runStates, (QList<bool>{true, false}));
    EXPECT_TRUE(sink.zamech.isEmpty());
    EXPECT_FALSE(Servis::startup().blnStop);
}

TEST_F(Utilities, CloseSidesAndTheirRemoval) {
    // P1, P2, P3 each 3 cm from the one before; the side 4-5 is exactly 5 cm
    auto a = Add({{0, 0}, {0, 0.03}, {0, 0.06}, {10, 10}, {10, 0.05}, {10, 0}}, 5, QStringLiteral("A"));
    Utilits::UtilitsOptions o;
    o.dblDistance = 0.4;  // rounds to 0
    Utilits::SearchDistance(o, sink);
    EXPECT_EQ(sink.statuses, QStringList{QStringLiteral("Поиск точек с расстоянием в 0 см. не производится")});
    EXPECT_TRUE(sink.runStates.isEmpty());
    EXPECT_EQ(progress, 0);

    o.dblDistance = 5;
    RecordingSink found;
    Utilits::SearchDistance(o, found);
    EXPECT_EQ(found.Status(), QStringLiteral("Поиск закончен"));
    EXPECT_EQ(found.zamech, QStringList{QStringLiteral("A. Расстояние н6 - н5 = 5 см.\r\n"
                                                       "A. Расстояние н3 - н2 = 3 см.\r\n"
                                                       "A. Расстояние н2 - н1 = 3 см.\r\n")});
    EXPECT_EQ(a->objTochki->Count(), 6);
    EXPECT_TRUE(undoKinds.isEmpty());

    o.blnDistanceDelete = true;
    RecordingSink removed;
    Utilits::SearchDistance(o, removed);
    QStringList left;
    for (const auto& t : *a->objTochki) left << t->Name();
    EXPECT_EQ(left, (QStringList{"1", "4", "5"}));
    EXPECT_EQ(undoKinds, QList<quint8>{47});
    EXPECT_EQ(stacks.UndoToolTip(), QStringLiteral("Отменить: Удаление близкорасположенных точек"));
    EXPECT_TRUE(Servis::project().boolSaveZapros);
    Undo();
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->objTochki->Count(), 6);
}

// ---- Designation

QString Obozn(const Pol& p) { return p->IsObozn2 ? p->Obozn2.str() : QString(); }

TEST_F(Utilities, NoParcelsNoDesignation) {
    Add(Rect(0, 0, 10, 10), 68, QStringLiteral("x"));
    Servis::PolygonsSort();
    Utilits::AutoNumChasti(sink);
    EXPECT_EQ(sink.statuses, QStringList{QStringLiteral("Контуры отсутствуют")});
    EXPECT_TRUE(undoKinds.isEmpty());
    EXPECT_FALSE(Servis::project().boolSaveZapros);
}

TEST_F(Utilities, PartsOfAFormedParcelAreDesignatedInOrder) {
    Add(Rect(0, 0, 100, 100), 5, QStringLiteral("ЗУ1"));
    auto q1 = Add(Rect(10, 10, 10, 10), 50, QStringLiteral("часть а"));
    auto old = Add(Rect(30, 10, 10, 10), 45, QStringLiteral("учтенная"));  // existing part
    auto off = Add(Rect(50, 10, 10, 10), 50, QStringLiteral("вне"));
    off->ToDoc = false;
    auto q2 = Add(Rect(70, 10, 10, 10), 50, QStringLiteral("часть б"));
    // parentless parts of source parcels over the project
    auto f1 = Add(Rect(500, 0, 10, 10), 68, QStringLiteral("r1"));
    auto f2 = Add(Rect(600, 0, 10, 10), 68, QStringLiteral("r2"));
    Servis::PolygonsSort();
    Utilits::AutoNumChasti(sink);
    EXPECT_EQ(Obozn(q1), QStringLiteral("чзу1"));
    EXPECT_EQ(Obozn(q2), QStringLiteral("чзу2"));
    EXPECT_EQ(Obozn(old), QString());
    EXPECT_EQ(Obozn(off), QString());
    EXPECT_EQ(q1->Name, QStringLiteral("часть а"));
    EXPECT_EQ(Obozn(f1), QStringLiteral("п1"));
    EXPECT_EQ(Obozn(f2), QStringLiteral("п2"));
    EXPECT_EQ(undoKinds, QList<quint8>{34});
    EXPECT_TRUE(Servis::project().boolSaveZapros);
    EXPECT_EQ(sink.Status(), QStringLiteral("Обозначение присвоены"));

    // nothing qualifies: the step is recorded all the same
    for (const auto& p : {q1, q2, f1, f2}) p->ToDoc = false;
    RecordingSink none;
    Utilits::AutoNumChasti(none);
    EXPECT_EQ(none.Status(), QStringLiteral("Поиск закончен"));
    EXPECT_EQ(undoKinds.size(), 2);
}

TEST_F(Utilities, MultiContourParcelsAndParts) {
    // a two-contour formed parcel; a two-contour formed part over both contours and one more
    // part on the second
    Add(Rect(0, 5000, 100, 100), 7, QStringLiteral("ЗУ1(1)"));
    Add(Rect(200, 5000, 100, 100), 7, QStringLiteral("ЗУ1(2)"));
    auto qa = Add(Rect(10, 5010, 20, 20), 52, QStringLiteral("чзу1(1)"));
    auto qb = Add(Rect(210, 5010, 20, 20), 52, QStringLiteral("чзу1(2)"));
    auto single = Add(Rect(250, 5050, 20, 20), 50, QStringLiteral("q"));
    Servis::PolygonsSort();
    Utilits::AutoNumChasti(sink);
    EXPECT_EQ(Obozn(qa), QStringLiteral("чзу1(1)"));
    EXPECT_EQ(Obozn(qb), QStringLiteral("чзу1(2)"));
    EXPECT_EQ(Obozn(single), QStringLiteral("чзу2"));  // the group's later contour takes no number
}

TEST_F(Utilities, ProtocolPartsOfCeasingParcels) {
    Add(Rect(0, 0, 100, 100), 15, QStringLiteral("50:01:0101010:1"));
    auto a = Add(Rect(10, 10, 10, 10), 68, QStringLiteral("x1"));
    auto b = Add(Rect(50, 50, 10, 10), 68, QStringLiteral("x2"));
    auto free = Add(Rect(500, 0, 10, 10), 68, QStringLiteral("x3"));
    Servis::PolygonsSort();
    Utilits::AutoNumChasti(sink);
    EXPECT_EQ(Obozn(a), QStringLiteral("п1"));
    EXPECT_EQ(Obozn(b), QStringLiteral("п2"));
    EXPECT_EQ(Obozn(free), QStringLiteral("п1"));
}

// ---- Removals

TEST_F(Utilities, DuplicatesOfOneKindGoInOneStep) {
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("A"));
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("B"));
    Add(Rect(50, 0, 10, 10), 5, QStringLiteral("X"));
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("C"));
    Add(Rect(0, 0, 10, 10), 20, QStringLiteral("N"));  // the same points, another kind
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Удалить дубликаты контуров с одинаковой геометрией и типом контуров?"),
                      platform::vbNo);
    EXPECT_EQ(Utilits::DeleteDouble(false, nullptr, true, sink), 0);
    EXPECT_EQ(Names().size(), 5);
    EXPECT_TRUE(sink.statuses.isEmpty());

    EXPECT_EQ(Utilits::DeleteDouble(true, nullptr, true, sink), 2);
    EXPECT_EQ(Names(), (QStringList{"A", "X", "N"}));
    EXPECT_EQ(sink.Status(), QStringLiteral("Удалено контуров: 2"));
    EXPECT_EQ(sink.changed, 1);
    EXPECT_EQ(undoKinds, QList<quint8>{43});
    Undo();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "X", "C", "N"}));

    RecordingSink again;
    Utilits::DeleteDouble(true, nullptr, true, again);
    Utilits::DeleteDouble(true, nullptr, true, again);
    EXPECT_EQ(again.Status(), QStringLiteral("Не найдены дубликаты контуров"));

    // on a collection of its own: no undo step, the project untouched
    PolygonList results;
    results.Add(MakeContour(Rect(0, 0, 5, 5), 68));
    results.Add(MakeContour(Rect(0, 0, 5, 5), 68));
    const auto before = undoKinds.size();
    EXPECT_EQ(Utilits::DeleteDouble(true, &results, false, again), 1);
    EXPECT_EQ(results.Count(), 1);
    EXPECT_EQ(undoKinds.size(), before);
}

TEST_F(Utilities, OnlySmallNeighboursAreRemoved) {
    Add(Rect(0, 0, 2, 2), 5, QStringLiteral("own"));          // 4 sq. m, the engineer's own
    Add(Rect(10, 0, 2, 2), 20, QStringLiteral("small"));      // 4
    Add(Rect(20, 0, 2, 5), 20, QStringLiteral("limit"));      // 10, exactly the limit
    Add(Rect(30, 0, 10, 10), 20, QStringLiteral("large"));
    Utilits::UtilitsOptions o;
    o.dblLittle = 0;
    Utilits::DeleteLittle(false, o, sink);  // asks nothing
    EXPECT_EQ(sink.Status(), QStringLiteral("Не найдены контуры с площадью меньше заданной"));

    o.dblLittle = 10;
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Удалить контуры с площадью менее 10кв.м.?"), platform::vbYes);
    Utilits::DeleteLittle(false, o, sink);
    EXPECT_EQ(Names(), (QStringList{"own", "limit", "large"}));
    EXPECT_EQ(sink.Status(), QStringLiteral("Удалено контуров: 1"));
    EXPECT_EQ(undoKinds, QList<quint8>{36});
    EXPECT_EQ(sink.changed, 1);
}

TEST_F(Utilities, ContoursFarFromTheObjectOfWorks) {
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("main"));
    Add(Rect(19, 0, 5, 5), 20, QStringLiteral("near"));   // 9 m beyond
    Add(Rect(21, 0, 5, 5), 20, QStringLiteral("far"));    // 11 m beyond
    Add(Rect(0, -16, 5, 5), 20, QStringLiteral("west"));  // 11 m beyond on Y
    Add(Rect(100, 100, 5, 5), 5, QStringLiteral("own"));  // a main object of the document stays

    Utilits::DeleteFar(false, sink);  // no box yet: asks nothing
    EXPECT_EQ(sink.statuses, QStringList{QStringLiteral("Не определены контуры объекта работ")});

    Utilits::worksBox() = {0, 10, 0, 10};
    Utilits::DeleteFar(true, sink);
    EXPECT_EQ(Names(), (QStringList{"main", "near", "own"}));
    EXPECT_EQ(sink.Status(), QStringLiteral("Удалено контуров: 2"));
    EXPECT_EQ(undoKinds, QList<quint8>{45});
    Utilits::DeleteFar(true, sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Не найдены контуры, расположенные за пределами объекта"));
}

// ---- Parts for redistribution

constexpr double X0 = 452310.0, Y0 = 1351870.0;

XY Shift(const XY& xy) {
    XY s;
    for (const auto& [x, y] : xy) s.append({X0 + x, Y0 + y});
    return s;
}

// GEOS as the reference of the pieces.
class Geos {
public:
    Geos() : h_(GEOS_init_r()) {}
    ~Geos() {
        for (auto* g : owned_) GEOSGeom_destroy_r(h_, g);
        GEOS_finish_r(h_);
    }
    GEOSGeometry* Polygon(const XY& ring, const QList<XY>& holes = {}) {
        auto linear = [this](const XY& r) {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h_, static_cast<unsigned>(r.size() + 1), 2);
            for (qsizetype i = 0; i <= r.size(); ++i) {
                const auto& p = r[i % r.size()];
                GEOSCoordSeq_setXY_r(h_, seq, static_cast<unsigned>(i), p.first, p.second);
            }
            return GEOSGeom_createLinearRing_r(h_, seq);
        };
        std::vector<GEOSGeometry*> inner;
        for (const XY& h : holes) inner.push_back(linear(h));
        return Own(GEOSGeom_createPolygon_r(h_, linear(ring), inner.data(), static_cast<unsigned>(inner.size())));
    }
    // The union of the geometries, which stay as they are.
    GEOSGeometry* Union(const std::vector<GEOSGeometry*>& parts) {
        std::vector<GEOSGeometry*> copies;
        for (const GEOSGeometry* p : parts) copies.push_back(GEOSGeom_clone_r(h_, p));
        GEOSGeometry* all = GEOSGeom_createCollection_r(h_, GEOS_GEOMETRYCOLLECTION, copies.data(),
                                                        static_cast<unsigned>(copies.size()));
        GEOSGeometry* u = Own(GEOSUnaryUnion_r(h_, all));
        GEOSGeom_destroy_r(h_, all);
        return u;
    }
    GEOSGeometry* Of(const tavPolygon& p) {
        XY ring;
        for (const auto& t : *p.objTochki) ring.append({t->X, t->Y});
        return Polygon(ring);
    }
    GEOSGeometry* Own(GEOSGeometry* g) {
        owned_.push_back(g);
        return g;
    }
    // The polygons of a result, each on its own.
    std::vector<const GEOSGeometry*> Parts(const GEOSGeometry* g) {
        std::vector<const GEOSGeometry*> parts;
        for (int i = 0; i < GEOSGetNumGeometries_r(h_, g); ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(h_, g, i);
            double area = 0;
            GEOSArea_r(h_, part, &area);
            if (area > 1e-9) parts.push_back(part);
        }
        return parts;
    }
    double Area(const GEOSGeometry* g) {
        double a = 0;
        GEOSArea_r(h_, g, &a);
        return a;
    }
    double Length(const GEOSGeometry* g) {
        double l = 0;
        GEOSLength_r(h_, g, &l);
        return l;
    }
    GEOSContextHandle_t h() const { return h_; }

private:
    GEOSContextHandle_t h_;
    std::vector<GEOSGeometry*> owned_;
};

TEST_F(Utilities, RedistributionPiecesAgreeWithGeos) {
    // one ceasing parcel; two adjacent formed parcels over it, each reaching out on its side,
    // crossing its sides at (0, 10) and (20, 0), and leaving its ends uncovered
    const XY c = Shift(Rect(-2, 0, 24, 10));
    const XY f1 = Shift({{0, 0}, {0, 12}, {10, 12}, {10, 10}, {10, 0}});
    const XY f2 = Shift({{10, -3}, {10, 0}, {10, 10}, {20, 10}, {20, -3}});
    Add(c, 15, QStringLiteral("50:01:0101010:1"));
    Add(f1, 5, QStringLiteral("ЗУ1"));
    Add(f2, 5, QStringLiteral("ЗУ2"));
    Add(Shift(Rect(100, 100, 5, 5)), 68, QStringLiteral("п1"));  // the name п1 is taken
    Servis::PolygonsSort();
    Utilits::ChastiProtocol(sink);
    EXPECT_EQ(sink.Status(), QStringLiteral("Сформировано контуров: 6. Ошибок: 0"));
    EXPECT_TRUE(sink.zamech.isEmpty());
    EXPECT_EQ(undoKinds, QList<quint8>{44});
    EXPECT_EQ(sink.changed, 1);
    EXPECT_TRUE(Servis::project().boolSaveZapros);
    ASSERT_EQ(Servis::project().collPolygons.Count(), 10);

    Geos g;
    GEOSGeometry* C = g.Polygon(c);
    GEOSGeometry* F1 = g.Polygon(f1);
    GEOSGeometry* F2 = g.Polygon(f2);
    std::vector<const GEOSGeometry*> expected;
    for (GEOSGeometry* F : {F1, F2})
        for (const auto* part : g.Parts(g.Own(GEOSIntersection_r(g.h(), F, C)))) expected.push_back(part);
    GEOSGeometry* UF = g.Own(GEOSUnion_r(g.h(), F1, F2));
    for (const auto* part : g.Parts(g.Own(GEOSSymDifference_r(g.h(), UF, C)))) expected.push_back(part);
    ASSERT_EQ(expected.size(), 6u);

    QStringList names;
    QSet<QString> crossingNames;
    std::vector<bool> matched(expected.size(), false);
    for (qsizetype k = 5; k <= 10; ++k) {
        const auto& r = Servis::project().collPolygons.Item(k);
        names << r->Name;
        EXPECT_EQ(r->TipPod, 68);
        for (const auto& t : *r->objTochki) {
            EXPECT_FALSE(t->Name().isEmpty()) << "an unnumbered point";
            const double x = t->X - X0, y = t->Y - Y0;
            if ((std::abs(x) < 1e-6 && std::abs(y - 10) < 1e-6) || (std::abs(x - 20) < 1e-6 && std::abs(y) < 1e-6))
                crossingNames.insert(t->Name());
        }
        GEOSGeometry* R = g.Of(*r);
        bool found = false;
        for (std::size_t e = 0; e < expected.size() && !found; ++e) {
            if (matched[e]) continue;
            GEOSGeometry* diff = g.Own(GEOSSymDifference_r(g.h(), R, expected[e]));
            if (g.Area(diff) <= 0.001 * g.Length(expected[e])) matched[e] = found = true;
        }
        EXPECT_TRUE(found) << "piece " << r->Name.toStdString() << " of area " << r->TAVrealAbs();
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"п2", "п3", "п4", "п5", "п6", "п7"}));
    // the crossings take the project's free numbers, one each
    EXPECT_EQ(crossingNames, (QSet<QString>{"6", "7"}));

    Undo();
    EXPECT_EQ(Names(), (QStringList{"50:01:0101010:1", "ЗУ1", "ЗУ2", "п1"}));
}

// Parcels for the redistribution: an outline and the inner contours that are its holes.
struct Land {
    XY outline;
    QList<XY> holes;
};
struct GroupCase {
    const char* name;
    QList<Land> formed, ceasing;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class RedistributionGroups : public Utilities, public testing::WithParamInterface<GroupCase> {};

// Formed and ceasing parcels in groups that do not touch one another: every group takes part. The
// pieces match GEOS's pieces of the pairwise intersections and of the symmetric difference of all
// formed land with all ceasing land, cover both lands together and never overlap one another.
TEST_P(RedistributionGroups, EveryGroupTakesPart) {
    const GroupCase& c = GetParam();
    Geos g;
    std::vector<GEOSGeometry*> formed, ceasing;
    int inner = 0;
    auto add = [&](const QList<Land>& lands, qint32 kind, const QString& prefix, std::vector<GEOSGeometry*>& out) {
        for (const Land& land : lands) {
            Add(Shift(land.outline), kind, prefix + QString::number(out.size() + 1));
            QList<XY> holes;
            for (const XY& h : land.holes) {
                holes << Shift(h);
                Add(Shift(h), 30, QStringLiteral("в") + QString::number(++inner));
            }
            out.push_back(g.Polygon(Shift(land.outline), holes));
        }
    };
    add(c.formed, 5, QStringLiteral("ЗУ"), formed);
    add(c.ceasing, 15, QStringLiteral("50:01:0101010:"), ceasing);
    const qsizetype before = Servis::project().collPolygons.Count();
    Servis::PolygonsSort();
    for (const auto& P : Servis::project().collPolygonsUch)
        ASSERT_EQ(P->VnutrKonturs->Count(), P->TipPod == 15 ? c.ceasing[P->Name.section(':', 3).toInt() - 1].holes.size()
                                                            : 0)
            << "the fixture's holes belong to their parcels";
    Utilits::ChastiProtocol(sink);
    const qsizetype made = Servis::project().collPolygons.Count() - before;
    EXPECT_EQ(sink.Status(), QStringLiteral("Сформировано контуров: %1. Ошибок: 0").arg(made));
    EXPECT_EQ(undoKinds, QList<quint8>{44});

    std::vector<const GEOSGeometry*> expected;
    for (GEOSGeometry* C : ceasing)
        for (GEOSGeometry* F : formed)
            for (const auto* part : g.Parts(g.Own(GEOSIntersection_r(g.h(), F, C)))) expected.push_back(part);
    GEOSGeometry* UF = g.Union(formed);
    GEOSGeometry* UC = g.Union(ceasing);
    for (const auto* part : g.Parts(g.Own(GEOSSymDifference_r(g.h(), UF, UC)))) expected.push_back(part);

    // The result contours as pieces: a contour lying within the one before it is that one's hole.
    std::vector<GEOSGeometry*> pieces;
    XY outer;
    QList<XY> holes;
    for (qsizetype k = before + 1; k <= before + made; ++k) {
        const auto& r = Servis::project().collPolygons.Item(k);
        EXPECT_EQ(r->TipPod, 68);
        XY ring;
        for (const auto& t : *r->objTochki) ring.append({t->X, t->Y});
        if (!outer.isEmpty() && g.Area(g.Own(GEOSDifference_r(g.h(), g.Polygon(ring), g.Polygon(outer)))) < 1e-6) {
            holes << ring;
            continue;
        }
        if (!outer.isEmpty()) pieces.push_back(g.Polygon(outer, holes));
        outer = ring;
        holes.clear();
    }
    if (!outer.isEmpty()) pieces.push_back(g.Polygon(outer, holes));

    double area = 0, length = 0;
    for (GEOSGeometry* p : pieces) area += g.Area(p), length += g.Length(p);
    const double allowed = 0.001 * length;
    EXPECT_NEAR(area, g.Area(g.Own(GEOSUnion_r(g.h(), UF, UC))), allowed) << "the pieces cover both lands";
    EXPECT_NEAR(area, g.Area(g.Union(pieces)), allowed) << "pieces overlap";
    EXPECT_EQ(pieces.size(), expected.size());
    std::vector<bool> matched(expected.size(), false);
    for (GEOSGeometry* p : pieces) {
        bool found = false;
        for (std::size_t e = 0; e < expected.size() && !found; ++e) {
            if (matched[e]) continue;
            GEOSGeometry* diff = g.Own(GEOSSymDifference_r(g.h(), p, expected[e]));
            if (g.Area(diff) <= 0.001 * g.Length(expected[e])) matched[e] = found = true;
        }
        EXPECT_TRUE(found) << "a piece of area " << g.Area(p) << " that GEOS does not give";
    }

    Undo();
    EXPECT_EQ(Servis::project().collPolygons.Count(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Utilities, RedistributionGroups,
    testing::Values(
        // each formed parcel over part of its own ceasing parcel, the two pairs 100 m apart
        GroupCase{"TwoFormedApartOverTwoCeasing",
                  {{Rect(-5, 5, 10, 10), {}}, {Rect(95, 5, 10, 10), {}}},
                  {{Rect(0, 0, 30, 20), {}}, {Rect(100, 0, 30, 20), {}}}},
        // two adjacent formed parcels reaching from one ceasing parcel over the gap to the other
        GroupCase{"FormedInOneGroupCeasingInTwo",
                  {{Rect(10, 5, 20, 10), {}}, {Rect(30, 5, 20, 10), {}}},
                  {{Rect(0, 0, 20, 20), {}}, {Rect(40, 0, 20, 20), {}}}},
        // a ceasing ring cut by two formed parcels apart on either side, a third formed parcel in
        // its hole: the hole must last through both cuts
        GroupCase{"CeasingRingCutOnTwoSides",
                  {{Rect(-5, 5, 10, 10), {}}, {Rect(35, 25, 10, 10), {}}, {Rect(17, 17, 6, 6), {}}},
                  {{Rect(0, 0, 40, 40), {Rect(15, 15, 10, 10)}}}},
        // four formed parcels around a square that none of them covers, over one ceasing parcel:
        // the square is ceasing land outside every formed parcel
        GroupCase{"FormedAroundAGap",
                  {{Rect(0, 0, 20, 10), {}}, {Rect(20, 0, 10, 20), {}}, {Rect(10, 20, 20, 10), {}}, {Rect(0, 10, 10, 20), {}}},
                  {{Rect(0, 0, 30, 30), {}}}}),
    [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST_F(Utilities, RedistributionWithoutOneSide) {
    Add(Rect(0, 0, 10, 10), 5, QStringLiteral("ЗУ1"));
    Servis::PolygonsSort();
    Utilits::ChastiProtocol(sink);
    EXPECT_EQ(sink.Status(),
              QStringLiteral("Контуры образуемых и/или прекращающих существование участков отсутствуют"));
    // a ceasing parcel left out for its self-intersection: said in the status, no remarks window
    Add({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 15, QStringLiteral("50:01:0101010:1"));
    Servis::PolygonsSort();
    RecordingSink bow;
    Utilits::ChastiProtocol(bow);
    EXPECT_EQ(bow.Status(),
              QStringLiteral("Контуры образуемых и/или прекращающих существование участков имеют самопересечения"));
    EXPECT_TRUE(bow.zamech.isEmpty());
    EXPECT_TRUE(undoKinds.isEmpty());
    EXPECT_EQ(Servis::project().collPolygons.Count(), 2);

    // with both sides, the bow-tie is listed in the remarks window
    Add(Rect(0, 0, 10, 10), 15, QStringLiteral("50:01:0101010:2"));
    Servis::PolygonsSort();
    RecordingSink listed;
    Utilits::ChastiProtocol(listed);
    ASSERT_EQ(listed.zamech.size(), 1);
    EXPECT_TRUE(listed.zamech[0].startsWith(
        QStringLiteral("В поиске не были использованы следующие контуры из-за наличия в них самопересечений:\r\n"
                       "Контур '50:01:0101010:1'")));
}

// ---- Options

TEST(UtilitsOptions, EachKeyIsReadOnItsOwn) {
    QFile::remove(tavXML::SettingFilePath());
    const auto defaults = Utilits::UtilitsOptions::Read();
    EXPECT_EQ(defaults.bytAutoNum, 0);
    EXPECT_FALSE(defaults.blnNaklad || defaults.blnDistanceDelete || defaults.blnUtrPointName ||
                 defaults.blnConstructionPointName);
    EXPECT_EQ(defaults.dblDistance, 1);
    EXPECT_EQ(defaults.dblLittle, 10);

    const QString s = QStringLiteral("Utilits");
    struct {
        const char* key;
        const char* value;
    } stored[] = {{"AutoNum", "7"},         {"Naklad", "abc"},   {"UtrPointName", "1"},
                  {"ConstructionPointName", "True"}, {"Distance", "пять"}, {"DistanceDelete", "-1"},
                  {"Little", "2,5"}};
    for (const auto& kv : stored)
        ASSERT_TRUE(tavXML::SaveSettingXML(s, QLatin1String(kv.key), QString::fromUtf8(kv.value)));
    const auto o = Utilits::UtilitsOptions::Read();
    EXPECT_EQ(o.bytAutoNum, 0);
    EXPECT_FALSE(o.blnNaklad);
    EXPECT_TRUE(o.blnUtrPointName);
    EXPECT_TRUE(o.blnConstructionPointName);
    EXPECT_EQ(o.dblDistance, 1);
    EXPECT_TRUE(o.blnDistanceDelete);
    EXPECT_EQ(o.dblLittle, 2.5);
    ASSERT_TRUE(tavXML::SaveSettingXML(s, QStringLiteral("AutoNum"), QStringLiteral("2")));
    EXPECT_EQ(Utilits::UtilitsOptions::Read().bytAutoNum, 2);
    QFile::remove(tavXML::SettingFilePath());
}

}  // namespace
