#include "geometry/coords/coordinates_convert.h"

#include <cmath>

#include "common/error.h"
#include "geometry/coords/angles.h"
#include "geometry/coords/wgs_convert.h"
#include "platform/ui.h"

namespace tavCoordinatesConvert {
namespace {

constexpr double kRho = 206264.806247096;  // arc seconds per radian
constexpr double kR = 6378137;             // sphere of Web Mercator, m

std::unique_ptr<State> g_state;

const Transformation& T() { return state().t; }

// A step that produced no usable number fails before it writes anything.
void requireFinite(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) Servis::Raise(Err::Overflow);
}

double meridianArc(const Transformation& t, double phi) {
    return t.aP * (t.mc0 * phi - t.mc2 * std::sin(2 * phi) + t.mc4 * std::sin(4 * phi) - t.mc6 * std::sin(6 * phi));
}

}  // namespace

State& state() {
    if (!g_state) g_state = std::make_unique<State>();
    return *g_state;
}

void ResetState() { g_state = std::make_unique<State>(); }

void SetParams(double aP, double alP, double aW, double alW, double dX, double dY, double dZ, double wx, double wy,
               double wz, double ms, double FN, double FE, double Ko, double lat0, double lon0, double a0, double a1,
               double a2, double b0, double b1, double b2) {
    if (aP <= 0 || aW <= 0) return;
    if (alP == 0 || alW == 0) Servis::Raise(Err::DivisionByZero);
    Transformation t;
    t.aP = aP;
    t.fP = 1 / alP;
    t.e2P = 2 * t.fP - t.fP * t.fP;
    if (t.e2P == 1) Servis::Raise(Err::DivisionByZero);
    t.ep2P = t.e2P / (1 - t.e2P);
    t.aW = aW;
    t.fW = 1 / alW;
    t.e2W = 2 * t.fW - t.fW * t.fW;
    t.a = (t.aW + t.aP) / 2;
    t.e2 = (t.e2W + t.e2P) / 2;
    t.da = t.aW - t.aP;
    t.de2 = t.e2W - t.e2P;
    t.dX = dX, t.dY = dY, t.dZ = dZ;
    t.wx = wx, t.wy = wy, t.wz = wz;
    t.m = ms;
    t.FN = FN, t.FE = FE, t.k0 = Ko;
    t.phi0 = lat0 * coords::kDegToRad;
    t.lam0 = lon0 * coords::kDegToRad;
    t.lon0 = lon0;
    t.a0 = a0, t.a1 = a1, t.a2 = a2, t.b0 = b0, t.b1 = b1, t.b2 = b2;
    t.affine = a0 != 0 || a1 != 0 || a2 != 0 || b0 != 0 || b1 != 0 || b2 != 0;

    const double e = t.e2P, e4 = e * e, e6 = e4 * e;
    t.mc0 = 1 - e / 4 - 3 * e4 / 64 - 5 * e6 / 256;
    t.mc2 = 3 * e / 8 + 3 * e4 / 32 + 45 * e6 / 1024;
    t.mc4 = 15 * e4 / 256 + 45 * e6 / 1024;
    t.mc6 = 35 * e6 / 3072;
    t.M0 = meridianArc(t, t.phi0);
    const double s = std::sqrt(1 - e);
    t.e1 = (1 - s) / (1 + s);
    const double e1 = t.e1, e12 = e1 * e1, e13 = e12 * e1, e14 = e13 * e1;
    t.fp2 = 3 * e1 / 2 - 27 * e13 / 32;
    t.fp4 = 21 * e12 / 16 - 55 * e14 / 32;
    t.fp6 = 151 * e13 / 96;
    t.fp8 = 1097 * e14 / 512;
    state().t = t;
}

void SetWGSconvert(const tavWGSconvert& s) {
    SetParams(s.aP, s.alP, s.aW, s.alW, s.dx, s.dy, s.dZ, s.wx, s.wy, s.wz, s.ms, s.FN, s.FE, s.Ko, s.lat0, s.lon0,
              s.a0, s.a1, s.a2, s.b0, s.b1, s.b2);
}

double MeridianArc(double phi) { return meridianArc(T(), phi); }

