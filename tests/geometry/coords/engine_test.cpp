// The conversion engine against PROJ: the datum shift with its rotation sign convention, the
// transverse Mercator series, Web Mercator, and the engine's own round trips and failures.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/error.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "proj_oracle.h"
#include "support/scripted_ui.h"

namespace cc = tavCoordinatesConvert;

namespace {

struct LatLon {
    double lat;
    double lon;
};

// 25 points over latitudes 44..68 (and a little beyond) up to three degrees either side of the
// central meridian 39.
std::vector<LatLon> zonePoints() {
    std::vector<LatLon> pts;
    for (int i = 0; i < 25; ++i) pts.push_back({44.0 + i + 0.37 * (i % 3), 36.0 + std::fmod(i * 0.83, 6.0)});
    return pts;
}

// Krassovsky, central meridian 39, false easting 7 500 000, GOST R 51794-2008 (SK-42) parameters.
tavWGSconvert zone39() {
    tavWGSconvert w;
    w.lon0 = 39;
    w.FE = 7500000;
    return w;
}

std::string wgsToLocalPipeline(const char* convention) {
    return std::string(
               "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
               "+step +proj=cart +ellps=WGS84 "
               "+step +inv +proj=helmert +x=23.57 +y=-140.95 +z=-79.8 +rx=0 +ry=-0.35 +rz=-0.79 +s=-0.22 "
               "+convention=") +
           convention +
           " +step +inv +proj=cart +ellps=krass "
           "+step +proj=tmerc +lat_0=0 +lon_0=39 +k=1 +x_0=7500000 +y_0=0 +ellps=krass "
           "+step +proj=axisswap +order=2,1";
}

// The largest plane distance between code 21 and the PROJ pipeline over the zone's points.
double worstAgainst(const ProjPipeline& proj) {
    double worst = 0;
    for (const LatLon& p : zonePoints()) {
        double x = p.lat, y = p.lon;
        cc::WGSToLocal(x, y);
        double px = p.lat, py = p.lon;
        proj.forward(px, py);
        worst = std::max(worst, std::hypot(x - px, y - py));
    }
    return worst;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { cc::ResetState(); }
    testing_support::ScriptedUi& ui() { return static_cast<testing_support::ScriptedUi&>(platform::ui()); }
};

}  // namespace

TEST_F(EngineTest, WgsToLocalAgreesWithHelmertCoordinateFrameAndTmerc) {
    cc::SetWGSconvert(zone39());
    ProjPipeline coordinateFrame(wgsToLocalPipeline("coordinate_frame"));
    ProjPipeline positionVector(wgsToLocalPipeline("position_vector"));
    ASSERT_TRUE(coordinateFrame.valid());
    ASSERT_TRUE(positionVector.valid());
    EXPECT_LT(worstAgainst(coordinateFrame), 0.01);
    // The other rotation convention is off by tens of metres: the sign convention is pinned.
    double wrong = worstAgainst(positionVector);
    EXPECT_GT(wrong, 10.0);
    EXPECT_LT(wrong, 100.0);
}

TEST_F(EngineTest, LocalToWgsAgreesWithTheSamePipelineRunBackwards) {
    cc::SetWGSconvert(zone39());
    ProjPipeline proj(wgsToLocalPipeline("coordinate_frame"));
    ASSERT_TRUE(proj.valid());
    for (const LatLon& p : zonePoints()) {
        // A plane point of the zone, and PROJ's latitude and longitude of it.
        double x = p.lat, y = p.lon;
        proj.forward(x, y);
        double lat = x, lon = y;
        proj.inverse(lat, lon);
        const double x0 = x, y0 = y;
        cc::LocalToWGS(x, y);  // code 23
        const double north = (x - lat) * 111320, east = (y - lon) * 111320 * std::cos(lat * M_PI / 180);
        EXPECT_LT(std::hypot(north, east), 0.01) << p.lat << " " << p.lon;
        cc::WGSToLocal(x, y);  // code 21 takes it back
        EXPECT_LT(std::hypot(x - x0, y - y0), 0.01) << p.lat << " " << p.lon;
    }
}

