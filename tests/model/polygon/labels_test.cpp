#include <gtest/gtest.h>

#include "model/polygon/polygon.h"
#include "model/spatial/queue.h"
#include "../spatial_util.h"

using namespace spatial_test;

namespace {
std::vector<std::pair<double, double>> Coords(const TochkaList& points) {
    std::vector<std::pair<double, double>> v;
    for (const auto& p : points) v.push_back({p->X, p->Y});
    return v;
}
using V = std::vector<std::pair<double, double>>;
}  // namespace

TEST(LabelPoints, ConvexContourIsLabelledAtItsCentroid) {
    auto s = Make("S", {{0, 0}, {10, 0}, {10, 20}, {0, 20}});
    EXPECT_EQ(Coords(*s->GetCollLabels()), (V{{5, 10}}));
    EXPECT_EQ(s->CenterWGSonPKK(), QStringLiteral("5_10"));
}

// A U opening to the north: its centroid lies in the gap; the east-west line through the
// centre of the box gives one label in each arm, the north-south line one in the base.
TEST(LabelPoints, UShape) {
    auto u = Make("U", {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {30, 20}, {30, 30}, {0, 30}});
    EXPECT_EQ(Coords(*u->GetCollLabels()), (V{{15, 5}, {15, 25}, {5, 15}}));
    EXPECT_EQ(u->Label1()->X, 15);
}

TEST(LabelPoints, SquareWithACentredHole) {
    auto outer = Make("P", {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    AddHole(*outer, Make("H", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}));
    EXPECT_EQ(Coords(*outer->GetCollLabels()), (V{{15, 5}, {15, 25}, {5, 15}, {25, 15}}));
}

TEST(LabelPoints, LinesPointSetsAndEmptyCaches) {
    auto line = Make("L", {{0, 0}, {10, 0}}, 80);
    EXPECT_EQ(Coords(*line->GetCollLabels()), (V{{5, 0}}));
    auto set = Make("T", {{3, 4}, {5, 6}}, 90);
    EXPECT_EQ(Coords(*set->GetCollLabels()), (V{{3, 4}}));
    auto noArea = Make("N", {{1, 2}, {10, 0}, {10, 10}});
    noArea->dblAreaTemp = 0;
    EXPECT_EQ(Coords(*noArea->GetCollLabels()), (V{{1, 2}}));

    auto fresh = Make("F", {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(fresh->CenterWGSonPKK(), QStringLiteral("_"));
}

// A line through a vertex meets the two sides there once; the closing side comes first.
TEST(LabelPoints, CrossingThroughAVertexCountsOnce) {
    auto diamond = Make("D", {{0, 10}, {10, 20}, {20, 10}, {10, 0}});
    TochkaList cross;
    EXPECT_TRUE(diamond->PolCrossLine2(10, -1, 10, 21, true, cross));
    EXPECT_EQ(Coords(cross), (V{{10, 0}, {10, 20}}));
    cross = TochkaList();
    EXPECT_TRUE(diamond->PolCrossLine2(-1, 10, 21, 10, false, cross));
    EXPECT_EQ(Coords(cross), (V{{0, 10}, {20, 10}}));  // the repeat of the first crossing at the end is dropped
}

TEST(LabelPoints, QueueOrder) {
    Queue<QString> q;
    EXPECT_FALSE(q.Dequeue().has_value());
    EXPECT_FALSE(q.Peek().has_value());
    q.Enqueue("first 5", 5);
    q.Enqueue("3", 3);
    q.Enqueue("second 5", 5);
    EXPECT_EQ(*q.Peek(), 3);
    EXPECT_EQ(*q.GetItem(1), "first 5");
    EXPECT_EQ(*q.GetItemReverse(1), "3");
    EXPECT_FALSE(q.GetItem(4).has_value());
    EXPECT_EQ(*q.Dequeue(), "3");
    EXPECT_EQ(*q.Dequeue(), "second 5");
    EXPECT_EQ(*q.Dequeue(), "first 5");
    EXPECT_TRUE(q.IsEmpty());
}
