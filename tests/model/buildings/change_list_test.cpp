// The change list of a registration request without a window: its rows as stored, the list in
// force, the object found with its parts sorted, and the automatic fill's ticks.

#include <gtest/gtest.h>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/buildings/change_list.h"
#include "model/buildings/flat.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygons_sort.h"
#include "model/buildings/sub.h"
#include "../change_list_fixtures.h"

using namespace change_list_testing;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

Servis::Project& Pr() { return Servis::project(); }

// The ticks of a change list text by key, "key=tick" in row order.
QStringList Ticks(const QString& text) {
    QStringList out;
    for (const auto& r : ChangeLists::ParseRows(text)) out << r.key + u'=' + (r.changed ? "-1" : "0");
    return out;
}

QString TickOf(const QString& text, const QString& key) {
    for (const auto& r : ChangeLists::ParseRows(text))
        if (r.key == key) return r.changed ? QStringLiteral("-1") : QStringLiteral("0");
    return QStringLiteral("absent");
}

// A building with two part records (one typed "12", one automatic) and two sub-object contours
// (one typed "7", one automatic).
Pol BuildingWithParts(quint8 kind) {
    ChangeListProject(1, kind);
    const Pol building = ChangeListContour(35, QStringLiteral("1"), 0, 50);
    building->Subs = ChangeListPart(QStringLiteral("12"), true) + QChar(31) + ChangeListPart(QString(), false);
    const Pol typed = ChangeListContour(58, QStringLiteral("a"), 5, 5, 1);
    typed->IsObozn2 = true;
    typed->Obozn2 = QStringLiteral("7");
    ChangeListContour(58, QStringLiteral("b"), 20, 5, 1);
    return building;
}

}  // namespace

TEST(ChangeListRows, StoredFormRoundTripsAndBadRowsShowWhatTheyHold) {
    const QString good = Servis::DefaultCharacteristicsOKS(0).replace(QStringLiteral("chArea\t0"),
                                                                     QStringLiteral("chArea\t-1"));
    EXPECT_EQ(ChangeLists::JoinRows(ChangeLists::ParseRows(good)), good);
    EXPECT_TRUE(ChangeLists::ParseRows(QString()).isEmpty());
    EXPECT_EQ(ChangeLists::JoinRows({}), QString());

    struct Case {
        QString row;
        ChangeLists::Row shown;
        QString written;
    } cases[] = {
        {"Площадь\tchArea\t-1", {"Площадь", "chArea", true}, "Площадь\tchArea\t-1"},
        {"Площадь\tchArea", {"Площадь", "chArea", false}, "Площадь\tchArea\t0"},
        {"Площадь", {"Площадь", "", false}, "Площадь\t\t0"},
        {"", {"", "", false}, "\t\t0"},
        {"Адрес\tchAddress\t1", {"Адрес", "chAddress", false}, "Адрес\tchAddress\t0"},
        {"Адрес\tchAddress\tTrue", {"Адрес", "chAddress", false}, "Адрес\tchAddress\t0"},
        {"Адрес\tchAddress\t-1\tлишнее", {"Адрес", "chAddress", true}, "Адрес\tchAddress\t-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        // a bad row among good ones, in the middle of the text
        const QString text = QStringLiteral("Части\tchParts\t0\r") + c.row + QStringLiteral("\rА\tchX\t-1");
        const auto rows = ChangeLists::ParseRows(text);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[1], c.shown);
        EXPECT_EQ(ChangeLists::JoinRows(rows), QStringLiteral("Части\tchParts\t0\r") + c.written + QStringLiteral("\rА\tchX\t-1"));
    }
}