TEST_F(EngineTest, TransverseMercatorAloneAgreesWithTmercBothWays) {
    cc::SetWGSconvert(zone39());
    ProjPipeline tmerc(
        "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +proj=tmerc +lat_0=0 +lon_0=39 +k=1 +x_0=7500000 +y_0=0 +ellps=krass "
        "+step +proj=axisswap +order=2,1");
    ASSERT_TRUE(tmerc.valid());
    for (const LatLon& p : zonePoints()) {
        double x = p.lat, y = p.lon;
        cc::TMforward(x, y);
        double px = p.lat, py = p.lon;
        tmerc.forward(px, py);
        EXPECT_LT(std::hypot(x - px, y - py), 0.001) << p.lat << " " << p.lon;
        // Back from PROJ's plane point.
        cc::TMinverse(px, py);
        double gx = x, gy = y;
        tmerc.inverse(gx, gy);
        EXPECT_NEAR(px, gx, 1e-8);
        EXPECT_NEAR(py, gy, 1e-8);
    }
}

TEST_F(EngineTest, WebMercatorAgreesWithEpsg3857BothWays) {
    ProjPipeline toMerc("EPSG:4326", "EPSG:3857");
    ProjPipeline toGeo("EPSG:3857", "EPSG:4326");
    ASSERT_TRUE(toMerc.valid());
    ASSERT_TRUE(toGeo.valid());
    // Includes southern latitudes and western longitudes, which keep their sign.
    const LatLon cases[] = {{55.75, 37.62}, {44.0, 39.0}, {68.9, 33.1}, {64.7, 177.5}, {0.0, 0.0},
                            {-33.9, 18.4},  {40.7, -74.0}, {-54.8, -68.3}, {85.0, 179.9}, {52.0, -179.5}};
    for (const LatLon& p : cases) {
        double x = p.lat, y = p.lon;
        cc::WGSToMercator(x, y);  // code 31
        double px = p.lat, py = p.lon;
        toMerc.forward(px, py);
        EXPECT_NEAR(x, px, 0.001) << p.lat << " " << p.lon;
        EXPECT_NEAR(y, py, 0.001) << p.lat << " " << p.lon;

        double bx = px, by = py;
        cc::MercatorToWGS(bx, by);  // code 32
        double gx = px, gy = py;
        toGeo.forward(gx, gy);
        // 1 mm on the ground in degrees.
        EXPECT_NEAR(bx, gx, 1e-8);
        EXPECT_NEAR(by, gy, 1e-8);
        EXPECT_NEAR(bx, p.lat, 1e-9);
        EXPECT_NEAR(by, p.lon, 1e-9);
    }
}

TEST_F(EngineTest, WebMercatorNeedsNoTransformation) {
    EXPECT_FALSE(cc::CheckWGSParams(false, false));
    double x = 55, y = 37;
    cc::WGSToMercator(x, y);
    cc::MercatorToWGS(x, y);
    EXPECT_NEAR(x, 55, 1e-9);
    EXPECT_NEAR(y, 37, 1e-9);
}

TEST_F(EngineTest, WesternAndFarEasternLongitudesProjectAgainstTheirMeridian) {
    // A zone west of Greenwich: the longitude comes back negative, not pushed to 289.5.
    tavWGSconvert west = zone39();
    west.lon0 = -70;
    cc::SetWGSconvert(west);
    double x = 45.5, y = -70.5;
    cc::TMforward(x, y);
    EXPECT_LT(y, 7500000);
    cc::TMinverse(x, y);
    EXPECT_NEAR(x, 45.5, 1e-8);
    EXPECT_NEAR(y, -70.5, 1e-8);

    // A point beyond 180 given as a negative longitude projects against the meridian 177.
    tavWGSconvert east = zone39();
    east.lon0 = 177;
    cc::SetWGSconvert(east);
    double ax = 65, ay = -175;
    double bx = 65, by = 185;
    cc::TMforward(ax, ay);
    cc::TMforward(bx, by);
    EXPECT_DOUBLE_EQ(ax, bx);
    EXPECT_DOUBLE_EQ(ay, by);
    EXPECT_NEAR(ay - 7500000, 8 * 111320 * std::cos(65 * M_PI / 180), 2000);
    cc::TMinverse(ax, ay);
    EXPECT_NEAR(ay, -175, 1e-4);  // eight degrees off the meridian the series lose some digits
}

