#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"

namespace {

// A ring of points named 1 to 4 (existing points, printed by their names) and one neighbour N.
struct Ring {
    std::shared_ptr<tavPolygon> p = std::make_shared<tavPolygon>();
    std::shared_ptr<tavSmegnik> n = std::make_shared<tavSmegnik>();
    Ring() {
        p->TipPod = 0;
        for (int i = 1; i <= 4; ++i) p->AddTochka(QString::number(i), i, i * i, false);
        n->Name = QStringLiteral("Иванов И.И.");
        n->KN = QStringLiteral("50:12:0101010:7");
        Servis::project().collSmegniki.Add(n);
    }
    // The points (1-based) whose neighbour lists hold N, each as often as it does.
    QList<int> With(const QString& table) {
        p->SmegnikiClip = table;
        p->SmegnikiToPoint();
        QList<int> out;
        for (int i = 1; i <= 4; ++i)
            for (const auto& s : *p->objTochki->Item(i)->Smeg)
                if (s == n) out << i;
        return out;
    }
};

}  // namespace

TEST(NeighboursAtPoints, StretchesOfAFourPointRing) {
    const QString who = QStringLiteral("\tИванов И.И.. 50:12:0101010:7");
    struct Case {
        QString table;
        QList<int> points;
    };
    const QList<Case> cases = {
        {"2\t4" + who, {2, 3}},
        {"3\t2" + who, {1, 3, 4}},  // the walk wraps past the last point
        {"2\t2" + who, {1, 2, 3, 4}},
        {"2\t9" + who, {1, 2, 3, 4}},  // an end label not found goes round the ring
        {"2\t" + who, {}},             // no end point
        {"9\t2" + who, {}},            // no such start point
        {"2\t3\tДругой", {}},          // no such neighbour
        {"1\t2" + who + "\r1\t3" + who, {1, 1, 2}},
    };
    for (const Case& c : cases) {
        Servis::ResetState();
        Ring r;
        EXPECT_EQ(r.With(c.table), c.points) << c.table.toStdString();
    }
}

TEST(NeighboursAtPoints, EmptyTableKeepsThePointsNeighbours) {
    Ring r;
    r.With(QStringLiteral("1\t2\tИванов И.И.. 50:12:0101010:7"));
    EXPECT_EQ(r.With(QString()), QList<int>({1}));
}

TEST(NeighboursAtPoints, LabelsAndInnerContours) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = 0;
    for (const char* name : {"1", "2", "3", "4", "1"}) p->AddTochka(QString::fromUtf8(name), 0, 0, false);
    auto hole = std::make_shared<tavPolygon>();
    hole->TipPod = 30;
    for (const char* name : {"5", "6", "7"}) hole->AddTochka(QString::fromUtf8(name), 0, 0, false);
    p->VnutrKonturs = std::make_shared<PolygonList>();
    p->VnutrKonturs->Add(hole);
    QStringList labels;
    for (const QString& l : p->NamesToList()) labels << l;
    EXPECT_EQ(labels, QStringList({"1", "2", "3", "4", "1(1)", "5", "6", "7"}));

    auto n = std::make_shared<tavSmegnik>();
    n->Name = QStringLiteral("Н");
    n->KN.clear();
    Servis::project().collSmegniki.Add(n);
    p->SmegnikiClip = QStringLiteral("6\t7\tН.");
    p->SmegnikiToPoint();
    EXPECT_EQ(hole->objTochki->Item(2)->Smeg->Count(), 1);
    EXPECT_EQ(hole->objTochki->Item(3)->Smeg->Count(), 0);
    for (const auto& point : *p->objTochki) EXPECT_TRUE(point->Smeg->isEmpty());
}
