// Object blocks of technical plans and complex works: how the contour list is cut into blocks,
// the numbers the contours get, the sub-objects, the blocks a build drops, and a build that fails.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/buildings/oks_blocks.h"
#include "model/buildings/sub.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// A contour of the kind at the outline level, appended to the project; areal kinds get a square,
// others two points.
Pol Add(qint32 kind, const QString& name, quint8 level, bool toDoc = true) {
    static int shift = 0;
    shift += 20;
    auto p = kind < 70 ? MakeContour(Rect(shift, 0, 10, 10), kind, name) : MakeContour({{shift, 0}, {shift, 5}}, kind, name);
    p->TreeLevel = level;
    p->ToDoc = toDoc;
    Servis::project().collPolygons.Add(p, name);
    return p;
}

void Project(quint8 type, quint8 tipTP = 0) {
    auto& pr = Servis::project();
    pr.bytProjectType = type;
    pr.bytTipTP = tipTP;
    pr.PolENK = std::make_shared<tavPolygon>();
    pr.PolENK->TipPod = 33;
}

// A part record line with the designation, typed or not.
QString Part(const QString& designation, bool typed) {
    tavSub part;
    part.Area = 10;
    part.Obozn2 = designation;
    part.IsObozn2 = typed;
    return part.Save();
}

// A premises record line of the area.
QString Premises(double area) {
    tavFlat flat;
    flat.dblAreaFlat = area;
    return flat.Save();
}

const OKSList& Blocks() { return *Servis::project().collOKS; }

QStringList Numbers(const tavOKS::Contours& list) {
    QStringList out;
    for (const auto& c : list) out << c->TempNumberKontur;
    return out;
}

}  // namespace

TEST(OKSBlocks, ComplexWorksNumberRunningAndPairTheCeasingShape) {
    Project(4);
    const Pol existing = Add(35, QStringLiteral("А"), 0);
    const Pol ceasing = Add(63, QStringLiteral("Б"), 1);
    const Pol formed = Add(40, QStringLiteral("В"), 1);
    const Pol other = Add(58, QStringLiteral("Г"), 1);
    // A block opened by a formed contour keeps only the formed ones.
    const Pol formedFirst = Add(40, QStringLiteral("Д"), 0);
    const Pol existingLater = Add(35, QStringLiteral("Е"), 1);
    Servis::BuildOKSColl(false, true, false);

    ASSERT_EQ(Blocks().Count(), 2);
    const auto& a = *Blocks().Item(1);
    EXPECT_EQ(Numbers(a.collPolygonsON), (QStringList{"А(1/2)", "А(1/2)", "А(2/2)"}));
    EXPECT_EQ(ceasing->PolSmegNew(), existing);
    EXPECT_EQ(existing->PolSmegOld(), ceasing);
    EXPECT_FALSE(formed->PolSmegNew());
    EXPECT_EQ(a.collPolygonsExist.Count(), 1);
    EXPECT_EQ(a.collPolygonsUtr.Item(1), ceasing);
    EXPECT_EQ(a.collPolygonsObr.Item(1), formed);
    EXPECT_EQ(a.collPolygonsEtc.Item(1), other);

    const auto& d = *Blocks().Item(2);
    ASSERT_EQ(d.collPolygonsON.Count(), 1);
    EXPECT_TRUE(d.collPolygonsExist.isEmpty());
    EXPECT_EQ(existingLater->ParentOKS(), Blocks().Item(2));
    // A single outer contour is numbered by its name.
    EXPECT_EQ(formedFirst->TempNumberKontur, QStringLiteral("Д"));
    EXPECT_TRUE(existingLater->TempNumberKontur.isEmpty());

    // Without the ceasing contour in the document the pairing of the last build goes too.
    ceasing->ToDoc = false;
    Servis::BuildOKSColl(false, true, false);
    EXPECT_FALSE(existing->PolSmegOld());
    EXPECT_EQ(Numbers(Blocks().Item(1)->collPolygonsON), (QStringList{"А(1/2)", "А(2/2)"}));
}

