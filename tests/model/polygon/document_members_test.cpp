// Members the document writers ask of contours and points: the cadastral-number mark of a point
// and of a contour, the method and accuracy formula written beside a point, the start point of a
// refined related parcel, the key parameters and part records, the coordinate system and the
// project's zone.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

using model_test::AddInner;
using model_test::MakeContour;
using model_test::Rect;

TEST(DocumentMembers, CadastralNumberMarks) {
    tavTochka t;
    EXPECT_FALSE(t.IsKNcross());
    t.SetKNcross(QStringLiteral("50:21: 0010101:15"));
    EXPECT_TRUE(t.IsKNcross());
    EXPECT_EQ(t.KNcross(), QStringLiteral("50:21:0010101:15"));  // rewritten without the blank
    t.SetKNcross(QStringLiteral("сосед"));
    EXPECT_FALSE(t.IsKNcross());

    auto outer = MakeContour(Rect(0, 0, 10, 10), 5, QStringLiteral("П"));
    auto hole = MakeContour(Rect(2, 2, 1, 1), 30, QStringLiteral("h"));
    AddInner(*outer, hole);
    qsizetype at = 0;
    hole->objTochki->Item(3)->SetKNcross(QStringLiteral("50:21:0010101:16"));
    EXPECT_FALSE(outer->IsKNcross(true, false, at));  // inner contours not asked
    EXPECT_TRUE(outer->IsKNcross(true, true, at));
    EXPECT_EQ(at, 3);  // the position within the inner contour
    outer->objTochki->Item(2)->SetKNcross(QStringLiteral("50:21:0010101:17"));
    EXPECT_FALSE(outer->IsKNcross(false, true, at));
    // Point 1 carries no mark, so the inner contour is asked before point 2 is reached.
    EXPECT_TRUE(outer->IsKNcross(true, true, at));
    EXPECT_EQ(at, 3);
    EXPECT_TRUE(outer->IsKNcross(true, false, at));
    EXPECT_EQ(at, 2);
}

TEST(DocumentMembers, MethodAndFormulaBesideAPoint) {
    auto p = MakeContour(Rect(0, 0, 10, 10));
    p->Geopoint_Opred = QStringLiteral("Геодезический метод");
    p->SKPkontur = 0.1;
    tavTochka t;
    EXPECT_EQ(t.GeopointOpredToDoc(nullptr), QString());
    EXPECT_EQ(t.GeopointOpredToDoc(p.get()), QStringLiteral("Геодезический метод"));
    t.SetGeopointOpred(QStringLiteral("Спутниковый метод"));
    EXPECT_EQ(t.GeopointOpredToDoc(p.get()), QStringLiteral("Спутниковый метод"));

    // The contour's formula with "=" and the contour's error, its comma turned into a point.
    p->FormulaTP = QStringLiteral("Mt=");
    EXPECT_EQ(t.FormulaToDoc(nullptr), QString());
    EXPECT_EQ(t.FormulaToDoc(p.get()), QStringLiteral("Mt=0.10"));  // the point's error text, 0.10 by default
    p->FormulaTP = QStringLiteral("Mt");
    EXPECT_EQ(p->Geopoint_Formula(nullptr, QString(), QString()), QStringLiteral("Mt=0.1"));
    t.SetFormula(QStringLiteral("m"));
    t.SKP = 0.05;
    EXPECT_EQ(t.FormulaToDoc(p.get()), QStringLiteral("m=0.05"));
}

// Points 1..4 of a square away from (0, 0); only point 3 keeps its old coordinates and error.
TEST(DocumentMembers, StartOfARefinedRelatedParcel) {
    auto make = [] {
        auto p = MakeContour(Rect(100, 100, 10, 10));
        const auto& t = p->objTochki->Item(3);
        t->SetXold(t->X2());
        t->SetYold(t->Y2());
        return p;
    };
    auto names = [](const tavPolygon& p) {
        QString s;
        for (const auto& t : *p.objTochki) s += t->Name();
        return s;
    };
    auto p = make();
    EXPECT_TRUE(p->SpecifyRelatedParcelToXML(0));
    EXPECT_EQ(names(*p), QStringLiteral("3412"));
    p = make();
    EXPECT_TRUE(p->SpecifyRelatedParcelToXML(1));
    EXPECT_EQ(names(*p), QStringLiteral("1234"));
    p = MakeContour(Rect(100, 100, 10, 10));  // no old coordinates anywhere
    EXPECT_FALSE(p->SpecifyRelatedParcelToXML(0));
    EXPECT_EQ(names(*p), QStringLiteral("1234"));
}

TEST(DocumentMembers, KeyParametersPartsSystemAndProjectZone) {
    auto p = MakeContour(Rect(0, 0, 10, 10), 58);
    p->KeyParameters = QStringLiteral("неизвестный\t12,5\rвысота\t3.25");
    const auto list = p->KeyParametersToColl();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1).TypeString, QStringLiteral("неизвестный"));
    EXPECT_EQ(list.Item(1).Code, QStringLiteral("-"));  // not in the dictionary
    EXPECT_EQ(list.Item(1).Value, 12.5);
    EXPECT_EQ(list.Item(2).Value, 3.25);

    const QString part3 = QString(3, QChar(30));  // the three empty fields after the area
    p->Subs = QStringLiteral("1") + part3 + QChar(31) + QStringLiteral("-") + QChar(31) + QStringLiteral("2") + part3;
    const auto subs = p->SubsColl();
    ASSERT_EQ(subs.Count(), 2);
    EXPECT_EQ(subs.Item(2)->Area, 2);

    p->CoordSystemKontur = QStringLiteral("Нет такой системы");
    const auto system = p->CoordSystemObj();
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->collZones.isEmpty());

    auto& project = Servis::project();
    EXPECT_EQ(tavCoordinatesConvert::GetProjectCoordZone(), 0);  // no contour at all
    project.PolAc = MakeContour(Rect(400000, 3300000, 10, 10));
    project.PolAll = std::make_shared<tavPolygon>();  // the point cache without points
    EXPECT_EQ(tavCoordinatesConvert::GetProjectCoordZone(), 3);
    project.collPolygons.Add(MakeContour(Rect(400000, 2200000, 10, 10)));
    EXPECT_EQ(tavCoordinatesConvert::GetProjectCoordZone(), 2);
}