TEST(ChangeListRows, ListInForceFollowsProjectTypeAndObjectKind) {
    struct Case {
        quint8 type, kind;
        int list;  // -1 the parcel's, 0..3 the object kinds', 9 none
    } cases[] = {{0, 0, -1}, {0, 4, -1}, {3, 0, -1}, {4, 2, -1}, {1, 0, 0}, {1, 1, 1},
                 {1, 2, 2},  {1, 3, 2},  {1, 4, 3},  {1, 5, 9},  {1, 6, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.kind));
        Servis::Project& p = Pr();
        p.bytProjectType = c.type;
        p.bytTipTP = c.kind;
        const QString* expected = c.list == 9    ? nullptr
                                  : c.list == -1 ? &p.strCharacteristicsUch
                                                 : &p.strCharacteristicsOKS[c.list];
        EXPECT_EQ(ChangeLists::ListInForce(p), expected);
    }
}

TEST(ChangeListClassify, PremisesPartsAreFormedUnlessTypedAsExisting) {
    ChangeListProject(1, 4);
    tavFlat flat;
    flat.strSubsFlat = ChangeListPart(QString(), false) + QChar(31) + ChangeListPart(QStringLiteral("5"), true);
    tavFlat second;
    second.strSubsFlat = ChangeListPart(QStringLiteral("9"), true);
    Pr().strFlatsProject = flat.Save() + QChar(29) + second.Save();
    const auto found = ChangeLists::Classify();
    ASSERT_TRUE(found.objFlat);
    EXPECT_FALSE(found.objOKS);
    EXPECT_EQ(found.collNewPart, QStringList{"чп1"});
    EXPECT_EQ(found.collChangePart, QStringList{"5"});
    EXPECT_TRUE(found.collArchivePart.isEmpty());
    EXPECT_EQ(found.offered, (QStringList{"чп1", "5"}));
    EXPECT_EQ(ChangeLists::Caption(found), QStringLiteral("Перечень изменений"));

    // no premises: no object, nothing sorted, nothing filled
    Pr().strFlatsProject.clear();
    const auto none = ChangeLists::Classify();
    EXPECT_FALSE(none.objFlat);
    EXPECT_TRUE(none.offered.isEmpty());
    EXPECT_EQ(ChangeLists::Fill(none), QString());
}

TEST(ChangeListClassify, BuildingSortsSubObjectContoursByTypingAndRecordsByDesignation) {
    BuildingWithParts(0);
    const auto found = ChangeLists::Classify();
    ASSERT_TRUE(found.objOKS);
    // the contours first (their temporary numbers), then the first contour's records
    const QString autoContour = Pr().collPolygons.Item(3)->TempNumberKontur;
    ASSERT_FALSE(autoContour.isEmpty());
    const QString autoRecord = found.objOKS->FirstPolygon->SubsColl().Item(2)->Obozn2;
    ASSERT_TRUE(autoRecord.startsWith(u'ч'));
    EXPECT_EQ(found.offered, (QStringList{"7", autoContour, "12", autoRecord}));
    EXPECT_EQ(found.collChangePart, (QStringList{"7", "12"}));
    EXPECT_EQ(found.collNewPart, (QStringList{autoContour, autoRecord}));
}

// The blocks of an unfinished construction hold no sub-object contours, and its part records
// are neither sorted nor offered.
TEST(ChangeListClassify, UnfinishedConstructionSortsNothing) {
    BuildingWithParts(2);
    const auto found = ChangeLists::Classify();
    ASSERT_TRUE(found.objOKS);
    EXPECT_TRUE(found.offered.isEmpty());
    EXPECT_TRUE(found.collNewPart.isEmpty());
    EXPECT_TRUE(found.collChangePart.isEmpty());
    EXPECT_TRUE(found.collArchivePart.isEmpty());
    EXPECT_EQ(Ticks(ChangeLists::Fill(found)),
              (QStringList{"chAddress=0", "chParts=0", "chLocation=-1", "chAssignation=0", "chCharacteristic=0",
                           "chReadiness=-1"}));
}