TEST(OKSBlocks, TechnicalPlanNumbersOnlyBlocksOfSeveralContours) {
    Project(1, 0);
    Servis::project().bytCodeTypeTP = 1;
    const Pol single = Add(35, QStringLiteral("1"), 0);
    Add(35, QStringLiteral("2"), 0)->ChKN = QStringLiteral("50:01:0101001:7");
    Add(35, QStringLiteral("3"), 1);
    Add(35, QStringLiteral("4"), 1);
    // The first contour opens a block whatever its level.
    Servis::project().collPolygons.Item(1)->TreeLevel = 1;
    Servis::BuildOKSColl(false, true, false);

    ASSERT_EQ(Blocks().Count(), 2);
    EXPECT_TRUE(single->TempNumberKontur.isEmpty());
    EXPECT_TRUE(single->TempNumberKonturOnly.isEmpty());
    EXPECT_EQ(Numbers(Blocks().Item(2)->collPolygonsON),
              (QStringList{"50:01:0101001:7(1)", "50:01:0101001:7(2)", "50:01:0101001:7(3)"}));
    EXPECT_EQ(Servis::OKSContourCount(2), 3);
    EXPECT_EQ(Servis::OKSContourCount(1), 0);
    EXPECT_EQ(Servis::OKSContourCount(3), 0);
    qint32 index = 0;
    EXPECT_EQ(Servis::FindMultiContourOKS(index), 3);
    EXPECT_EQ(index, 2);
}

TEST(OKSBlocks, SubObjectOfThreeContoursNumbersEachOfThree) {
    for (const bool numberSub : {false, true}) {
        SCOPED_TRACE(numberSub);
        Servis::ResetState();
        Project(1, 0);
        const Pol building = Add(35, QStringLiteral("1"), 0);
        // Part records: one with a typed designation, two without.
        building->Subs = Part(QStringLiteral("чз2"), true) + QChar(31) + Part(QString(), false) + QChar(31) +
                         Part(QStringLiteral("старое"), false);
        const Pol s = Add(58, QStringLiteral("ч"), 1);
        s->VnutrKonturs = std::make_shared<PolygonList>();
        const Pol s2 = Add(58, QStringLiteral("ч2"), 2);
        const Pol s3 = Add(58, QStringLiteral("ч3"), 2);
        Servis::BuildOKSColl(numberSub, true, false);

        const auto& block = *Blocks().Item(1);
        ASSERT_EQ(block.collPolygonsSubs.Count(), 1);
        ASSERT_EQ(s->VneshKonturs->Count(), 3);
        const Pol copy = s->VneshKonturs->Item(1);
        EXPECT_NE(copy, s);  // a copy of the sub-object stands for it as the first of its contours
        EXPECT_EQ(copy->VnutrKonturs, s->VnutrKonturs);
        EXPECT_NE(copy->objTochki, s->objTochki);
        const QString prefix = numberSub ? QStringLiteral("чз1 ") : QString();
        EXPECT_EQ(copy->TempNumberKontur, prefix + "1/3");
        EXPECT_EQ(s2->TempNumberKontur, prefix + "2/3");
        EXPECT_EQ(s3->TempNumberKontur, prefix + "3/3");
        EXPECT_EQ(s->TempNumberKontur, numberSub ? QStringLiteral("чз1 1/3") : QStringLiteral("чз1"));
        // The records of the first contour keep their designations after the contours' (the typed
        // one skipped), count as sub-objects and reach the complex's list.
        QStringList designations;
        for (const auto& r : building->SubsColl()) designations << r->Obozn2;
        EXPECT_EQ(designations, (QStringList{"чз2", "чз3", "чз4"}));
        EXPECT_TRUE(block.IsSubsInOKSs);
        EXPECT_TRUE(Servis::project().blnIsSubsInOKSs);
        EXPECT_EQ(Servis::project().PolENK->Subs, building->Subs);
        EXPECT_EQ(Servis::project().PolENK->Chasti->Count(), 1);
    }
}

TEST(OKSBlocks, SubObjectDesignationsRunOnAcrossBlocksOnlyInAComplex) {
    struct Case {
        quint8 tipTP;
        QString first, second;
    };
    for (const Case& c : {Case{5, "ченк1", "ченк2"}, Case{1, "чс1", "чс1"}}) {
        SCOPED_TRACE(c.tipTP);
        Servis::ResetState();
        Project(1, c.tipTP);
        Add(35, QStringLiteral("1"), 0);
        const Pol a = Add(58, QStringLiteral("ч1"), 1);
        Add(35, QStringLiteral("2"), 0);
        const Pol b = Add(58, QStringLiteral("ч2"), 1);
        Servis::BuildOKSColl(false, true, false);
        EXPECT_EQ(a->TempNumberKontur, c.first);
        EXPECT_EQ(b->TempNumberKontur, c.second);
    }
}

