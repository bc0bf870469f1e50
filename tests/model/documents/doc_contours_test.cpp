// The document contour collections: wrappers of multi-contour parcels, unified land uses with
// their entries, ceasing parcels, the neighbours flag, the order of complex works, part groups,
// and the sorted insertion they are built with.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygon_insert.h"
#include "model/polygon/polygons_sort.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

Servis::Project& Pr() { return Servis::project(); }

// A contour of the project, 10 m square, placed apart from the others so that the sorting links
// none of them by geometry unless a test places one inside another.
Pol Add(qint32 kind, const QString& name, double x0 = -1, double y0 = 0, double size = 10) {
    static int slot = 0;
    if (x0 < 0) x0 = 100.0 * ++slot;
    auto p = MakeContour(Rect(x0, y0, size, size), kind, name);
    Pr().collPolygons.Add(p, name);
    return p;
}

QStringList Names(const PolygonList* coll) {
    QStringList n;
    if (coll)
        for (const Pol& p : *coll) n << p->Name;
    return n;
}

void Collect(bool keepOuter = false, bool withoutRights = false) {
    Servis::PolygonsSort();
    VedMP::CollectDocContours(keepOuter, withoutRights);
}

}  // namespace

TEST(DocContours, MultiContourParcelGivesOneWrapperListingItsContours) {
    auto a = Add(7, QStringLiteral("ЗУ1(1)"));
    auto b = Add(7, QStringLiteral("ЗУ1(2)"));
    auto c = Add(7, QStringLiteral("ЗУ1(3)"));
    a->prev = QStringLiteral("50:12:0101010:1\r50:12:0101010:2");
    b->prev = QStringLiteral("50:12:0101010:2");
    c->prev = QStringLiteral("50:12:0101010:3\r50:12:0101010:1");
    a->SmegnikiClip = QStringLiteral("ab");
    c->SmegnikiClip = QStringLiteral("cd");
    a->OldNumbersOKS = QStringLiteral("x");
    b->OldNumbersOKS = QStringLiteral("x");
    a->Zemli = 3;
    Collect();
    ASSERT_EQ(Pr().collPolygonsDoc->Count(), 1);
    const Pol W = Pr().collPolygonsDoc->Item(1);
    EXPECT_EQ(W->Name, QStringLiteral("ЗУ1"));
    EXPECT_EQ(W->TipPod, 7);
    EXPECT_FALSE(Pr().collPolygons.Exists(W->Name));  // made for the run only
    EXPECT_EQ(Names(W->VneshKonturs.get()), (QStringList{a->Name, b->Name, c->Name}));
    EXPECT_EQ(Names(Pr().collPolygonsObr.get()), QStringList{QStringLiteral("ЗУ1")});
    EXPECT_EQ(Pr().collPolygonsObr->Item(1), W);
    EXPECT_EQ(W->prev, QStringLiteral("50:12:0101010:1\r50:12:0101010:2\r50:12:0101010:3"));
    EXPECT_EQ(W->OldNumbersOKS, QStringLiteral("x\rx"));  // repeats kept
    EXPECT_EQ(W->SmegnikiClip, QStringLiteral("abcd"));
    EXPECT_EQ(W->Zemli, 3);  // attributes of the first contour
    EXPECT_TRUE(Pr().collPolygonsUtochn->isEmpty());

    // a second run makes new collections and a new wrapper; the old ones stay as they were
    const auto oldDoc = Pr().collPolygonsDoc;
    Collect();
    EXPECT_NE(Pr().collPolygonsDoc, oldDoc);
    EXPECT_NE(Pr().collPolygonsDoc->Item(1), W);
    EXPECT_EQ(W->VneshKonturs->Count(), 3);
    EXPECT_EQ(Pr().collPolygonsDoc->Item(1)->prev, W->prev);
}

TEST(DocContours, SameDesignationOfTwoKindsGivesTwoWrappers) {
    Add(7, QStringLiteral("ЗУ1(1)"));
    Add(12, QStringLiteral("ЗУ1(2)"));
    Add(7, QStringLiteral("ЗУ1(3)"));
    Collect();
    ASSERT_EQ(Pr().collPolygonsDoc->Count(), 2);
    EXPECT_EQ(Pr().collPolygonsDoc->Item(1)->VneshKonturs->Count(), 2);
    EXPECT_EQ(Pr().collPolygonsObr->Count(), 1);
    ASSERT_EQ(Pr().collPolygonsIzmen->Count(), 1);
    EXPECT_EQ(Pr().collPolygonsIzmen->Item(1)->TipPod, 12);
    EXPECT_EQ(Pr().collPolygonsIzmen->Item(1), Pr().collPolygonsDoc->Item(2));
}

