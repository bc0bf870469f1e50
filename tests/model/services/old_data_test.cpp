// Contours with old data (the merge of new and old points) and the source cadastral numbers.

#include <gtest/gtest.h>

#include <QHash>
#include <cmath>

#include "common/cadastral_numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/services/old_data.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/documents/source_numbers.h"

namespace {

using Pol = std::shared_ptr<tavPolygon>;

Servis::Project& Pr() { return Servis::project(); }

// Points on a circle by name, so that every list below runs the same way round; the old
// coordinates lie 0.1 m off the new ones. A leading "н" makes a new point.
Pol Ring(qint32 kind, const QString& name, const QStringList& points, double shift = 0) {
    static const QHash<QString, double> angle = {{"1", 0},   {"2", 72},  {"3", 144}, {"4", 216}, {"5", 150},
                                                 {"6", 100}, {"7", 200}, {"8", 250}, {"9", 300}};
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    for (const QString& full : points) {
        const bool isNew = full.startsWith(u'н');
        const QString n = isNew ? full.mid(1) : full;
        const double a = angle.value(n) * M_PI / 180;
        p->AddTochka(n, 100 + shift + 10 * std::cos(a), 100 + 10 * std::sin(a), isNew);
    }
    p->KalkMaxMin(true);
    Pr().collPolygons.Add(p, name);
    return p;
}

// Each merged point as name/old name, "+" when it has new coordinates, "o" when only old ones.
QStringList Merged(const tavPolygon& R) {
    QStringList out;
    for (const auto& t : *R.objTochki)
        out << t->Name() + u'/' + t->NameOld() + (t->X == 0 && t->Y == 0 ? QStringLiteral(" o") : QString());
    return out;
}

void Prepare() {
    Servis::PolygonsSort();
    VedMP::CollectDocContours();
}

}  // namespace

TEST(OldData, PointsOfTheNewAndTheOldBoundaryAreMerged) {
    struct Case {
        const char* what;
        QStringList fresh, old;
        QStringList merged;
    } cases[] = {
        {"pairs, an old point between, a new point",
         {"1", "2", "н3", "4"},
         {"4", "1", "2", "5"},
         {"1/1", "2/2", "5/5 o", "3/", "4/4"}},
        {"a match on the last new point takes every later old point",
         {"н6", "н7", "1"},
         {"1", "8", "9"},
         {"6/", "7/", "1/1", "8/8 o", "9/9 o"}},
        {"no name in common, new points against existing ones: kept apart",
         {"н6", "н7", "н8"},
         {"1", "2", "3"},
         {"6/", "/1 o", "/2 o", "/3 o", "7/", "8/"}},
        {"no name in common otherwise: laid on by position",
         {"6", "н7", "н8"},
         {"1", "2", "3", "4"},
         {"6/1", "7/2", "8/3", "4/4 o"}},
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        auto P = Ring(0, QStringLiteral("50:12:0101010:10"), c.fresh);
        auto O = Ring(15, QStringLiteral("С1"), c.old, 0.1);
        O->IsObozn2 = true;
        O->Obozn2 = QStringLiteral("50:12:0101010:10");
        Prepare();
        const Pol R = Servis::PolygonWithOldData(P, false, false);
        ASSERT_TRUE(R) << c.what;
        EXPECT_EQ(Merged(*R), c.merged) << c.what;
        EXPECT_EQ(R->PolSmegNew(), P) << c.what;
        EXPECT_EQ(R->PolSmegOld(), O) << c.what;
        // the project's contours keep their points and old data
        EXPECT_EQ(O->objTochki->Item(1)->Name(), c.old.first()) << c.what;
        for (const auto& t : *P->objTochki) EXPECT_TRUE(t->NameOld().isEmpty()) << c.what;
    }
}

TEST(OldData, OldContourIsFoundByDesignationOrSharedPoints) {
    auto P = Ring(0, QStringLiteral("50:12:0101010:10"), {"1", "2", "3"});
    // a ceasing contour of the same name is never the old contour
    auto same = std::make_shared<tavPolygon>(*Ring(15, QStringLiteral("С0"), {"1", "2", "3"}, 0.1));
    same->Name = P->Name;
    Pr().collPolygons.Remove(QStringLiteral("С0"));
    Pr().collPolygons.Add(same);
    Prepare();
    EXPECT_EQ(Servis::PolygonWithOldData(P, false, false), nullptr);
    // of two ceasing contours of the parcel sharing as many point names, the earlier one
    Pr().collPolygons.Remove(2);
    auto c1 = Ring(15, QStringLiteral("С1"), {"1", "2", "3"}, 0.1);
    auto c2 = Ring(15, QStringLiteral("С2"), {"1", "2", "3"}, 0.2);
    c1->IsObozn2 = c2->IsObozn2 = true;
    c1->Obozn2 = QStringLiteral("50:12:0101010:10(1)");
    c2->Obozn2 = QStringLiteral("50:12:0101010:10(2)");
    Prepare();
    Pol R = Servis::PolygonWithOldData(P, false, false);
    ASSERT_TRUE(R);
    EXPECT_EQ(R->PolSmegOld(), c1);
    // one more shared name wins
    P->AddTochka(QStringLiteral("4"), 95, 95, false);
    c2->AddTochka(QStringLiteral("4"), 95, 95, false);
    R = Servis::PolygonWithOldData(P, false, false);
    ASSERT_TRUE(R);
    EXPECT_EQ(R->PolSmegOld(), c2);
}

