#pragma once
// The program's one active coordinate transformation and the conversions of single points
// between local plane coordinates of a zone (X northing, Y easting, m), WGS-84 geodetic
// coordinates (X latitude, Y longitude, decimal degrees) and spherical Web Mercator
// (X easting, Y northing, m). Heights are never touched.
//
// Point conversion codes: 23 LocalToWGS, 21 WGSToLocal, 31 WGSToMercator, 32 MercatorToWGS.
// Every conversion works in place on X and Y; a step that fails raises and writes nothing.
// Southern latitudes and western longitudes keep their sign; longitudes come back in
// (-180, 180].

#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "common/collection.h"

class tavWGSconvert;

namespace tavCoordinatesConvert {

// The active transformation: the parameters of the loaded set and everything derived from them.
struct Transformation {
    double aP = 0, fP = 0, e2P = 0, ep2P = 0;  // local ellipsoid
    double aW = 0, fW = 0, e2W = 0;            // WGS-84 ellipsoid
    double a = 0, e2 = 0, da = 0, de2 = 0;     // means and differences of the datum shift
    double dX = 0, dY = 0, dZ = 0;             // shift local -> WGS-84, m
    double wx = 0, wy = 0, wz = 0;             // rotations, arc seconds
    double m = 0;                              // scale difference, plain fraction
    double FN = 0, FE = 0, k0 = 0;
    double phi0 = 0, lam0 = 0;                 // origin, radians
    double lon0 = 0;                           // central meridian, degrees
    double a0 = 0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;
    // Computed once per load for the projection series.
    double M0 = 0;                             // meridian arc at the origin latitude
    double mc0 = 0, mc2 = 0, mc4 = 0, mc6 = 0; // meridian arc coefficients
    double e1 = 0;                             // footpoint series parameter
    double fp2 = 0, fp4 = 0, fp6 = 0, fp8 = 0; // footpoint series coefficients
    bool affine = false;
};

// The user's plane transformation of conversion code 10, filled by the transformation dialog:
// Type 0 shift by Dx, Dy; 1 rotation by A (radians) with scale M about Xstart, Ystart moved to
// Xend, Yend; 4 the active affine coefficients; any other type no change.
struct TransKoorParams {
    quint8 Type = 0;
    double Dx = 0, Dy = 0, M = 0, A = 0, Xstart = 0, Ystart = 0, Xend = 0, Yend = 0;
};

// The module's state: the active transformation, the plane transformation, the registry of the MapInfo list and the
// commands the main window installs.
struct State {
    Transformation t;
    TransKoorParams trans;
    // Sets of the MapInfo list under "region_zone"; empty until the first read.
    std::optional<OrderedCollection<std::shared_ptr<tavWGSconvert>>> collMapInfoZones;
    // Reloads the transformation of the web-map memory slot (asking allowed).
    std::function<void()> ReloadWebMapSlot;
    // Opens the coordinate-system chooser of the web-map layer.
    std::function<void()> ChooseWebMapSystem;
};

// The one program-wide state; tests reset it with ResetState().
State& state();
void ResetState();

// Replaces the active transformation; aP or aW not above 0 is ignored, an inverse flattening
// of 0 raises 11 and leaves the active transformation as it was.
void SetParams(double aP, double alP, double aW, double alW, double dX, double dY, double dZ, double wx, double wy,
               double wz, double ms, double FN, double FE, double Ko, double lat0, double lon0, double a0, double a1,
               double a2, double b0, double b1, double b2);
void SetWGSconvert(const tavWGSconvert& set);

// Code 23: plane X, Y -> latitude, longitude.
void LocalToWGS(double& X, double& Y);
// Code 21: latitude, longitude -> plane X, Y.
void WGSToLocal(double& X, double& Y);
// Plane X, Y -> latitude, longitude on the local ellipsoid (affine correction removed first);
// raises 6 for a point off the ellipsoid (a northing beyond the pole).
void TMinverse(double& X, double& Y);
// Latitude, longitude on the local ellipsoid -> plane X, Y (affine correction applied last).
void TMforward(double& X, double& Y);
void DatumToWGS(double& X, double& Y);
void DatumFromWGS(double& X, double& Y);
// Shifts in arc seconds at a point given in degrees.
double DeltaLat(double lat, double lon, double height);
double DeltaLon(double lat, double lon, double height);
// Meridian arc on the local ellipsoid, m.
double MeridianArc(double phi);
// Code 31 and 32.
void WGSToMercator(double& X, double& Y);
void MercatorToWGS(double& X, double& Y);
void AffinForward(double& X, double& Y);
// Code 10: the plane transformation of TransKoorParams, in place.
void PlaneTransform(double& X, double& Y);
void AffinInverse(double& X, double& Y);
bool IsAffin();

// True when a usable transformation is active. blnReload first reloads the web-map slot;
// blnAsk offers to choose a system when none is set (and still answers false).
bool CheckWGSParams(bool blnAsk, bool blnReload);

}  // namespace tavCoordinatesConvert
