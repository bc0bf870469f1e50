// Transformation parameters: construction, presets, predicates and the stored element.

#include <gtest/gtest.h>

#include <cmath>

#include "common/error.h"
#include "common/state.h"
#include "geometry/coords/wgs_convert.h"

namespace {

coordsxml::Element parse(const char* xml) { return coordsxml::ParseElement(QString::fromUtf8(xml)); }

}  // namespace

TEST(WgsConvert, NewSetIsKrassovskyToWgs84WithSk42ParametersAndNoProjection) {
    tavWGSconvert w;
    EXPECT_EQ(w.aP, 6378245);
    EXPECT_EQ(w.alP, 298.3);
    EXPECT_EQ(w.aW, 6378137);
    EXPECT_EQ(w.alW, 298.257223563);
    EXPECT_EQ(w.dx, 23.57);
    EXPECT_EQ(w.dy, -140.95);
    EXPECT_EQ(w.dZ, -79.8);
    EXPECT_EQ(w.wy, -0.35);
    EXPECT_EQ(w.wz, -0.79);
    EXPECT_EQ(w.Ko, 1);
    EXPECT_TRUE(w.IsEmptyMercator());
    EXPECT_TRUE(w.IsBadSettings());
    EXPECT_FALSE(w.IsAffin());
    EXPECT_DOUBLE_EQ(w.GetMsInMillions(), -0.22);
    // The flattening and the eccentricities of the Krassovsky ellipsoid as the geodetic tables
    // give them.
    EXPECT_NEAR(w.alP_1(), 0.0033523298692591, 1e-16);
    EXPECT_NEAR(w.e2P(), 0.0066934216229659, 1e-16);
    EXPECT_NEAR(w.e2P2(), 0.0067385254146834, 1e-16);
}

TEST(WgsConvert, PredicatesLookOnlyAtTheirFields) {
    tavWGSconvert w;
    w.lon0 = 37.5;
    EXPECT_FALSE(w.IsEmptyMercator());
    EXPECT_FALSE(w.IsBadSettings());
    w.lon0 = 0;
    w.lat0 = 55;
    EXPECT_TRUE(w.IsEmptyMercator());

    tavWGSconvert complete;
    complete.FE = 7500000;
    complete.lon0 = 39;
    tavWGSconvert emptied = complete;
    emptied.SetEmpty();
    EXPECT_TRUE(emptied.IsBadSettings());
    EXPECT_EQ(emptied.Ko, 0);
    EXPECT_EQ(emptied.FE, complete.FE);
    EXPECT_EQ(emptied.aP, complete.aP);

    complete.b2 = 0.5;
    EXPECT_TRUE(complete.IsAffin());
}

TEST(WgsConvert, PresetsChangeOnlyWhatTheyName) {
    tavWGSconvert w;
    w.SetBessel();
    w.SetGOST2008(2);
    EXPECT_EQ(w.aP, 6377397.155);
    EXPECT_EQ(w.dx, 23.57);
    w.SetGOST2008(1);
    EXPECT_EQ(w.aP, 6378136);
    EXPECT_EQ(w.alP, 298.25784);
    EXPECT_EQ(w.dy, -130.89);
    EXPECT_EQ(w.wy, 0);
    EXPECT_EQ(w.wz, -0.13);
    w.SetGOST2008(0);
    EXPECT_EQ(w.aP, 6378136);  // the ellipsoid stays
    EXPECT_EQ(w.dZ, -79.8);
}

TEST(WgsConvert, DerivedValuesRaiseOnZeroFlattening) {
    tavWGSconvert w;
    w.alP = 0;
    for (auto call : {&tavWGSconvert::e2P, &tavWGSconvert::e2P2, &tavWGSconvert::alP_1}) {
        try {
            (w.*call)();
            ADD_FAILURE();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Err::DivisionByZero);
        }
    }
    w.alW = 0;
    EXPECT_THROW(w.e2W(), AppError);
}

TEST(WgsConvert, OriginInRadiansIsBroughtIntoOneTurn) {
    tavWGSconvert w;
    w.lat0 = -10;
    w.lon0 = -3;
    EXPECT_NEAR(w.lat0rad(), 6.1086523819801535, 1e-12);  // 350 degrees
    EXPECT_NEAR(w.lon0rad(), 6.2308254296197561, 1e-12);  // 357 degrees
}