TEST(OldData, CollectorsAnswerWhatTheDocumentPrints) {
    auto P = Ring(0, QStringLiteral("50:12:0101010:10"), {"1", "2", "3"});
    auto O = Ring(15, QStringLiteral("С1"), {"1", "2", "3"}, 0.1);
    O->IsObozn2 = true;
    O->Obozn2 = QStringLiteral("50:12:0101010:10");
    auto approx = Ring(0, QStringLiteral("50:12:0101010:20"), {"6", "7", "8"}, 1000);
    approx->IsSpecifyParcelApproximal = true;
    auto plain = Ring(0, QStringLiteral("50:12:0101010:30"), {"6", "7", "8"}, 2000);
    Prepare();
    struct Case {
        Pol contour;
        bool added;
        bool hasOld;
        bool itself;
    } cases[] = {{P, true, true, false}, {approx, true, false, true}, {plain, false, false, false}};
    for (const auto& c : cases) {
        PolygonList coll;
        bool hasOld = !c.hasOld;
        EXPECT_EQ(Servis::CollectChangedPolygons(c.contour, coll, false, hasOld), c.added) << c.contour->Name.toStdString();
        EXPECT_EQ(hasOld, c.hasOld) << c.contour->Name.toStdString();
        ASSERT_EQ(coll.Count(), c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(coll.Item(1) == c.contour, c.itself);
        }
    }
}

TEST(SourceNumbers, GatheredByTheKindOfWorks) {
    auto a = Ring(0, QStringLiteral("У1"), {"1", "2", "3"});
    a->IsObozn2 = true;
    a->Obozn2 = QStringLiteral("50:12:0101010: 7");
    Ring(0, QStringLiteral("50:12:0101010:7"), {"1", "2", "3"}, 100);
    auto f1 = Ring(5, QStringLiteral("ЗУ1"), {"1", "2", "3"}, 200);
    auto f2 = Ring(5, QStringLiteral("ЗУ2"), {"1", "2", "3"}, 300);
    f1->prev = QStringLiteral("50:12:0101010:2\r50:12:0101010:1\rневерный");
    f2->prev = QStringLiteral("50:12:0101010:1\r50:12:0101010: 3");
    Servis::PolygonsSort();
    Pr().bytVidRabot = 8;
    quint8 works = 255;
    EXPECT_EQ(Servis::GetKNIshText(works), QStringLiteral("50:12:0101010:7"));
    EXPECT_EQ(works, 8);
    EXPECT_EQ(Servis::GetFirstKNIsh(), QStringLiteral("50:12:0101010:7"));
    works = 0;
    EXPECT_EQ(Servis::GetKNIshText(works), QStringLiteral("50:12:0101010:2, 50:12:0101010:1, 50:12:0101010:3"));
    works = 6;
    EXPECT_EQ(Servis::GetKNIshColl(works).Count(), 0);
    Pr().bytProjectType = 1;
    for (quint8 kind : {0, 8, 255}) {
        works = kind;
        EXPECT_EQ(Servis::GetKNIshColl(works).Count(), 0) << int(kind);
    }
}

// A multi-contour parcel without its member list adds nothing of its own: it is not taken for a
// single contour whose old contour could be found.
TEST(OldData, MultiContourParcelWithoutMembersAddsNothingOfItsOwn) {
    auto P = Ring(2, QStringLiteral("50:12:0101010:10"), {"1", "2", "3"});
    auto O = Ring(15, QStringLiteral("С1"), {"1", "2", "3"}, 0.1);
    O->IsObozn2 = true;
    O->Obozn2 = QStringLiteral("50:12:0101010:10");
    Prepare();
    P->VneshKonturs.reset();
    PolygonList coll;
    bool hasOld = true;
    EXPECT_FALSE(Servis::CollectChangedPolygons(P, coll, false, hasOld));
    EXPECT_FALSE(hasOld);
    EXPECT_EQ(coll.Count(), 0);
}
