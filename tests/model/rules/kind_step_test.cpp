// The contour menu's rules without a window: the kind an item assigns, the point-count refusals,
// the renaming by name groups, the binding candidates, the multi-contour default designation and
// the adding of pasted contours.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/rules/kind_step.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<tavPolygon> InProject(const QString& name, qint32 kind, int points = 4) {
    auto c = MakeContour(Rect(0, 0, 10, 10).mid(0, points), kind, name);
    Servis::project().collPolygons.Add(c, name);
    return c;
}

QStringList Keys() {
    QStringList out;
    const auto& coll = Servis::project().collPolygons;
    for (qsizetype i = 1; i <= coll.Count(); ++i) out << coll.Key(i);
    return out;
}

}  // namespace

TEST(KindStep, MenuIndexAndPointCountRule) {
    EXPECT_EQ(Servis::KindOfMenuIndex(30), 30);
    EXPECT_EQ(Servis::KindOfMenuIndex(3400), 34);
    EXPECT_EQ(Servis::KindOfMenuIndex(9300), 93);

    struct Case {
        int points;
        bool closed;  // a last point repeating the first
        qint32 kind;
        bool accepted;
        qsizetype pointsAfter;
    };
    for (const Case& c : QList<Case>{{2, false, 5, false, 2},
                                     {2, true, 5, false, 2},  // the closing point goes first
                                     {4, true, 40, true, 4},
                                     {3, false, 69, true, 3},
                                     {1, false, 82, false, 1},
                                     {2, true, 80, true, 3},  // no closing point dropped for a line
                                     {0, false, 95, true, 0}}) {
        auto p = MakeContour(Rect(0, 0, 10, 10).mid(0, c.points), 0, S("К"));
        if (c.closed) p->AddTochka(S("1"), 0, 0);
        EXPECT_EQ(Servis::AssignKind(*p, c.kind), c.accepted) << c.points << " " << c.kind;
        EXPECT_EQ(p->TipPod, c.accepted ? c.kind : 0) << c.points << " " << c.kind;
        EXPECT_EQ(p->objTochki->Count(), c.pointsAfter) << c.points << " " << c.kind;
    }

    // A multi-contour parcel made a formed parcel gets the parcel code 1; a scheme's points exist.
    auto mk = MakeContour(Rect(0, 0, 10, 10), 7, S("А(1)"));
    mk->KodUch = 3;
    ASSERT_TRUE(Servis::AssignKind(*mk, 5));
    EXPECT_EQ(mk->KodUch, 1);
    auto shema = MakeContour(Rect(0, 0, 10, 10), 5);
    ASSERT_TRUE(Servis::AssignKind(*shema, 70));
    EXPECT_FALSE(shema->objTochki->Item(1)->IsNew);
}

TEST(KindStep, RenamingFollowsTheNameGroups) {
    auto refined = InProject(S("50:01:1"), 0);
    auto formed = InProject(S(":ЗУ1"), 5);
    auto inner = InProject(S("В1"), 30, 2);
    qint32 j = 1;

    // 0 -> 10 keeps the name; 5 -> 5 is in no group and renames.
    refined->SetTipPod(10);
    EXPECT_FALSE(Servis::RenameAfterKindChange(*refined, 0, QString(), j));
    EXPECT_EQ(refined->Name, S("50:01:1"));
    EXPECT_TRUE(Servis::RenameAfterKindChange(*formed, 5, QString(), j));
    EXPECT_NE(formed->Name, S(":ЗУ1"));
    EXPECT_EQ(Servis::project().collPolygons.Item(2), formed);
    EXPECT_EQ(Keys().at(1), formed->Name);

    // A refused inner contour of two points is named anew as a line.
    ASSERT_FALSE(Servis::AssignKind(*inner, 5));
    EXPECT_TRUE(Servis::RenameAfterKindChange(*inner, 30, QString(), j));
    EXPECT_EQ(inner->TipPod, 82);
    EXPECT_NE(inner->Name, S("В1"));
    EXPECT_EQ(Keys().at(2), inner->Name);
}