void TMforward(double& X, double& Y) {
    const Transformation& t = T();
    const double phi = X * coords::kDegToRad;
    const double A = coords::NormalizeLon(Y - t.lon0) * coords::kDegToRad * std::cos(phi);
    const double e2 = t.e2P, ep2 = t.ep2P;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = std::tan(phi);
    const double N = t.aP / std::sqrt(1 - e2 * sinPhi * sinPhi);
    const double Tt = tanPhi * tanPhi;
    const double C = e2 * cosPhi * cosPhi / (1 - e2);
    const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
    double x = t.k0 * (meridianArc(t, phi) - t.M0 +
                       N * tanPhi *
                           (A2 / 2 + (5 - Tt + 9 * C + 4 * C * C) * A4 / 24 +
                            (61 - 58 * Tt + Tt * Tt + 600 * C - 330 * ep2) * A6 / 720)) +
               t.FN;
    double y = t.k0 * N * (A + (1 - Tt + C) * A3 / 6 + (5 - 18 * Tt + Tt * Tt + 72 * C - 58 * ep2) * A5 / 120) + t.FE;
    if (t.affine) AffinForward(x, y);
    requireFinite(x, y);
    X = x;
    Y = y;
}

void TMinverse(double& X, double& Y) {
    const Transformation& t = T();
    double x = X, y = Y;
    if (t.affine) AffinInverse(x, y);
    if (t.k0 == 0) Servis::Raise(Err::DivisionByZero);
    const double e2 = t.e2P, ep2 = t.ep2P;
    const double M = t.M0 + (x - t.FN) / t.k0;
    const double mu = M / (t.aP * t.mc0);
    // A northing beyond the pole lies off the ellipsoid: the series would give any latitude.
    if (!(std::fabs(mu) < coords::kPi / 2)) Servis::Raise(Err::Overflow);
    const double phi1 = mu + t.fp2 * std::sin(2 * mu) + t.fp4 * std::sin(4 * mu) + t.fp6 * std::sin(6 * mu) +
                        t.fp8 * std::sin(8 * mu);
    const double sin1 = std::sin(phi1), cos1 = std::cos(phi1), tan1 = std::tan(phi1);
    if (cos1 == 0) Servis::Raise(Err::DivisionByZero);
    const double T1 = tan1 * tan1;
    const double C1 = ep2 * cos1 * cos1;
    const double w = 1 - e2 * sin1 * sin1;
    const double N1 = t.aP / std::sqrt(w);
    const double R1 = t.aP * (1 - e2) / (w * std::sqrt(w));
    const double D = (y - t.FE) / (t.k0 * N1);
    const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    const double phi =
        phi1 - (N1 * tan1 / R1) * (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                                    (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D6 / 720);
    const double lam =
        t.lam0 +
        (D - (1 + 2 * T1 + C1) * D3 / 6 + (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) /
            cos1;
    const double lat = phi / coords::kDegToRad;
    const double lon = coords::NormalizeLon(lam / coords::kDegToRad);
    requireFinite(lat, lon);
    if (std::fabs(lat) > 90) Servis::Raise(Err::Overflow);
    X = lat;
    Y = lon;
}

double DeltaLat(double lat, double lon, double height) {
    const Transformation& t = T();
    const double B = lat * coords::kDegToRad, L = lon * coords::kDegToRad;
    const double sinB = std::sin(B), cosB = std::cos(B), sinL = std::sin(L), cosL = std::cos(L);
    const double w = 1 - t.e2 * sinB * sinB;
    const double N = t.a / std::sqrt(w);
    const double M = t.a * (1 - t.e2) / (w * std::sqrt(w));
    const double k = 1 + t.e2 * std::cos(2 * B);
    return kRho / (M + height) *
               ((N / t.a) * t.e2 * sinB * cosB * t.da + (N * N / (t.a * t.a) + 1) * N * sinB * cosB * t.de2 / 2 -
                (t.dX * cosL + t.dY * sinL) * sinB + t.dZ * cosB) -
           t.wx * sinL * k + t.wy * cosL * k - kRho * t.m * t.e2 * sinB * cosB;
}

double DeltaLon(double lat, double lon, double height) {
    const Transformation& t = T();
    const double B = lat * coords::kDegToRad, L = lon * coords::kDegToRad;
    const double sinB = std::sin(B), cosB = std::cos(B), sinL = std::sin(L), cosL = std::cos(L);
    const double N = t.a / std::sqrt(1 - t.e2 * sinB * sinB);
    return kRho / ((N + height) * cosB) * (-t.dX * sinL + t.dY * cosL) +
           std::tan(B) * (1 - t.e2) * (t.wx * cosL + t.wy * sinL) - t.wz;
}

void DatumToWGS(double& X, double& Y) {
    const double lat = X + DeltaLat(X, Y, 0) / 3600;
    const double lon = coords::NormalizeLon(Y + DeltaLon(X, Y, 0) / 3600);
    requireFinite(lat, lon);
    X = lat;
    Y = lon;
}

void DatumFromWGS(double& X, double& Y) {
    const double lat = X - DeltaLat(X, Y, 0) / 3600;
    const double lon = coords::NormalizeLon(Y - DeltaLon(X, Y, 0) / 3600);
    requireFinite(lat, lon);
    X = lat;
    Y = lon;
}

void LocalToWGS(double& X, double& Y) {
    TMinverse(X, Y);
    DatumToWGS(X, Y);
}

void WGSToLocal(double& X, double& Y) {
    DatumFromWGS(X, Y);
    TMforward(X, Y);
}

void WGSToMercator(double& X, double& Y) {
    // The poles lie at an infinite northing.
    if (!(std::fabs(X) < 90)) Servis::Raise(Err::InvalidCall);
    const double phi = X * coords::kDegToRad;
    const double lam = coords::NormalizeLon(Y) * coords::kDegToRad;
    const double e = kR * lam;
    const double n = kR * std::log(std::tan(phi / 2 + coords::kPi / 4));
    requireFinite(e, n);
    X = e;
    Y = n;
}

void MercatorToWGS(double& X, double& Y) {
    const double lam = X / kR;
    const double phi = 2 * (std::atan(std::exp(Y / kR)) - coords::kPi / 4);
    const double lat = phi / coords::kDegToRad;
    const double lon = coords::NormalizeLon(lam / coords::kDegToRad);
    requireFinite(lat, lon);
    if (std::fabs(lat) > 90) Servis::Raise(Err::Overflow);
    X = lat;
    Y = lon;
}

bool IsAffin() { return T().affine; }

void PlaneTransform(double& X, double& Y) {
    const TransKoorParams& p = state().trans;
    switch (p.Type) {
    case 0:
        X += p.Dx;
        Y += p.Dy;
        break;
    case 1: {
        const double dX = X - p.Xstart, dY = Y - p.Ystart;
        X = p.Xend + p.M * std::cos(p.A) * dX - p.M * std::sin(p.A) * dY;
        Y = p.Yend + p.M * std::sin(p.A) * dX + p.M * std::cos(p.A) * dY;
        break;
    }
    case 4: AffinForward(X, Y); break;
    default: break;
    }
}

void AffinForward(double& X, double& Y) {
    const Transformation& t = T();
    if (!t.affine) return;
    const double x = t.b1 * X + t.b0 * Y + t.b2;
    const double y = t.a1 * X + t.a0 * Y + t.a2;
    X = x;
    Y = y;
}

void AffinInverse(double& X, double& Y) {
    const Transformation& t = T();
    if (!t.affine) return;
    const double d = t.a0 * t.b1 - t.b0 * t.a1;
    if (d == 0) Servis::Raise(Err::DivisionByZero);
    const double x = (t.a0 * (X - t.b2) - t.b0 * (Y - t.a2)) / d;
    const double y = (t.b1 * (Y - t.a2) - t.a1 * (X - t.b2)) / d;
    X = x;
    Y = y;
}

bool CheckWGSParams(bool blnAsk, bool blnReload) {
    State& s = state();
    if (blnReload && s.ReloadWebMapSlot) {
        try {
            s.ReloadWebMapSlot();
        } catch (const AppError& e) {
            Servis::ShowError(e);
        }
    }
    const Transformation& t = s.t;
    if (t.k0 != 0 && t.aP != 0 && t.aW != 0) return true;
    if (blnAsk) {
        int answer = platform::MsgBox(QStringLiteral("Параметры перехода в систему WGS-84 не указаны. Настроить сейчас?"),
                                      platform::vbYesNo + platform::vbQuestion);
        if (answer == platform::vbYes && s.ChooseWebMapSystem) {
            try {
                s.ChooseWebMapSystem();
            } catch (const AppError& e) {
                Servis::ShowError(e);
            }
        }
    }
    return false;
}

}  // namespace tavCoordinatesConvert
