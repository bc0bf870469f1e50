#include "geometry/affine_fit.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"

namespace Zadachi {

void CalcAffinByOldNew(const std::vector<OldNewXY>& Points, double& mp, int Digits, AffineParams& Params) {
    const QString degenerate =
        QStringLiteral("Невозможно вычислить параметры аффинного преобразования: нужны не менее трёх точек, "
                       "не лежащих на одной прямой");
    const double n = static_cast<double>(Points.size());
    if (Points.empty()) Servis::Raise(Err::DivisionByZero, degenerate);

    double mYold = 0, mXold = 0, mY = 0, mX = 0;
    for (const OldNewXY& p : Points) {
        mYold += p.Yold;
        mXold += p.Xold;
        mY += p.Y;
        mX += p.X;
    }
    mYold /= n;
    mXold /= n;
    mY /= n;
    mX /= n;

    double Syy = 0, Sxx = 0, Sxy = 0, SYy = 0, SYx = 0, SXy = 0, SXx = 0;
    for (const OldNewXY& p : Points) {
        double yo = p.Yold - mYold, xo = p.Xold - mXold, y = p.Y - mY, x = p.X - mX;
        Syy += yo * yo;
        Sxx += xo * xo;
        Sxy += xo * yo;
        SYy += y * yo;
        SYx += y * xo;
        SXy += x * yo;
        SXx += x * xo;
    }
    double det = Sxx * Syy - Sxy * Sxy;
    // det = Sxx Syy (1 - r^2): points on one line leave at most rounding noise of the products.
    if (!(det > 1e-12 * Sxx * Syy) || !std::isfinite(det)) Servis::Raise(Err::DivisionByZero, degenerate);

    AffineParams r;
    r.a0 = (Sxx * SYy - Sxy * SYx) / det;
    r.a1 = (Syy * SYx - Sxy * SYy) / det;
    r.a2 = mY - r.a0 * mYold - r.a1 * mXold;
    r.b0 = (Sxx * SXy - Sxy * SXx) / det;
    r.b1 = (Syy * SXx - Sxy * SXy) / det;
    r.b2 = mX - r.b0 * mYold - r.b1 * mXold;
    for (double v : {r.a0, r.a1, r.a2, r.b0, r.b1, r.b2})
        if (!std::isfinite(v)) Servis::Raise(Err::Overflow);

    double error = mp;
    if (Points.size() > 3) {
        double sum = 0;
        for (const OldNewXY& p : Points) {
            double vY = p.Y - (r.a0 * p.Yold + r.a1 * p.Xold + r.a2);
            double vX = p.X - (r.b0 * p.Yold + r.b1 * p.Xold + r.b2);
            sum += vY * vY + vX * vX;
        }
        error = std::sqrt(2.0) * std::sqrt(sum / (2 * n - 6));
    }
    mp = Servis::RoundBySetting(error, Digits);
    Params = r;
}

AffineParams CalcAffinByOldNew(const std::vector<OldNewXY>& Points, double& mp, int Digits) {
    AffineParams params;
    CalcAffinByOldNew(Points, mp, Digits, params);
    return params;
}

}  // namespace Zadachi