TEST(KindStep, MultiContourDesignationAndNames) {
    auto a = InProject(S("А"), 5);
    auto b = InProject(S("Б"), 5);
    EXPECT_EQ(Servis::DefaultMKDesignation(7, {a, b}), S("А"));
    qint32 j = 1;
    for (const auto& c : {a, b}) {
        ASSERT_TRUE(Servis::AssignKind(*c, 7));
        Servis::RenameAfterKindChange(*c, 5, S("А"), j);
    }
    EXPECT_EQ(Keys(), (QStringList{S("А(1)"), S("А(2)")}));
    // A contour already of the kind gives its designation, whatever comes first.
    auto c = InProject(S("В"), 5);
    EXPECT_EQ(Servis::DefaultMKDesignation(7, {c, b}), S("А"));
    EXPECT_EQ(Servis::DefaultMKDesignation(7, {c}), S("В"));
    qint32 k = 1;
    ASSERT_TRUE(Servis::AssignKind(*c, 7));
    Servis::RenameAfterKindChange(*c, 5, S("А"), k);
    EXPECT_EQ(c->Name, S("А(3)"));
    // No candidate: a free name of the single-contour kind, which takes no name from the project.
    const QString fresh = Servis::DefaultMKDesignation(12, {a});
    EXPECT_FALSE(fresh.isEmpty());
    EXPECT_FALSE(Servis::project().collPolygons.Exists(fresh));
}

TEST(KindStep, RefusalTexts) {
    EXPECT_EQ(Servis::KindRefusalText(S("5"), 5), S("Контур '5' не может быть площадным"));
    EXPECT_EQ(Servis::KindRefusalTitle(5), S("Количество точек контура менее трех"));
    EXPECT_EQ(Servis::KindRefusalText(S("5"), 82), S("Контур '5'не может быть линейным"));
    EXPECT_EQ(Servis::KindRefusalTitle(82), S("Количество точек контура менее двух"));
    EXPECT_EQ(Servis::KindRefusalsText({S("A"), S("B")}, 5), S("Контуры: A; B - не могут быть площадными"));
    EXPECT_EQ(Servis::KindRefusalsText({S("A")}, 80), S("Контуры: A - не могут быть линейными"));
}

TEST(KindStep, BindingListAndCandidates) {
    struct Case {
        qint32 kind;
        qsizetype count;
        quint8 type;
        quint8 list;
    };
    for (const Case& c : QList<Case>{{15, 1, 4, 28}, {15, 2, 0, 0}, {63, 1, 0, 41}, {63, 1, 1, 0},
                                     {83, 1, 3, 41}, {83, 1, 0, 0}, {93, 1, 4, 0}, {5, 1, 0, 0}})
        EXPECT_EQ(Servis::BindingListKind(c.kind, c.count, c.type), c.list) << c.kind << " " << c.type;

    PolygonList polygons;
    auto refined = MakeContour(Rect(0, 0, 10, 10), 0, S("50:01:1"));
    model_test::AddInner(*refined, MakeContour(Rect(1, 1, 2, 2), 30, S("В1")));
    polygons.Add(refined);
    polygons.Add(MakeContour(Rect(0, 0, 10, 10), 2, S("50:01:2(1)")));
    polygons.Add(MakeContour(Rect(0, 0, 10, 10), 2, S("50:01:2(2)")));
    polygons.Add(MakeContour(Rect(0, 0, 10, 10), 5, S(":ЗУ1")));
    EXPECT_EQ(Servis::BindingCandidates(15, polygons),
              (QStringList{S("50:01:1"), S("В1"), S("50:01:2"), S("50:01:2(1)"), S("50:01:2(2)")}));
    EXPECT_TRUE(Servis::BindingCandidates(63, polygons).isEmpty());
}

TEST(KindStep, PastedContoursGetFreeNamesOnlyOnAClash) {
    InProject(S("А"), 5);
    auto clash = MakeContour(Rect(0, 0, 10, 10), 5, S("А"));
    auto unique = MakeContour(Rect(0, 0, 10, 10), 5, S("Б"));
    auto point = MakeContour(Rect(0, 0, 10, 10).mid(0, 1), 5, S("Б"));
    EXPECT_EQ(Servis::AppendPastedPolygons({clash, unique, point}), 3);
    EXPECT_NE(clash->Name, S("А"));
    EXPECT_EQ(unique->Name, S("Б"));
    // One point and a clashing name: a circle contour under a new name.
    EXPECT_EQ(point->TipPod, 92);
    EXPECT_NE(point->Name, S("Б"));
    EXPECT_EQ(Keys(), (QStringList{S("А"), clash->Name, S("Б"), point->Name}));
    // Without a clash the kind stays, also for a single point.
    auto lone = MakeContour(Rect(0, 0, 10, 10).mid(0, 1), 5, S("Г"));
    Servis::AppendPastedPolygons({lone});
    EXPECT_EQ(lone->TipPod, 5);
}