TEST(OKSBlocks, NextSubDesignationSkipsManualOnes) {
    PolygonList subs;
    for (const char* manual : {"чз2", "чз1"}) {
        auto p = std::make_shared<tavPolygon>();
        p->IsObozn2 = true;
        p->Obozn2 = QString::fromUtf8(manual);
        subs.Add(p);
    }
    qint32 counter = 0;
    std::shared_ptr<tavSub> record;
    EXPECT_EQ(Servis::NextSubObozn(record, &subs, nullptr, counter, QStringLiteral("чз")), QStringLiteral("чз3"));
    EXPECT_EQ(counter, 3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Obozn2, QStringLiteral("чз3"));
}

TEST(OKSBlocks, BlockWithoutOuterContourIsDroppedAndItsContoursKeepIt) {
    Project(1, 0);
    const Pol mark = Add(95, QStringLiteral("М"), 0);
    const Pol sub = Add(58, QStringLiteral("ч"), 1);
    const Pol building = Add(35, QStringLiteral("1"), 0);
    Servis::BuildOKSColl(false, true, false);

    ASSERT_EQ(Blocks().Count(), 1);
    EXPECT_EQ(Blocks().Item(1)->FirstPolygon, building);
    const auto dropped = mark->ParentOKS();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(sub->ParentOKS(), dropped);
    EXPECT_NE(dropped, Blocks().Item(1));
    EXPECT_EQ(Servis::project().collMetki.Item(1), mark);
    EXPECT_TRUE(Servis::project().collMetkiTochki.Exists(QStringLiteral("М/1")));
    EXPECT_EQ(Servis::project().PolENK->Chasti->Item(1), sub);
}

TEST(OKSBlocks, SortOrdersByNumberAndKeepsTheChosenWorks) {
    Project(4);
    for (const char* name : {"3", "10", "2", "5"}) Add(40, QString::fromUtf8(name), 0);
    Servis::project().collPolygons.Item(4)->IsKKR_NO = true;
    // The last contour ceasing: without keep-last its block goes.
    Add(63, QStringLiteral("7"), 0);
    Servis::BuildOKSColl(false, false, true, false);
    QStringList order;
    for (const auto& b : Blocks()) order << b->KNorObozn();
    EXPECT_EQ(order, (QStringList{"10", "2", "3"}));

    // The same order as inserting the blocks one by one in project order.
    for (const char* name : {"21", "1", "20"}) Add(40, QString::fromUtf8(name), 0);
    Servis::BuildOKSColl(false, true, false);
    OKSList inserted;
    for (const auto& b : Blocks())
        if (!b->FirstPolygon->IsKKR_NO) Servis::InsertPolygonSorted(inserted, b);
    QStringList expected;
    for (const auto& b : inserted) expected << b->KNorObozn();
    Servis::BuildOKSColl(false, true, true);
    order.clear();
    for (const auto& b : Blocks()) order << b->KNorObozn();
    EXPECT_EQ(order, expected);
    EXPECT_EQ(order.size(), 7);
}

TEST(OKSBlocks, OtherProjectTypesKeepTheBlocksAndEmptyTheLegend) {
    Project(1, 0);
    Add(35, QStringLiteral("1"), 0)->Conclusion = QStringLiteral("Заключение");
    Servis::BuildOKSColl();
    const auto blocks = Servis::project().collOKS;
    EXPECT_TRUE(Servis::project().blnOKSConclusion);
    EXPECT_EQ(Servis::project().collPrintUZ.Count(), 1);
    Servis::project().bytProjectType = 0;
    Servis::BuildOKSColl();
    EXPECT_EQ(Servis::project().collOKS, blocks);
    EXPECT_TRUE(Servis::project().collPrintUZ.isEmpty());
    EXPECT_FALSE(Servis::project().blnOKSConclusion);
}