TEST(ChangeListClassify, ComplexAndParkingSpaceSortTheBlockButFillNothing) {
    for (const quint8 kind : {5, 6}) {
        SCOPED_TRACE(int(kind));
        Servis::ResetState();
        BuildingWithParts(kind);
        const auto found = ChangeLists::Classify();
        ASSERT_TRUE(found.objOKS);
        EXPECT_EQ(found.collChangePart, (QStringList{"7", "12"}));
        EXPECT_EQ(ChangeLists::Fill(found), QString());
    }
}

TEST(ChangeListClassify, ParcelPartsByRoleAndChangedBeforeCeasing) {
    ChangeListProject(0);
    const Pol parcel = ChangeListContour(0, QStringLiteral("50:01:0101:7"), 0, 100);
    ChangeListContour(50, QStringLiteral("чзу1"), 5, 5);
    ChangeListContour(63, QStringLiteral("1"), 15, 5);
    ChangeListContour(45, QStringLiteral("2"), 25, 5)->ChUtochn = true;
    ChangeListContour(45, QStringLiteral("3"), 35, 5);  // neither formed, ceasing nor specified
    ChangeListContour(45, QStringLiteral("4"), 45, 5)->ToDoc = false;
    // one designation both changed and ceasing
    ChangeListContour(63, QStringLiteral("5"), 55, 5);
    const Pol same = ChangeListContour(45, QStringLiteral("5б"), 65, 5);
    same->ChUtochn = true;
    same->IsObozn2 = true;
    same->Obozn2 = QStringLiteral("5");
    ChangeListContour(63, QStringLiteral("6"), 75, 5);
    Servis::PolygonsSort();
    ASSERT_EQ(parcel->Chasti->Count(), 8);

    const auto found = ChangeLists::Classify();
    ASSERT_TRUE(found.polUch);
    EXPECT_EQ(found.collNewPart, QStringList{"чзу1"});
    EXPECT_EQ(found.collChangePart, (QStringList{"2", "5"}));
    EXPECT_EQ(found.collArchivePart, (QStringList{"1", "6"}));
    EXPECT_EQ(found.offered, (QStringList{"чзу1", "1", "2", "3", "5", "5", "6"}));
    EXPECT_EQ(ChangeLists::Caption(found), QStringLiteral("Перечень изменений участка 50:01:0101:7"));
}

TEST(ChangeListClassify, BoundaryPlanWithoutSpecifiedParcelHasNoObject) {
    ChangeListProject(0);
    ChangeListContour(5, QStringLiteral("ЗУ1"), 0, 100);  // a formed parcel only
    ChangeListContour(50, QStringLiteral("чзу1"), 5, 5);
    Servis::PolygonsSort();
    const auto found = ChangeLists::Classify();
    EXPECT_FALSE(found.polUch);
    EXPECT_TRUE(found.offered.isEmpty());
    EXPECT_EQ(ChangeLists::Fill(found), QString());
    EXPECT_EQ(ChangeLists::Caption(found), QStringLiteral("Перечень изменений"));
}

TEST(ChangeListFill, BuildingTicksWhatItsFirstContourHolds) {
    const Pol building = BuildingWithParts(0);
    building->Area = 120;
    building->Assignation_Code = QStringLiteral("204001000000");
    building->floors = QStringLiteral("-");
    building->Underground_Floors = QString();
    building->Wall = QStringLiteral("01");
    building->Construction_Name = QString();
    const auto found = ChangeLists::Classify();
    EXPECT_EQ(ChangeLists::Fill(found),
              QStringLiteral("Площадь\tchArea\t-1\rАдрес\tchAddress\t0\rЧасти\tchParts\t0\rОписание местоположения на "
                             "участке\tchLocation\t-1\rНазначение\tchAssignation\t-1\rЭтажность\tchLevel\t0\rМатериал "
                             "стен\tchWall\t-1\rНаименование\tchName\t0"));

    // not measured, no area, underground floors only, a name
    building->NotIzmer = true;
    building->Area = 0;
    building->Underground_Floors = QStringLiteral("1");
    building->Construction_Name = QStringLiteral("Склад");
    building->Assignation_Code = QStringLiteral("-");
    building->Wall = QStringLiteral(" ");
    EXPECT_EQ(Ticks(ChangeLists::Fill(ChangeLists::Classify())),
              (QStringList{"chArea=0", "chAddress=0", "chParts=0", "chLocation=0", "chAssignation=0", "chLevel=-1",
                           "chWall=0", "chName=-1"}));
}