TEST_F(EngineTest, SouthernLatitudesKeepTheirSign) {
    tavWGSconvert south = zone39();
    south.lon0 = 21;
    south.FE = 500000;
    south.FN = 10000000;
    cc::SetWGSconvert(south);
    ProjPipeline utm(
        "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +proj=tmerc +lat_0=0 +lon_0=21 +k=1 +x_0=500000 +y_0=10000000 +ellps=krass "
        "+step +proj=axisswap +order=2,1");
    ASSERT_TRUE(utm.valid());
    double x = -33.9, y = 18.4;
    cc::TMforward(x, y);
    double px = -33.9, py = 18.4;
    utm.forward(px, py);
    EXPECT_NEAR(x, px, 0.01);
    EXPECT_NEAR(y, py, 0.01);
    cc::TMinverse(x, y);
    EXPECT_NEAR(x, -33.9, 1e-8);
    EXPECT_NEAR(y, 18.4, 1e-8);
}

TEST_F(EngineTest, AffineCorrectionActsOnThePlaneAndInvertsExactly) {
    tavWGSconvert w = zone39();
    w.a0 = 1.0000021, w.a1 = 0.0000153, w.a2 = -12.5;
    w.b0 = -0.0000147, w.b1 = 0.9999984, w.b2 = 31.25;
    cc::SetWGSconvert(w);
    ASSERT_TRUE(cc::IsAffin());
    double x = 6200000.123, y = 7412345.678;
    cc::AffinForward(x, y);
    EXPECT_DOUBLE_EQ(x, 0.9999984 * 6200000.123 - 0.0000147 * 7412345.678 + 31.25);
    EXPECT_DOUBLE_EQ(y, 0.0000153 * 6200000.123 + 1.0000021 * 7412345.678 - 12.5);
    cc::AffinInverse(x, y);
    EXPECT_NEAR(x, 6200000.123, 1e-6);
    EXPECT_NEAR(y, 7412345.678, 1e-6);

    // The full conversion removes the correction before the inverse projection.
    double lx = 56.1, ly = 38.2;
    cc::WGSToLocal(lx, ly);
    double px = 56.1, py = 38.2;
    cc::DatumFromWGS(px, py);
    cc::TMforward(px, py);
    EXPECT_DOUBLE_EQ(lx, px);
    cc::LocalToWGS(lx, ly);
    EXPECT_NEAR(lx, 56.1, 1e-7);
    EXPECT_NEAR(ly, 38.2, 1e-7);

    cc::SetWGSconvert(zone39());
    EXPECT_FALSE(cc::IsAffin());
    double ux = 1, uy = 2;
    cc::AffinForward(ux, uy);
    cc::AffinInverse(ux, uy);
    EXPECT_EQ(ux, 1);
    EXPECT_EQ(uy, 2);
}