// A build that fails half-way leaves the last complete build in place.
TEST(OKSBlocks, FailedBuildLeavesThePreviousBlocks) {
    Project(1, 0);
    const Pol building = Add(35, QStringLiteral("1"), 0);
    const Pol mark = Add(95, QStringLiteral("М"), 1);
    const Pol sub = Add(58, QStringLiteral("ч"), 1);
    Servis::BuildOKSColl();
    auto& pr = Servis::project();
    const auto blocks = pr.collOKS;
    const auto whole = pr.OKSENK;
    const auto block = building->ParentOKS();
    ASSERT_TRUE(block);
    const qsizetype signs = pr.collPrintUZ.Count();

    pr.bytTipTP = 7;  // no part prefix for this kind: numbering the block raises
    Add(35, QStringLiteral("2"), 0);
    EXPECT_THROW(Servis::BuildOKSColl(), AppError);
    EXPECT_EQ(pr.collOKS, blocks);
    EXPECT_EQ(pr.collOKS->Count(), 1);
    EXPECT_EQ(pr.OKSENK, whole);
    EXPECT_EQ(building->ParentOKS(), block);
    EXPECT_EQ(mark->ParentOKS(), block);
    EXPECT_EQ(pr.collMetki.Count(), 1);
    EXPECT_EQ(pr.PolENK->Chasti->Item(1), sub);
    EXPECT_EQ(pr.collPrintUZ.Count(), signs);
}

TEST(OKSBlocks, TextAfterSlash) {
    struct Case {
        const char* text;
        const char* after;
    };
    for (const Case& c : {Case{"a/b/c", "c"}, Case{"abc", "abc"}, Case{"a/", ""}, Case{"", ""}})
        EXPECT_EQ(Servis::TextAfterSlash(QString::fromUtf8(c.text)), QString::fromUtf8(c.after)) << c.text;
}

TEST(OKSBlocks, LocationsOnceByTextAndTheComplexGathersAll) {
    Project(1, 5);
    auto address = [](const char* region, const char* street) {
        auto a = std::make_shared<tavAddress>();
        a->Region = QString::fromUtf8(region);
        a->StreetName = QString::fromUtf8(street);
        return a;
    };
    Add(35, QStringLiteral("1"), 0)->AddressObj = address("50", "Ленина");
    Add(35, QStringLiteral("2"), 1)->AddressObj = address("50", "Ленина");
    Add(63, QStringLiteral("3"), 1)->AddressObj = address("50", "Снесённая");  // ceasing: no location
    Add(35, QStringLiteral("4"), 0)->AddressObj = address("77", "Мира");
    Servis::BuildOKSColl();
    const auto& first = *Blocks().Item(1);
    EXPECT_EQ(first.collLocations.Count(), 1);
    EXPECT_EQ(first.collRegions.Count(), 1);
    const auto& whole = *Servis::project().OKSENK;
    EXPECT_EQ(whole.collLocations.Count(), 2);
    EXPECT_EQ(whole.collRegions.Count(), 2);
    EXPECT_EQ(whole.FirstPolygon, Servis::project().PolENK);
}

// Parking spaces with their records: the first record of each one in the document, linked back;
// the project's first premises or parking space.
TEST(OKSBlocks, ParkingSpacesAndTheFirstPremises) {
    Project(1, 6);
    const Pol a = Add(34, QStringLiteral("м1"), 0);
    a->MM = Premises(12.5) + QChar(29) + Premises(13);
    const Pol b = Add(34, QStringLiteral("м2"), 0, false);  // not in the document
    b->MM = Premises(14);
    const Pol c = Add(34, QStringLiteral("м3"), 0);  // no record
    Servis::FlatList premises;
    const PolygonList spaces = Servis::GetMMColl(&premises, nullptr);
    ASSERT_EQ(spaces.Count(), 2);
    ASSERT_EQ(premises.Count(), 1);
    EXPECT_EQ(premises.Item(1)->dblAreaFlat, 12.5);
    EXPECT_EQ(premises.Item(1)->PolMM.lock(), a);
    EXPECT_TRUE(premises.Item(1)->IsPolMM());

    // The project's parking-space text comes first, then the contours'.
    EXPECT_EQ(Servis::GetFirstFlat(true)->PolMM.lock(), a);
    Servis::project().strMMProject = Premises(20);
    EXPECT_EQ(Servis::GetFirstFlat(true)->dblAreaFlat, 20);
    EXPECT_FALSE(Servis::GetFirstFlat(true)->IsPolMM());
    // Without premises a new empty record.
    const auto none = Servis::GetFirstFlat(false);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->dblAreaFlat, 0);
    Servis::project().strFlatsProject = Premises(45.6) + QChar(29) + Premises(3);
    EXPECT_EQ(Servis::GetFirstFlat(false)->dblAreaFlat, 45.6);
}
