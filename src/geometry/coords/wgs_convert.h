#pragma once
// One set of transformation parameters of a zone: the local ellipsoid, the WGS-84 ellipsoid,
// the seven-parameter datum shift local -> WGS-84 (GOST R 51794-2008 sign convention), the
// transverse Mercator projection and an optional affine correction of the plane coordinates.
// Its element "WGSconvert" is the one stored form of a coordinate transformation.

#include <QString>
#include <QtGlobal>

#include "geometry/coords/coords_xml.h"

class tavWGSconvert {
public:
    QString Name;
    quint8 bytRegion = 0;
    quint8 bytZone = 0;
    double aP = 0;   // semi-major axis of the local ellipsoid, m
    double alP = 0;  // inverse flattening of the local ellipsoid
    double aW = 0;   // semi-major axis of WGS-84, m
    double alW = 0;  // inverse flattening of WGS-84
    double dx = 0, dy = 0, dZ = 0;  // datum shift, m
    double wx = 0, wy = 0, wz = 0;  // rotations, arc seconds
    double ms = 0;                  // scale difference as a plain fraction
    double FN = 0;   // false northing, added to X
    double FE = 0;   // false easting, added to Y
    double Ko = 0;   // scale factor on the central meridian
    double lat0 = 0; // latitude of origin, degrees
    double lon0 = 0; // central meridian, degrees
    // Affine correction: Y' = a0*Y + a1*X + a2, X' = b0*Y + b1*X + b2.
    double a0 = 0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;

    // Krassovsky -> WGS-84 with the SK-42 parameters of GOST R 51794-2008, Ko = 1, no projection.
    tavWGSconvert();

    // Squared eccentricities (first of each ellipsoid, second of the local one); raise 11 when
    // an inverse flattening is 0.
    double e2P() const;
    double e2P2() const;
    double e2W() const;

    void SetKrass();
    void SetBessel();
    void SetPZ90_02();
    // 0: SK-42 parameters; 1: PZ-90.02 ellipsoid and its parameters; anything else: nothing.
    void SetGOST2008(quint8 bytType);

    // Reads the 22 numeric fields ("waP" over "aP"...); a null element changes nothing.
    // A value that is not a number raises 13 with the fields before it already read.
    void ImportEl(const coordsxml::Element& element);
    // A new element "WGSconvert" with all 22 fields.
    coordsxml::Element SaveEL() const;

    bool IsBadSettings() const;
    bool IsEmptyMercator() const;
    void SetEmpty();
    bool IsAffin() const;
    double GetMsInMillions() const;
    double alP_1() const;
    double alW_1() const;
    double lat0rad() const;
    double lon0rad() const;
};