TEST_F(EngineTest, ALoadThatCannotBeUsedLeavesTheActiveTransformation) {
    cc::SetWGSconvert(zone39());
    ASSERT_TRUE(cc::CheckWGSParams(false, false));
    tavWGSconvert bad = zone39();
    bad.aP = 0;
    cc::SetWGSconvert(bad);
    EXPECT_TRUE(cc::CheckWGSParams(false, false));
    EXPECT_EQ(cc::state().t.aP, 6378245);
    bad = zone39();
    bad.alW = 0;
    EXPECT_THROW(cc::SetWGSconvert(bad), AppError);
    EXPECT_EQ(cc::state().t.aW, 6378137);

    // An emptied set reads as not set; so does the plain affine load of the transformation dialog.
    tavWGSconvert emptied = zone39();
    emptied.SetEmpty();
    cc::SetWGSconvert(emptied);
    EXPECT_FALSE(cc::CheckWGSParams(false, false));
    cc::SetParams(10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0, 1, 7);
    EXPECT_FALSE(cc::CheckWGSParams(false, false));
    double x = 100, y = 200;
    cc::AffinForward(x, y);
    EXPECT_EQ(x, 107);
    EXPECT_EQ(y, 205);
}

TEST_F(EngineTest, FailingStepsRaiseAndWriteNothing) {
    tavWGSconvert w = zone39();
    w.SetEmpty();
    cc::SetWGSconvert(w);
    double x = 6100000, y = 7500000;
    try {
        cc::TMinverse(x, y);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::DivisionByZero);
    }
    EXPECT_EQ(x, 6100000);
    EXPECT_EQ(y, 7500000);

    w = zone39();
    w.a0 = 1, w.a1 = 2, w.b0 = 2, w.b1 = 4;  // singular
    cc::SetWGSconvert(w);
    EXPECT_THROW(cc::LocalToWGS(x, y), AppError);
    EXPECT_EQ(x, 6100000);
    EXPECT_EQ(y, 7500000);

    double lat = -90, lon = 10;
    EXPECT_THROW(cc::WGSToMercator(lat, lon), AppError);
    EXPECT_EQ(lat, -90);
    EXPECT_EQ(lon, 10);
}

TEST_F(EngineTest, CheckAsksOnceAndOpensTheChooserOnYes) {
    int reloads = 0, chooser = 0;
    cc::state().ReloadWebMapSlot = [&] { ++reloads; };
    cc::state().ChooseWebMapSystem = [&] { ++chooser; };
    ui().ExpectMessage(QStringLiteral("Параметры перехода в систему WGS-84 не указаны"), platform::vbYes);
    EXPECT_FALSE(cc::CheckWGSParams(true, true));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(chooser, 1);
    ui().ExpectMessage(QStringLiteral("Настроить сейчас?"), platform::vbNo);
    EXPECT_FALSE(cc::CheckWGSParams(true, false));
    EXPECT_EQ(chooser, 1);
    // The reload may load a usable set, which then counts.
    cc::state().ReloadWebMapSlot = [] { cc::SetWGSconvert(zone39()); };
    EXPECT_TRUE(cc::CheckWGSParams(true, true));
}

TEST_F(EngineTest, DatumShiftAgreesWithHelmertInBothDirections) {
    cc::SetWGSconvert(zone39());
    // SK-42 latitude and longitude to WGS-84 latitude and longitude on the same datum shift.
    ProjPipeline shift(
        "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +proj=cart +ellps=krass "
        "+step +proj=helmert +x=23.57 +y=-140.95 +z=-79.8 +rx=0 +ry=-0.35 +rz=-0.79 +s=-0.22 "
        "+convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84 "
        "+step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=axisswap +order=2,1");
    ASSERT_TRUE(shift.valid());
    // Ten centimetres in degrees of latitude.
    constexpr double kTenCm = 1e-6;
    for (const LatLon& p : zonePoints()) {
        double lat = p.lat, lon = p.lon;
        cc::DatumToWGS(lat, lon);
        double plat = p.lat, plon = p.lon;
        shift.forward(plat, plon);
        EXPECT_NEAR(lat, plat, kTenCm) << p.lat << " " << p.lon;
        EXPECT_NEAR(lon, plon, kTenCm / std::cos(p.lat * M_PI / 180)) << p.lat << " " << p.lon;
        // The shift is several arc seconds here, so a wrong sense or a lost step shows.
        EXPECT_GT(std::hypot(plat - p.lat, plon - p.lon) * 3600, 1.0);

        double back = p.lat, backLon = p.lon;
        cc::DatumFromWGS(back, backLon);
        double ilat = p.lat, ilon = p.lon;
        shift.inverse(ilat, ilon);
        EXPECT_NEAR(back, ilat, kTenCm) << p.lat << " " << p.lon;
        EXPECT_NEAR(backLon, ilon, kTenCm / std::cos(p.lat * M_PI / 180)) << p.lat << " " << p.lon;
    }
}