TEST(DocContours, ComplexWorksTakeTwoWrappersOfOneDesignation) {
    // both wrappers go before the parcel "Я1" under the same name: the second is listed unkeyed
    // instead of ending the run on a taken key
    Pr().bytProjectType = 4;
    Add(0, QStringLiteral("Я1"));
    Add(7, QStringLiteral("ЗУ1(1)"));
    Add(12, QStringLiteral("ЗУ1(2)"));
    Collect();
    ASSERT_EQ(Pr().collPolygonsDoc->Count(), 3);
    EXPECT_EQ(Pr().collPolygonsDoc->Item(3)->Name, QStringLiteral("Я1"));
    EXPECT_EQ(Pr().collPolygonsDoc->Item(1)->TipPod + Pr().collPolygonsDoc->Item(2)->TipPod, 19);
}

TEST(DocContours, UnifiedLandUseIsListedOnceWithItsEntries) {
    auto ez = Add(3, QStringLiteral("50:12:0101010:100"));
    auto e1 = Add(0, QStringLiteral("50:12:0101010:101"));
    auto e2 = Add(0, QStringLiteral("50:12:0101010:102"));
    auto own = Add(0, QStringLiteral("50:12:0101010:7"));
    e1->KodUch = 3;
    e2->KodUch = 3;
    Collect();
    EXPECT_EQ(Names(Pr().collPolygonsDoc.get()), (QStringList{ez->Name, own->Name}));
    EXPECT_EQ(Names(Pr().collPolygonsUtochn.get()), (QStringList{ez->Name, own->Name}));
    EXPECT_EQ(Names(ez->VneshKonturs.get()), (QStringList{e1->Name, e2->Name}));
    // the entries name no unified land use by number: they take the current one's designation
    EXPECT_EQ(e1->EZparentTemp, ez->OboznT(true, false, false));
}

TEST(DocContours, EntriesFindTheirUnifiedLandUseByNumberAndFormedEntriesStandAlone) {
    auto first = Add(3, QStringLiteral("50:12:0101010:100"));
    auto second = Add(3, QStringLiteral("50:12:0101010:200"));
    auto entry = Add(0, QStringLiteral("50:12:0101010:201"));
    auto formed = Add(5, QStringLiteral("ЗУ1"));
    entry->KodUch = 3;
    entry->EZparent = QStringLiteral("50:12:0101010: 200");
    formed->KodUch = 3;
    formed->EZparent = QStringLiteral("50:12:0101010:100");
    Collect();
    // the kind-3 contours become the current one in turn; a valid number finds its own
    EXPECT_EQ(Names(second->VneshKonturs.get()), QStringList{entry->Name});
    EXPECT_TRUE(first->VneshKonturs->isEmpty());
    EXPECT_EQ(Names(Pr().collPolygonsDoc.get()), (QStringList{second->Name, formed->Name, first->Name}));
    EXPECT_EQ(Names(Pr().collPolygonsObr.get()), QStringList{formed->Name});
    EXPECT_EQ(Names(Pr().collPolygonsUtochn.get()), (QStringList{second->Name, first->Name}));
}

TEST(DocContours, EntryWithoutASwitchedOnUnifiedLandUseIsAnOrdinaryParcel) {
    auto ez = Add(3, QStringLiteral("50:12:0101010:100"));
    ez->ToDoc = false;
    auto entry = Add(0, QStringLiteral("50:12:0101010:101"));
    entry->KodUch = 3;
    Collect();
    EXPECT_EQ(Names(Pr().collPolygonsDoc.get()), QStringList{entry->Name});
    EXPECT_TRUE(ez->VneshKonturs->isEmpty());
}

TEST(DocContours, CeasingAndSwitchedOffParcels) {
    auto ceasing = Add(15, QStringLiteral("50:12:0101010:5"));
    auto off = Add(15, QStringLiteral("50:12:0101010:6"));
    off->ToDoc = false;
    auto offFormed = Add(5, QStringLiteral("ЗУ2"));
    offFormed->ToDoc = false;
    Collect();
    EXPECT_EQ(Names(Pr().collPolygonsUtr.get()), QStringList{ceasing->Name});
    EXPECT_EQ(Pr().collPolygonsUtr->Item(ceasing->Name), ceasing);  // keyed by name
    for (const auto* coll : {Pr().collPolygonsDoc.get(), Pr().collPolygonsObr.get(), Pr().collPolygonsUtochn.get(),
                             Pr().collPolygonsUtochnApprox.get(), Pr().collPolygonsIzmen.get()})
        EXPECT_TRUE(coll->isEmpty());
    EXPECT_FALSE(Pr().blnObrSmeg);
}

