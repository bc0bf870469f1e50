#include "geometry/coords/wgs_convert.h"

#include <array>

#include "common/error.h"
#include "common/numbers.h"
#include "geometry/coords/angles.h"

namespace {

// Field order of the stored element: the attribute name without its "w" prefix and the field.
struct FieldDef {
    const char* name;
    double tavWGSconvert::*field;
};

constexpr std::array<FieldDef, 22> kFields{{
    {"aP", &tavWGSconvert::aP},     {"alP", &tavWGSconvert::alP}, {"aW", &tavWGSconvert::aW},
    {"alW", &tavWGSconvert::alW},   {"dX", &tavWGSconvert::dx},   {"dY", &tavWGSconvert::dy},
    {"dZ", &tavWGSconvert::dZ},     {"wx", &tavWGSconvert::wx},   {"wy", &tavWGSconvert::wy},
    {"wz", &tavWGSconvert::wz},     {"ms", &tavWGSconvert::ms},   {"FN", &tavWGSconvert::FN},
    {"FE", &tavWGSconvert::FE},     {"Ko", &tavWGSconvert::Ko},   {"lat0", &tavWGSconvert::lat0},
    {"lon0", &tavWGSconvert::lon0}, {"a0", &tavWGSconvert::a0},   {"a1", &tavWGSconvert::a1},
    {"a2", &tavWGSconvert::a2},     {"b0", &tavWGSconvert::b0},   {"b1", &tavWGSconvert::b1},
    {"b2", &tavWGSconvert::b2},
}};

double reciprocal(double v) {
    if (v == 0) Servis::Raise(Err::DivisionByZero);
    return 1.0 / v;
}

double eccentricity2(double inverseFlattening) {
    double f = reciprocal(inverseFlattening);
    return 2 * f - f * f;
}

}  // namespace

tavWGSconvert::tavWGSconvert() {
    SetKrass();
    aW = 6378137;
    alW = 298.257223563;
    SetGOST2008(0);
    Ko = 1;
}

double tavWGSconvert::e2P() const { return eccentricity2(alP); }
double tavWGSconvert::e2P2() const {
    double e2 = e2P();
    return e2 * reciprocal(1 - e2);
}
double tavWGSconvert::e2W() const { return eccentricity2(alW); }

void tavWGSconvert::SetKrass() {
    aP = 6378245;
    alP = 298.3;
}

void tavWGSconvert::SetBessel() {
    aP = 6377397.155;
    alP = 299.1528128;
}

void tavWGSconvert::SetPZ90_02() {
    aP = 6378136;
    alP = 298.25784;
}

void tavWGSconvert::SetGOST2008(quint8 bytType) {
    switch (bytType) {
        case 0:
            dx = 23.57, dy = -140.95, dZ = -79.8;
            wx = 0, wy = -0.35, wz = -0.79;
            ms = -0.22e-6;
            break;
        case 1:
            SetPZ90_02();
            dx = 24.47, dy = -130.89, dZ = -81.56;
            wx = 0, wy = 0, wz = -0.13;
            ms = -0.22e-6;
            break;
        default:
            break;
    }
}

void tavWGSconvert::ImportEl(const coordsxml::Element& element) {
    if (element.isNull()) return;
    for (const FieldDef& f : kFields) {
        // The prefixed attribute wins over the plain one; with neither the field keeps its value.
        const QString plain = QString::fromLatin1(f.name);
        const QString prefixed = u'w' + plain;
        if (element.hasAttribute(prefixed)) this->*f.field = Servis::StrToDbl(element.attribute(prefixed));
        else if (element.hasAttribute(plain)) this->*f.field = Servis::StrToDbl(element.attribute(plain));
    }
}

coordsxml::Element tavWGSconvert::SaveEL() const {
    coordsxml::Element el = coordsxml::NewElement(QStringLiteral("WGSconvert"));
    for (const FieldDef& f : kFields) coordsxml::SetAttr(el, u'w' + QString::fromLatin1(f.name), this->*f.field);
    return el;
}

bool tavWGSconvert::IsEmptyMercator() const { return FN == 0 && FE == 0 && lon0 == 0; }

bool tavWGSconvert::IsBadSettings() const { return alP == 0 || alW == 0 || Ko == 0 || IsEmptyMercator(); }

void tavWGSconvert::SetEmpty() { Ko = 0; }

bool tavWGSconvert::IsAffin() const { return a0 != 0 || a1 != 0 || a2 != 0 || b0 != 0 || b1 != 0 || b2 != 0; }

double tavWGSconvert::GetMsInMillions() const { return ms * 1000000; }
double tavWGSconvert::alP_1() const { return reciprocal(alP); }
double tavWGSconvert::alW_1() const { return reciprocal(alW); }
double tavWGSconvert::lat0rad() const { return coords::DegToRadTurn(lat0); }
double tavWGSconvert::lon0rad() const { return coords::DegToRadTurn(lon0); }
