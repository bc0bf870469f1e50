// Free point numbers and the through numbering of the document's points.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point_numbering.h"
#include "model/polygon/polygon.h"
#include "settings/setting_file.h"
#include "../numbering_reference.h"
#include "support/scripted_ui.h"

namespace {

struct P {
    const char* name;
    double x, y;
    bool isNew;
};

std::shared_ptr<tavPolygon> Contour(qint32 kind, const QList<P>& points, const QString& name = QString()) {
    auto c = std::make_shared<tavPolygon>();
    c->TipPod = kind;
    c->Name = name;
    for (const P& p : points) c->AddTochka(QString::fromUtf8(p.name), p.x, p.y, p.isNew);
    c->KalkMaxMin(true);
    return c;
}

QStringList Names(const tavPolygon& c) {
    QStringList out;
    for (const auto& t : *c.objTochki) out << t->Name();
    return out;
}

PolygonList List(const QList<std::shared_ptr<tavPolygon>>& contours) {
    PolygonList l;
    for (const auto& c : contours) l.Add(c);
    return l;
}

TEST(NextFreePointNumber, SkipsTheProjectsNamesAndKeepsAbove) {
    Servis::project().collPolygons.Add(Contour(5, {{"1", 0, 0, true}, {"2", 0, 1, true}}), QStringLiteral("а"));
    Servis::project().PolAll = Contour(90, {{"4", 5, 5, true}});
    std::shared_ptr<OrderedCollection<QString>> names;
    qint32 counter = 0;
    EXPECT_EQ(Servis::NextFreePointNumber(names, counter), 3);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(Servis::NextFreePointNumber(names, counter), 5);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->Count(), 3);  // the numbers given are not added
}

TEST(AutoNumPointsColl, ModesAndCounters) {
    const QList<P> mixed = {{"", 0, 0, true}, {"с1", 0, 10, false}, {"", 10, 10, true}, {"с2", 10, 0, false}};
    struct Case {
        quint8 mode;
        QStringList names;
    };
    const Case cases[] = {
        {0, {"1", "с1", "2", "с2"}},  // new points only; existing names kept
        {1, {"1", "2", "3", "4"}},    // all points on one counter
        {2, {"1", "1", "2", "2"}},    // new and existing points on counters of their own
        {7, {"1", "2", "3", "4"}},    // any other mode acts as 1
    };
    for (const Case& c : cases) {
        auto contour = Contour(5, mixed);
        contour->TochkiNameClear(c.mode);
        Servis::AutoNumPointsColl(List({contour}), c.mode, false, false, false);
        EXPECT_EQ(Names(*contour), c.names) << int(c.mode);
    }

    // a contour outside the document is passed over; a named new point keeps its name
    auto out = Contour(5, {{"", 0, 0, true}});
    out->ToDoc = false;
    auto named = Contour(5, {{"7", 0, 0, true}, {"", 1, 0, true}});
    Servis::AutoNumPointsColl(List({out, named}), 0, false, false, false);
    EXPECT_EQ(Names(*out), QStringList{""});
    EXPECT_EQ(Names(*named), QStringList({"7", "1"}));

    // with free numbers the project's names are avoided
    Servis::project().collPolygons.Add(Contour(5, {{"1", 50, 50, false}, {"2", 50, 51, false}}), QStringLiteral("а"));
    auto fresh = Contour(5, {{"", 0, 0, true}, {"", 1, 0, true}});
    Servis::AutoNumPointsColl(List({fresh}), 0, false, false, true);
    EXPECT_EQ(Names(*fresh), QStringList({"3", "4"}));
}

TEST(AutoNumPointsColl, ASharedPointIsNamedOnceInEveryContour) {
    // two adjacent parcels sharing the side (0,10)-(10,10); a third contour apart
    auto a = Contour(5, {{"", 0, 0, true}, {"", 10, 0, true}, {"", 10, 10, true}, {"", 0, 10, true}});
    auto b = Contour(5, {{"", 0, 10, true}, {"", 10, 10, true}, {"", 10, 20, true}, {"", 0, 20, true}});
    // an existing point at a shared corner is numbered apart from the new one
    auto c = Contour(5, {{"", 10, 20, false}, {"", 10, 30, true}, {"", 0, 30, true}, {"", 0, 20.0004, true}});
    Servis::AutoNumPointsColl(List({a, b, c}), 1, false, false, false);
    EXPECT_EQ(Names(*a), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Names(*b), QStringList({"4", "3", "5", "6"}));
    // (0, 20.0004) rounds to b's (0, 20) at the two decimals of the default rounding
    EXPECT_EQ(Names(*c), QStringList({"7", "8", "9", "6"}));

    // a contour standing twice is numbered at its first place and keeps the names at its second
    auto d = Contour(5, {{"", 100, 0, true}, {"", 110, 0, true}, {"", 110, 10, true}});
    Servis::AutoNumPointsColl(List({d, a, d}), 1, false, false, false);
    EXPECT_EQ(Names(*d), QStringList({"1", "2", "3"}));
}