TEST(DocContours, NeighboursFlagNeedsMoreThanFourCharacters) {
    struct Case {
        QString clip;
        qint32 kind;
        bool flag;
    } cases[] = {
        {QStringLiteral("1234"), 5, false},
        {QStringLiteral("12345"), 5, true},
        {QStringLiteral("12345"), 0, false},  // only formed parcels count
    };
    for (const auto& c : cases) {
        Servis::ResetState();
        Pr().blnObrSmeg = true;  // every run starts it afresh
        auto p = Add(c.kind, QStringLiteral("ЗУ1"));
        p->SmegnikiClip = c.clip;
        Collect();
        EXPECT_EQ(Pr().blnObrSmeg, c.flag) << c.clip.toStdString() << " kind " << c.kind;
    }
}

TEST(DocContours, ComplexWorksOrderDesignationsAsTextsAndTakeOneSideOfRights) {
    Pr().bytProjectType = 4;
    auto p3 = Add(0, QStringLiteral("3"));
    auto p12 = Add(0, QStringLiteral("12"));
    auto noRights = Add(0, QStringLiteral("2"));
    noRights->IsKKR_NO = true;
    auto approx = Add(0, QStringLiteral("1"));
    approx->IsSpecifyParcelApproximal = true;
    Collect();
    EXPECT_EQ(Names(Pr().collPolygonsDoc.get()), (QStringList{QStringLiteral("1"), QStringLiteral("12"),
                                                             QStringLiteral("3")}));
    EXPECT_EQ(Names(Pr().collPolygonsUtochn.get()), (QStringList{QStringLiteral("3"), QStringLiteral("12")}));
    EXPECT_EQ(Names(Pr().collPolygonsUtochnApprox.get()), QStringList{QStringLiteral("1")});

    Collect(false, true);
    EXPECT_EQ(Names(Pr().collPolygonsDoc.get()), QStringList{QStringLiteral("2")});
}

TEST(DocContours, PartsOfOneMultiContourPartFormOneGroup) {
    // two contours of a formed parcel, each with a contour of one formed multi-contour part
    auto a = Add(7, QStringLiteral("ЗУ1(1)"), 0, 5000, 100);
    auto b = Add(7, QStringLiteral("ЗУ1(2)"), 200, 5000, 100);
    auto qa = Add(52, QStringLiteral("чзу1(1)"), 10, 5010, 20);
    auto qb = Add(52, QStringLiteral("чзу1(2)"), 210, 5010, 20);
    auto off = Add(50, QStringLiteral("чзу2"), 50, 5050, 20);
    off->ToDoc = false;
    Collect();
    ASSERT_EQ(qa->Parent(), a);
    ASSERT_EQ(qb->Parent(), b);
    ASSERT_EQ(Pr().collPolygonsDoc->Count(), 1);
    const Pol W = Pr().collPolygonsDoc->Item(1);
    // the wrapper lists the group's head only, and no part switched off for documents
    EXPECT_EQ(Names(W->Chasti.get()), QStringList{qa->Name});
    EXPECT_EQ(Names(qa->VneshKonturs.get()), (QStringList{qa->Name, qb->Name}));
    EXPECT_EQ(qb->ParentMK(), qa);
    EXPECT_EQ(qa->ParentMK(), nullptr);
    // the project's parcel keeps the parts the sorting gave it
    EXPECT_EQ(a->Chasti->Count(), 2);
}

TEST(PolygonInsert, SortedInsertionComparesTextsByCharacterCodes) {
    auto named = [](const QString& n) {
        auto p = std::make_shared<tavPolygon>();
        p->TipPod = 0;
        p->Name = n;
        return p;
    };
    struct Case {
        quint8 type;
        QString item;
        QStringList order;
    } cases[] = {
        {4, QStringLiteral("10"), {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("3")}},
        {4, QStringLiteral("4"), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
        {4, QStringLiteral("2"), {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")}},
        {0, QStringLiteral("10"), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10")}},
    };
    for (const auto& c : cases) {
        Pr().bytProjectType = c.type;
        PolygonList coll;
        coll.Add(named(QStringLiteral("2")));
        coll.Add(named(QStringLiteral("3")));
        Servis::InsertPolygonSorted(coll, named(c.item));
        EXPECT_EQ(Names(&coll), c.order) << c.item.toStdString() << " type " << int(c.type);
    }
}

TEST(PolygonInsert, AddIfNewAddsOnceByName) {
    for (bool sorted : {false, true}) {
        for (quint8 type : {0, 4}) {
            Pr().bytProjectType = type;
            PolygonList coll;
            auto p = std::make_shared<tavPolygon>();
            p->TipPod = 0;
            p->Name = QStringLiteral("ЗУ1");
            EXPECT_TRUE(Servis::AddPolygonIfNew(coll, p, sorted));
            const bool keyed = !sorted || type == 4;
            EXPECT_EQ(Servis::AddPolygonIfNew(coll, p, sorted), !keyed) << sorted << int(type);
        }
    }
}