TEST(WgsConvert, ElementCarriesAll22FieldsAndReadsBackInEitherLocale) {
    tavWGSconvert w;
    w.SetBessel();
    w.dx = 1.5e-3, w.dy = -123.456789012345, w.dZ = 0;
    w.wx = 0.25, w.wy = -1.75, w.wz = 3;
    w.ms = -2.2e-7;
    w.FN = -5811057.63, w.FE = 1250000, w.Ko = 0.9996, w.lat0 = 0.1, w.lon0 = 38.48333333333;
    w.a0 = 1.0000021, w.a1 = -1.53e-5, w.a2 = 12.5, w.b0 = 1.47e-5, w.b1 = 0.9999984, w.b2 = -31.25;
    for (const char* sep : {",", "."}) {
        Servis::startup().DecimalSeparator = QString::fromLatin1(sep);
        coordsxml::Element el = w.SaveEL();
        EXPECT_EQ(el.name(), QStringLiteral("WGSconvert"));
        for (const char* name : {"waP", "walP", "waW", "walW", "wdX", "wdY", "wdZ", "wwx", "wwy", "wwz", "wms", "wFN",
                                 "wFE", "wKo", "wlat0", "wlon0", "wa0", "wa1", "wa2", "wb0", "wb1", "wb2"})
            EXPECT_TRUE(el.hasAttribute(QString::fromLatin1(name))) << name;
        // The text of the other locale must read too.
        Servis::startup().DecimalSeparator = QString::fromLatin1(*sep == ',' ? "." : ",");
        tavWGSconvert r;
        r.ImportEl(coordsxml::ParseElement(el.toString()));
        for (auto f : {&tavWGSconvert::aP, &tavWGSconvert::alP, &tavWGSconvert::aW, &tavWGSconvert::alW,
                       &tavWGSconvert::dx, &tavWGSconvert::dy, &tavWGSconvert::dZ, &tavWGSconvert::wx,
                       &tavWGSconvert::wy, &tavWGSconvert::wz, &tavWGSconvert::ms, &tavWGSconvert::FN,
                       &tavWGSconvert::FE, &tavWGSconvert::Ko, &tavWGSconvert::lat0, &tavWGSconvert::lon0,
                       &tavWGSconvert::a0, &tavWGSconvert::a1, &tavWGSconvert::a2, &tavWGSconvert::b0,
                       &tavWGSconvert::b1, &tavWGSconvert::b2})
            EXPECT_NEAR(r.*f, w.*f, std::fabs(w.*f) * 1e-14);
    }
}

TEST(WgsConvert, PrefixedAttributeWinsAndMissingOnesKeepTheirValue) {
    struct Case {
        const char* xml;
        double aP;
    } cases[] = {
        {R"(<WGSconvert aP="6377397.155" waP="6378245"/>)", 6378245},
        {R"(<WGSconvert aP="6377397,155"/>)", 6377397.155},
        {R"(<WGSconvert waP=""/>)", 0},
        {R"(<WGSconvert Ko="2"/>)", 6378245},
    };
    for (const Case& c : cases) {
        tavWGSconvert w;
        w.ImportEl(parse(c.xml));
        EXPECT_EQ(w.aP, c.aP) << c.xml;
        EXPECT_EQ(w.alP, 298.3);
    }
    tavWGSconvert w;
    w.ImportEl(coordsxml::Element());
    EXPECT_EQ(w.aP, 6378245);
}

TEST(WgsConvert, NonNumericValueRaisesWithEarlierFieldsRead) {
    tavWGSconvert w;
    try {
        w.ImportEl(parse(R"(<WGSconvert waP="6377397.155" wdX="1" wdY="abc" wdZ="5"/>)"));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::TypeMismatch);
    }
    EXPECT_EQ(w.aP, 6377397.155);
    EXPECT_EQ(w.dx, 1);
    EXPECT_EQ(w.dy, -140.95);
    EXPECT_EQ(w.dZ, -79.8);
}