TEST(AutoNumPointsColl, InATechnicalPlanOnlySubObjectsShareUnlessAllAreAsked) {
    Servis::project().bytProjectType = 1;
    Servis::project().bytTipTP = 1;
    const QList<P> square = {{"", 0, 0, true}, {"", 10, 0, true}, {"", 10, 10, true}, {"", 0, 10, true}};
    const QList<P> beside = {{"", 10, 0, true}, {"", 20, 0, true}, {"", 20, 10, true}, {"", 10, 10, true}};
    for (bool shareAll : {false, true}) {
        auto building1 = Contour(40, square);
        auto building2 = Contour(40, beside);
        auto sub = Contour(58, beside);
        ASSERT_TRUE(sub->IsSub());
        Servis::AutoNumPointsColl(List({building1, building2, sub}), 0, shareAll, false, false);
        EXPECT_EQ(Names(*building1), QStringList({"1", "2", "3", "4"}));
        if (shareAll) {
            EXPECT_EQ(Names(*building2), QStringList({"2", "5", "6", "3"}));
        } else {
            EXPECT_EQ(Names(*building2), QStringList({"5", "6", "7", "8"}));
        }
        EXPECT_EQ(Names(*sub), Names(*building2)) << shareAll;
    }
}

TEST(AutoNumPointsColl, GivesTheNamesOfThePlainLoop) {
    // Cells of a grid whose corners are shared, some moved below or above the rounding, points
    // new or existing at random, contours outside the document, sub-objects, contours twice.
    struct Pt {
        double x, y;
        bool isNew;
        bool named;
    };
    struct Cell {
        QList<Pt> points;
        qint32 kind;
        bool toDoc;
    };
    std::mt19937 rng(11);
    auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
    QList<Cell> cells;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            Cell cell{{}, chance(30) ? 58 : 5, !chance(10)};
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                const double shift = chance(10) ? 0.001 : (chance(5) ? 0.02 : 0);
                cell.points.append({10.0 * (i + dx) + shift, 10.0 * (j + dy), chance(70), chance(20)});
            }
            cells.append(cell);
        }
    QList<int> order;
    for (int k = 0; k < cells.size(); ++k) order.append(k);
    std::shuffle(order.begin(), order.end(), rng);
    for (int k = 0; k < 5; ++k) order.append(order[k * 3]);

    auto build = [&]() {
        QList<std::shared_ptr<tavPolygon>> made;
        for (const Cell& cell : cells) {
            auto c = std::make_shared<tavPolygon>();
            c->TipPod = cell.kind;
            c->ToDoc = cell.toDoc;
            for (const Pt& p : cell.points) c->AddTochka(p.named ? QStringLiteral("с") : QString(), p.x, p.y, p.isNew);
            c->KalkMaxMin(true);
            made.append(c);
        }
        PolygonList list;
        for (int k : order) list.Add(made[k]);
        return list;
    };
    for (quint8 type : {0, 1})
        for (quint8 mode : {0, 1, 2})
            for (bool shareAll : {false, true}) {
                Servis::project().bytProjectType = type;
                Servis::project().bytTipTP = 1;
                const PolygonList indexed = build();
                const PolygonList plain = build();
                Servis::AutoNumPointsColl(indexed, mode, shareAll, false, false);
                model_test::AutoNumPointsCollPlain(plain, mode, shareAll);
                for (qsizetype k = 1; k <= indexed.Count(); ++k)
                    ASSERT_EQ(Names(*indexed(k)), Names(*plain(k)))
                        << "type " << int(type) << " mode " << int(mode) << " all " << shareAll << " contour " << k;
            }
}