// Every step of the engine refuses a result that is no finite number: it raises and leaves the
// point as it was.
TEST_F(EngineTest, NonFiniteResultsRaiseAndWriteNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    tavWGSconvert hugeScale = zone39();
    hugeScale.Ko = 1e308;
    tavWGSconvert tinyScale = zone39();
    tinyScale.Ko = 1e-320;
    tavWGSconvert hugeAffine = zone39();
    hugeAffine.a0 = 1, hugeAffine.b1 = 1e308, hugeAffine.b0 = 1e308;
    tavWGSconvert singular = zone39();
    singular.a0 = 1, singular.a1 = 2, singular.b0 = 2, singular.b1 = 4;
    using Step = void (*)(double&, double&);
    const struct Case {
        const char* what;
        tavWGSconvert set;
        Step step;
        double x, y;
    } cases[] = {
        {"TM forward, scale 1e308", hugeScale, cc::TMforward, 56, 38},
        {"TM forward, latitude NaN", zone39(), cc::TMforward, nan, 38},
        {"TM forward, affine overflow", hugeAffine, cc::TMforward, 56, 38},
        {"TM inverse, infinite northing", zone39(), cc::TMinverse, inf, 7500000},
        {"TM inverse, scale 1e-320", tinyScale, cc::TMinverse, 6200000, 7400000},
        {"TM inverse, singular affine", singular, cc::TMinverse, 6200000, 7400000},
        {"datum to WGS, infinite longitude", zone39(), cc::DatumToWGS, 56, inf},
        {"datum from WGS, latitude NaN", zone39(), cc::DatumFromWGS, nan, 38},
        {"code 23, infinite easting", zone39(), cc::LocalToWGS, 6200000, inf},
        {"code 21, latitude NaN", zone39(), cc::WGSToLocal, nan, 38},
        {"Web Mercator, north pole", zone39(), cc::WGSToMercator, 90, 10},
        {"Web Mercator, south pole", zone39(), cc::WGSToMercator, -90, 10},
        {"Web Mercator, infinite longitude", zone39(), cc::WGSToMercator, 56, inf},
        {"from Web Mercator, infinite easting", zone39(), cc::MercatorToWGS, inf, 0},
        {"from Web Mercator, northing NaN", zone39(), cc::MercatorToWGS, 0, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc::SetWGSconvert(c.set);
        double x = c.x, y = c.y;
        EXPECT_THROW(c.step(x, y), AppError);
        EXPECT_TRUE(x == c.x || (std::isnan(x) && std::isnan(c.x)));
        EXPECT_TRUE(y == c.y || (std::isnan(y) && std::isnan(c.y)));
    }
}

// A northing that no ellipsoid has (beyond the pole) is refused, in either hemisphere, instead
// of coming back as a latitude of millions of degrees; a point near the pole still converts.
TEST_F(EngineTest, NorthingOffTheEllipsoidIsRefused) {
    cc::SetWGSconvert(zone39());
    for (const double north : {1e12, -1e12, 2.5e7}) {
        double x = north, y = 7500000;
        int error = 0;
        try {
            cc::TMinverse(x, y);
        } catch (const AppError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, Err::Overflow) << north << " gave " << x;
    }
    double x = 89.5, y = 39;
    cc::TMforward(x, y);
    cc::TMinverse(x, y);
    EXPECT_NEAR(x, 89.5, 1e-8);
}