TEST(ChangeListFill, StructureNameCountsABlankWhileItsAssignationDoesNot) {
    const Pol structure = BuildingWithParts(1);
    structure->Construction_Name = QStringLiteral(" ");
    structure->Assignation_Name = QStringLiteral(" ");
    structure->floors = QStringLiteral("2");
    const QString text = ChangeLists::Fill(ChangeLists::Classify());
    EXPECT_EQ(Ticks(text), (QStringList{"chAddress=0", "chParts=0", "chLocation=-1", "chAssignation=0", "chLevel=-1",
                                        "chCharacteristic=0", "chName=-1"}));
    structure->Assignation_Name = QStringLiteral("Мост");
    EXPECT_EQ(TickOf(ChangeLists::Fill(ChangeLists::Classify()), QStringLiteral("chAssignation")), QStringLiteral("-1"));
}

TEST(ChangeListFill, PremisesTicks) {
    ChangeListProject(1, 4);
    Array2D storeys(1, 2);
    storeys(0, 0) = QStringLiteral("Этаж");
    storeys(0, 1) = QStringLiteral("01");
    tavXSD::dicts().dicTypeStorey = storeys;
    struct Case {
        QString purpose;
        double area;
        QString levels, parent;
        QStringList ticks;
    } cases[] = {
        {"-", 0, "", "", {"chArea=0", "chAddress=0", "chParts=0", "chAssignation=0", "chLocation=0",
                          "chParentCadastralNumber=0", "chLevel=0", "chTypeAccommodations=0"}},
        {"", 30, "01\t1\t\t\t", " - ", {"chArea=-1", "chAddress=0", "chParts=0", "chAssignation=0", "chLocation=-1",
                                        "chParentCadastralNumber=0", "chLevel=0", "chTypeAccommodations=-1"}},
        {"206001000000", 0, "", "50:01:0101:7", {"chArea=0", "chAddress=0", "chParts=0", "chAssignation=-1",
                                                 "chLocation=0", "chParentCadastralNumber=-1", "chLevel=0",
                                                 "chTypeAccommodations=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose.toStdString());
        tavFlat flat;
        flat.strAssignation_Code_Flat = c.purpose;
        flat.dblAreaFlat = c.area;
        flat.strLevelsFlat = c.levels;
        flat.strKNflatOKS = c.parent;
        Pr().strFlatsProject = flat.Save();
        EXPECT_EQ(Ticks(ChangeLists::Fill(ChangeLists::Classify())), c.ticks);
    }
}

TEST(ChangeListFill, ParcelAreaComparedExactlyAndLocationAlwaysTicked) {
    ChangeListProject(0);
    const Pol parcel = ChangeListContour(0, QStringLiteral("50:01:0101:7"), 0, 0);  // 40 x 30
    Servis::PolygonsSort();
    ASSERT_EQ(parcel->TAVtoDocMK(0), 1200);
    for (const auto& [registry, tick] : {std::pair{1200.0, "0"}, std::pair{1200.01, "-1"}, std::pair{0.0, "-1"}}) {
        SCOPED_TRACE(registry);
        parcel->AreaInGKN = registry;
        const QString text = ChangeLists::Fill(ChangeLists::Classify());
        EXPECT_EQ(TickOf(text, QStringLiteral("chArea")), QString::fromLatin1(tick));
        EXPECT_EQ(Ticks(text).mid(1), (QStringList{"chCategories=0", "chPermittedUse=0", "chAddress=0",
                                                   "chLocation=-1", "chParts=0"}));
    }
}