// The project of the through numbering: two adjacent parcels to number and a ceasing one.
class AutoNumPoints : public testing::Test {
protected:
    void SetUp() override {
        auto& pr = Servis::project();
        a = Contour(5, {{"", 0, 0, true}, {"", 10, 0, true}, {"", 10, 10, true}, {"", 0, 10, true}}, "а");
        b = Contour(5, {{"", 0, 10, true}, {"", 10, 10, true}, {"", 10, 20, true}, {"", 0, 20, true}}, "б");
        ceasing = Contour(15, {{"с1", 0, 0, false}, {"с2", 10, 0, false}, {"с3", 10, 20, false}}, "в");
        for (const auto& p : {a, b, ceasing}) {
            pr.collPolygons.Add(p, p->Name);
            pr.collPolygonsUch.Add(p);
        }
        auto& st = Servis::startup();
        st.AddUndoHook = [this](quint8 scope, quint8 kind) {
            undo.append({scope, kind});
            namesAtUndo = Names(*a);
        };
        st.ProgressStartHook = [this] { ++progressShown; };
        st.ProgressEndHook = [this] { --progressShown; };
        st.DrawHook = [this](bool, bool) { ++draws; };
    }
    std::shared_ptr<tavPolygon> a, b, ceasing;
    QList<QPair<quint8, quint8>> undo;
    QStringList namesAtUndo;
    int progressShown = 0;
    int draws = 0;
};

TEST_F(AutoNumPoints, NoChangesNothingAndRecordsNoUndo) {
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Заменить имена точек на сквозную нумерацию?"), platform::vbNo);
    Servis::AutoNumPoints(false);
    EXPECT_TRUE(undo.isEmpty());
    EXPECT_EQ(Names(*a), QStringList({"", "", "", ""}));
    EXPECT_EQ(progressShown, 0);
    EXPECT_FALSE(Servis::project().boolSaveZapros);

    ui->ExpectMessage(QStringLiteral("Заменить имена точек"), platform::vbYes);
    Servis::AutoNumPoints(false);
    ASSERT_EQ(undo.size(), 1);
    EXPECT_EQ(undo[0], (QPair<quint8, quint8>(5, 26)));
    EXPECT_EQ(namesAtUndo, QStringList({"", "", "", ""}));  // recorded before any change
    EXPECT_EQ(Names(*a), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Names(*b), QStringList({"4", "3", "5", "6"}));
    EXPECT_EQ(Names(*ceasing), QStringList({"с1", "с2", "с3"}));
    EXPECT_EQ(progressShown, 0);  // shown and hidden again
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(Servis::project().boolSaveZapros);
}

TEST_F(AutoNumPoints, SettingsOfTheUtilitsSection) {
    // mode 1 renumbers every point; the ceasing parcel's points are numbered when asked
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Utilits"), QStringLiteral("AutoNum"), QStringLiteral("1")));
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Utilits"), QStringLiteral("UtrPointName"), QStringLiteral("True")));
    for (const auto& t : *a->objTochki) t->SetName(QStringLiteral("x"));
    Servis::AutoNumPoints(true);
    EXPECT_EQ(Names(*a), QStringList({"1", "2", "3", "4"}));
    // the ceasing parcel's points are existing, so they match nothing of the new parcels
    EXPECT_EQ(Names(*ceasing), QStringList({"7", "8", "9"}));
    EXPECT_EQ(undo.size(), 1);
}

}  // namespace

namespace {

TEST_F(AutoNumPoints, ModeTwoCountsExistingPointsApart) {
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Utilits"), QStringLiteral("AutoNum"), QStringLiteral("2")));
    a->objTochki->Item(2)->IsNew = false;
    a->objTochki->Item(4)->IsNew = false;
    Servis::AutoNumPoints(true);
    EXPECT_EQ(Names(*a), QStringList({"1", "1", "2", "2"}));
    // b's corner (0, 10) is new where a's is existing: it takes a number of its own
    EXPECT_EQ(Names(*b), QStringList({"3", "2", "4", "5"}));
}

}  // namespace

namespace {

TEST(AutoNumPointsTechnicalPlan, BuildingsApartSubObjectsTakeTheBuildingsNumbers) {
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    const QList<P> square = {{"", 0, 0, true}, {"", 10, 0, true}, {"", 10, 10, true}, {"", 0, 10, true}};
    const QList<P> beside = {{"", 10, 0, true}, {"", 20, 0, true}, {"", 20, 10, true}, {"", 10, 10, true}};
    auto building1 = Contour(40, square, QStringLiteral("1"));
    auto building2 = Contour(40, beside, QStringLiteral("2"));
    auto sub = Contour(58, beside, QStringLiteral("ч1"));
    for (const auto& c : {building1, building2, sub}) pr.collPolygons.Add(c, c->Name);
    Servis::AutoNumPoints(true);
    EXPECT_EQ(Names(*building1), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Names(*building2), QStringList({"5", "6", "7", "8"}));
    EXPECT_EQ(Names(*sub), Names(*building2));
}

}  // namespace
