// The building record's own answers (contours, heights, several contours, locations, zones, first
// part) and the two values documents read from a key parameter.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/key_parameter.h"
#include "model/buildings/oks.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

Pol Building(qint32 kind = 35) { return MakeContour(Rect(0, 0, 10, 10), kind, QStringLiteral("1")); }

// A building whose first point carries the heights h1 and h2.
Pol WithHeights(double h1, double h2) {
    auto p = Building();
    p->objTochki->Item(1)->H1 = h1;
    p->objTochki->Item(2)->H2 = h2;
    return p;
}

std::shared_ptr<tavAddress> Address(const char* region, const char* street) {
    auto a = std::make_shared<tavAddress>();
    a->Region = QString::fromUtf8(region);
    a->StreetName = QString::fromUtf8(street);
    return a;
}

}  // namespace

TEST(OKSRecord, AnObjectWithoutContours) {
    Servis::project().bytProjectType = 1;
    tavOKS oks;
    EXPECT_TRUE(oks.NoKonturs());
    EXPECT_TRUE(oks.IsUtr());
    EXPECT_FALSE(oks.IsKNcross());
    EXPECT_FALSE(oks.IsVnutrKontursToDoc());
    EXPECT_FALSE(oks.IsOKSmk());
    EXPECT_FALSE(oks.IsErrors());
    EXPECT_EQ(oks.KN(), QString());
    EXPECT_EQ(oks.GetTPtypeENK(), QString());
    qint32 count = 7, number = 7;
    oks.GetZones(count, number);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(number, 0);
    bool isKontur = true, isIzm = true;
    oks.GetFirstSub(isKontur, isIzm);
    EXPECT_TRUE(isKontur);
    EXPECT_TRUE(isIzm);
    // Before the heights are computed both format 0.
    EXPECT_EQ(oks.Hmin(), oks.Hmax());
    EXPECT_NE(oks.Hmin(), QStringLiteral("-"));
}

TEST(OKSRecord, HeightsOverTheMeasuredContoursOnly) {
    Servis::project().bytProjectType = 1;
    tavOKS oks;
    auto unmeasured = WithHeights(50, 300);
    unmeasured->NotIzmer = true;
    oks.collPolygonsON.Add(unmeasured);
    bool found = true;
    oks.KalkMaxMinH(found);
    EXPECT_FALSE(found);
    EXPECT_EQ(oks.Hmin(), QStringLiteral("-"));
    EXPECT_EQ(oks.Hmax(), QStringLiteral("-"));
    EXPECT_TRUE(oks.NoKonturs());

    oks.collPolygonsON.Add(WithHeights(101.2, 110.0));
    oks.collPolygonsON.Add(WithHeights(99.5, 108.0));
    oks.collPolygonsON.Add(Building());  // measured, no heights: changes nothing
    oks.KalkMaxMinH(found);
    EXPECT_TRUE(found);
    EXPECT_FALSE(oks.NoKonturs());
    EXPECT_EQ(oks.Hmin(), QStringLiteral("+99,5"));
    EXPECT_EQ(oks.Hmax(), QStringLiteral("+110,0"));
}

TEST(OKSRecord, SeveralContours) {
    struct Case {
        quint8 projectType;
        QList<qint32> kinds;
        bool several;
    };
    // 35 existing, 63 ceasing, 40 formed; project type 4 is complex works, 1 a technical plan.
    for (const Case& c : {Case{1, {35}, false}, Case{1, {35, 63}, true}, Case{4, {35, 63}, false},
                          Case{4, {35, 63, 35}, true}, Case{4, {40, 35}, true}}) {
        Servis::project().bytProjectType = c.projectType;
        tavOKS oks;
        for (qint32 kind : c.kinds) oks.collPolygonsON.Add(Building(kind));
        EXPECT_EQ(oks.IsOKSmk(), c.several) << c.projectType << " " << c.kinds.size();
    }
}

TEST(OKSRecord, CeasingAndMarkedCrossings) {
    Servis::project().bytProjectType = 1;
    tavOKS oks;
    oks.collPolygonsON.Add(Building(63));
    EXPECT_TRUE(oks.IsUtr());
    auto existing = Building();
    oks.collPolygonsON.Add(existing);
    EXPECT_FALSE(oks.IsUtr());
    EXPECT_FALSE(oks.IsKNcross());
    existing->objTochki->Item(3)->SetKNcross(QStringLiteral("50:21:0010101:15"));
    EXPECT_TRUE(oks.IsKNcross());
}

TEST(OKSRecord, LocationsAndRegionsAlsoGatheredByTheComplex) {
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    pr.bytTipTP = 5;  // a single real-estate complex
    pr.OKSENK = std::make_shared<tavOKS>();
    tavOKS oks;
    oks.AddLocation(Address("50", "Ленина"));
    oks.AddLocation(Address("50", "Ленина"));
    oks.AddLocation(std::make_shared<tavAddress>());  // empty: nothing
    EXPECT_EQ(oks.collLocations.Count(), 1);
    EXPECT_FALSE(oks.IsMultiRegions());
    oks.AddLocation(Address("77", "Мира"));
    EXPECT_EQ(oks.collLocations.Count(), 2);
    EXPECT_TRUE(oks.IsMultiRegions());
    EXPECT_EQ(pr.OKSENK->collLocations.Count(), 2);
    EXPECT_TRUE(pr.OKSENK->IsMultiRegions());

    // Outside a complex the project's record gathers nothing.
    pr.bytTipTP = 0;
    tavOKS other;
    other.AddLocation(Address("78", "Невский"));
    EXPECT_EQ(pr.OKSENK->collLocations.Count(), 2);
}

TEST(OKSRecord, FirstPartContourBeforeRecords) {
    Servis::project().bytProjectType = 1;
    tavOKS oks;
    oks.FirstPolygon = Building();
    // Records of the first contour: an existing part (typed designation not starting with "ч").
    const QString sep(QChar(30));
    oks.FirstPolygon->Subs = QStringLiteral("12") + sep + sep + sep + sep + QStringLiteral(" 50:01:0101:12/1 ") + sep +
                             QStringLiteral("1") + sep + QStringLiteral("05");
    bool isKontur = true, isIzm = false;
    oks.GetFirstSub(isKontur, isIzm);
    EXPECT_FALSE(isKontur);
    EXPECT_TRUE(isIzm);

    auto part = Building(58);
    part->IsObozn2 = true;
    part->Obozn2 = QStringLiteral("чз1");
    oks.collPolygonsSubs.Add(part);
    oks.GetFirstSub(isKontur, isIzm);
    EXPECT_TRUE(isKontur);
    EXPECT_FALSE(isIzm);
}

TEST(KeyParameter, ValueTextAndHeight) {
    struct Case {
        const char* code;
        double value;
        const char* text;
        double height;
    };
    Servis::settings().intOkruglCount = 2;
    for (const Case& c : {Case{"04", 12.36, "12,4", 12.36}, Case{"01", 1234.56, "1235", 0},
                          Case{"03", 99.4, "99", 0}, Case{"05", 7, "7,0", 0}}) {
        tavKeyParameter k;
        k.Code = QString::fromUtf8(c.code);
        k.Value = c.value;
        EXPECT_EQ(k.ValueStr(), QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(k.Height(), c.height) << c.code;
    }
}
