// Side measures of a contour (directions, lengths, rhumbs, angles at vertices), the perimeter,
// the bound texts and the family of areas built on the cached signed area.

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/angle_texts.h"
#include "geometry/plane_geodesy.h"
#include "model/model_support.h"
#include "model/point/point_walk.h"
#include "model/polygon/polygon.h"

double tavPolygon::Dirr(qsizetype i, bool blnNext) const {
    const auto& a = objTochki->Item(i);
    const auto& b = blnNext ? TochkaNext(i) : TochkaPrev(i);
    return Zadachi::DirrXY(a->X, a->Y, b->X, b->Y);
}

double tavPolygon::dirr2(qsizetype i, bool blnNext) const {
    const auto& a = objTochki->Item(i);
    const auto& b = blnNext ? TochkaNext(i) : TochkaPrev(i);
    return Zadachi::DirrXY(a->X2(0), a->Y2(0), b->X2(0), b->Y2(0));
}

double tavPolygon::Rasst(qsizetype i, bool blnNext) const {
    const auto& a = objTochki->Item(i);
    const auto& b = blnNext ? TochkaNext(i) : TochkaPrev(i);
    return Servis::RoundBySetting(Zadachi::RasstXY(a->X2(0), a->Y2(0), b->X2(0), b->Y2(0)),
                                  Servis::settings().intOkruglCount);
}

double tavPolygon::RasstShortDistGPokrugl(qsizetype i, bool blnNext) const {
    return Servis::RoundBySetting(Rasst(i, blnNext), Servis::settings().bytShortDistGPokrugl);
}

QString tavPolygon::Rumb(qsizetype i, bool blnNext, bool blnRumbOnly, bool blnUgolOnly) const {
    const double d = dirr2(i, blnNext);
    QString quarter;
    double angle = 0;
    if (d < 90) {
        quarter = QStringLiteral("СВ");
        angle = d;
    } else if (d < 180) {
        quarter = QStringLiteral("ЮВ");
        angle = 180 - d;
    } else if (d < 270) {
        quarter = QStringLiteral("ЮЗ");
        angle = d - 180;
    } else {
        quarter = QStringLiteral("СЗ");
        angle = 360 - d;
    }
    if (blnUgolOnly) return Zadachi::DegToDMS(angle, 0);
    if (blnRumbOnly) return quarter;
    return quarter + QStringLiteral(": ") + Zadachi::DegToDM(angle);
}

double tavPolygon::UgolVnutrI(qsizetype i) const { return Zadachi::UgolRazn(Dirr(i, false), Dirr(i, true)); }

double tavPolygon::dirrVynos2(qsizetype i, bool blnAcad) const {
    return Zadachi::DirrBissektrisa(Dirr(i, false), Dirr(i, true), blnAcad);
}

double tavPolygon::dirrVynos(qsizetype i, bool CAD) const {
    const double d = dirrVynos2(i, CAD);
    return dblAreaTemp < 0 ? Zadachi::Ugol360(d + 180) : d;
}

namespace {

// The perimeter from a contour's rounded arrays (element k is point k, 1 to n), when their exact
// twins still hold every point's coordinates bit for bit: the side lengths computed and rounded
// over the arrays, four at a time where the processor can, and summed in side order, as the
// walk over the points sums them, while the same walk compares the points with the arrays (the
// compare waits on memory, the lengths on the arithmetic: in one loop each hides the other). A
// side is measured once both its ends are compared, so a length that raises raises as the walk
// over the points would, where the same ends would give it.
struct CachedSides {
    const QList<std::shared_ptr<tavTochka>>& points;
    const double *xpi, *ypi, *xr, *yr;
    qsizetype n;
    int type, digits;

    // Whether point k (1 to n) is no longer as the arrays hold it. The walk does little but
    // compare: it asks for the points further ahead than a walk that computes.
    bool Moved(qsizetype k) const {
        model_detail::PrefetchCoordinates(points, k - 1 + 4 * model_detail::kPrefetchAhead);
        const tavTochka& p = *points[k - 1];
        return !model_detail::SameBits(p.X, xpi[k]) || !model_detail::SameBits(p.Y, ypi[k]);
    }
    // Side k (1 to n) runs from point k to point k + 1, the last of a closed contour back to point
    // 1; its length d rounded as Rasst rounds it (RasstXY raises for one that is not finite).
    double Rounded(qsizetype k, double d) const {
        if (!std::isfinite(d)) {
            const qsizetype b = k < n ? k + 1 : 1;
            d = Zadachi::RasstXY(xr[k], yr[k], xr[b], yr[b]);
        }
        return Servis::RoundByType(type, d, digits);
    }
    // Rounding to nearest (types 0 and 1, alike away from a half) is RoundDecimal's own arithmetic
    // on several lengths at once: the scaled length's whole part (through 2^52, exact below it),
    // its fraction, and the whole number nearest over 10^n. A length near a half or too large for
    // that is rounded one by one, as every length of the other types.
    bool Nearest() const { return type == 0 || type == 1; }
    double Scale() const { return Servis::rounding_detail::kPow10[Servis::rounding_detail::ClampDigits(digits)]; }
};

#if defined(__x86_64__)
// Four sides at a time (k, k + 1, k + 2, k + 3, while k + 3 < n) with the wide registers; k is left
// at the first side not summed, which the walk below goes on from, one side at a time (so on a
// processor without them). False when a point moved.
__attribute__((target("avx"))) bool SumFourSides(const CachedSides& w, qsizetype& k, double& total) {
    using namespace Servis::rounding_detail;
    const double* xr = w.xr;
    const double* yr = w.yr;
    const bool nearest = w.Nearest();
    const __m256d p = _mm256_set1_pd(w.Scale()), two52 = _mm256_set1_pd(4503599627370496.0),
                  limit = _mm256_set1_pd(kBinaryLimit), half = _mm256_set1_pd(0.5), nearHalf = _mm256_set1_pd(kNearHalf),
                  one = _mm256_set1_pd(1.0), sign = _mm256_set1_pd(-0.0);
    for (; k + 3 < w.n; k += 4) {
        if (w.Moved(k + 1) | w.Moved(k + 2) | w.Moved(k + 3) | w.Moved(k + 4)) return false;
        const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(xr + k + 1), _mm256_loadu_pd(xr + k));
        const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(yr + k + 1), _mm256_loadu_pd(yr + k));
        const __m256d d = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
        double four[4];
        if (nearest) {
            const __m256d s = _mm256_mul_pd(d, p);
            const __m256d t = _mm256_sub_pd(_mm256_add_pd(s, two52), two52);
            const __m256d whole = _mm256_sub_pd(t, _mm256_and_pd(_mm256_cmp_pd(t, s, _CMP_GT_OS), one));
            const __m256d fraction = _mm256_sub_pd(s, whole);
            const __m256d offHalf = _mm256_andnot_pd(sign, _mm256_sub_pd(fraction, half));
            const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(s, limit, _CMP_LT_OS),
                                             _mm256_cmp_pd(offHalf, _mm256_mul_pd(nearHalf, s), _CMP_GT_OS));
            if (_mm256_movemask_pd(ok) == 15) {
                const __m256d m = _mm256_add_pd(whole, _mm256_and_pd(_mm256_cmp_pd(fraction, half, _CMP_GT_OS), one));
                _mm256_storeu_pd(four, _mm256_div_pd(m, p));
                total += four[0];
                total += four[1];
                total += four[2];
                total += four[3];
                continue;
            }
        }
        _mm256_storeu_pd(four, d);
        for (int i = 0; i < 4; ++i) total += w.Rounded(k + i, four[i]);
    }
    return true;
}
#endif

// False, with nothing summed, when a point has moved since the arrays were made.
bool SumCachedSides(const CachedSides& w, qsizetype sides, double& sum) {
    const qsizetype n = w.n;
    const double* xr = w.xr;
    const double* yr = w.yr;
    if (w.Moved(1)) return false;
    double total = sum;
    qsizetype k = 1;
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide && !SumFourSides(w, k, total)) return false;
#endif
    for (qsizetype j = k + 1; j <= n; ++j)
        if (w.Moved(j)) return false;
    for (; k <= sides; ++k) {
        const qsizetype b = k < n ? k + 1 : 1;
        const double dx = xr[b] - xr[k], dy = yr[b] - yr[k];
        total += w.Rounded(k, std::sqrt(dx * dx + dy * dy));
    }
    sum = total;
    return true;
}

}  // namespace

double tavPolygon::Perimetr() const {
    bool blnDlina = false;
    return Perimetr(blnDlina, true);
}

double tavPolygon::Perimetr(bool& blnDlina, bool AddVnutr) const {
    const qsizetype n = objTochki->Count();
    if (IsTochki(true, true) || n < 2) return 0;
    if (n == 2 || IsLine(true, true)) blnDlina = true;
    const qsizetype sides = blnDlina ? n - 1 : n;
    const int type = Servis::settings().bytOkruglType;
    const int digits = Servis::settings().intOkruglCount;
    // Rasst(k) for every side, with each point's document coordinates (X2, Y2) taken once, from
    // the rounded arrays of KalkMaxMin where they hold them.
    const bool cached = tochkiRounding == model_detail::RoundingKey(type, digits) && tochkiXR.size() == n + 1 &&
                        tochkiYR.size() == n + 1 && tochkiXPI.size() == n + 1 && tochkiYPI.size() == n + 1;
    const double *xpi = tochkiXPI.constData(), *ypi = tochkiYPI.constData();
    const double *xr = tochkiXR.constData(), *yr = tochkiYR.constData();
    const auto& points = objTochki->values();
    const auto docX = [&](qsizetype k, double x) { return model_detail::RoundedCoordinate(cached, xpi, xr, k, x, type, digits); };
    const auto docY = [&](qsizetype k, double y) { return model_detail::RoundedCoordinate(cached, ypi, yr, k, y, type, digits); };
    double sum = 0;
    if (cached && SumCachedSides({points, xpi, ypi, xr, yr, n, type, digits}, sides, sum)) {
        if (AddVnutr && IsVnutrKonturs())
            for (const auto& inner : *VnutrKonturs) sum += inner->Perimetr();
        return sum;
    }
    const tavTochka& first = *points[0];
    const double x1 = docX(1, first.X), y1 = docY(1, first.Y);
    double xa = x1, ya = y1;
    for (qsizetype k = 1; k <= sides; ++k) {
        double xb = x1, yb = y1;
        if (k < n) {
            model_detail::PrefetchCoordinates(points, k + model_detail::kPrefetchAhead);
            const tavTochka& b = *points[k];
            xb = docX(k + 1, b.X);
            yb = docY(k + 1, b.Y);
        }
        // RasstXY written out; it is still called for a length that is not finite (it raises).
        const double dx = xb - xa, dy = yb - ya;
        double d = std::sqrt(dx * dx + dy * dy);
        if (!std::isfinite(d)) d = Zadachi::RasstXY(xa, ya, xb, yb);
        sum += Servis::RoundByType(type, d, digits);
        xa = xb;
        ya = yb;
    }
    if (AddVnutr && IsVnutrKonturs())
        for (const auto& inner : *VnutrKonturs) sum += inner->Perimetr();
    return sum;
}

QString tavPolygon::minXpoint() const { return Servis::CommaToPoint(Servis::NumText(minX)); }
QString tavPolygon::minYpoint() const { return Servis::CommaToPoint(Servis::NumText(minY)); }
QString tavPolygon::maxXpoint() const { return Servis::CommaToPoint(Servis::NumText(maxX)); }
QString tavPolygon::maxYpoint() const { return Servis::CommaToPoint(Servis::NumText(maxY)); }

double tavPolygon::TAVrealTemp() {
    if (dblAreaTemp == 0) dblAreaTemp = TAVreal();
    return dblAreaTemp;
}

double tavPolygon::TAVrealAbsTemp() const { return std::fabs(dblAreaTemp); }

void tavPolygon::TestKalkMaxMin(bool IsKalkTAV) {
    if (TAVrealAbsTemp() == 0) KalkMaxMin(IsKalkTAV);
}

double tavPolygon::TAVdbl() const {
    double S = TAVrealAbsTemp();
    if (!IsVnutrKonturs()) return S;
    const qsizetype count = VnutrKonturs->Count();
    for (qsizetype i = 1; i <= count; ++i) {
        const auto& inner = VnutrKonturs->Item(i);
        if (!inner->ToDoc) continue;
        const double area = inner->TAVdbl();
        S -= area;
        // A marked inner contour is an outer contour of another parcel: it is added back unless
        // it lies in another marked inner contour (an island within a hole of that parcel).
        if (!model_detail::IsTextFilled(inner->VnutrFalse) || inner->objTochki->isEmpty()) continue;
        const tavTochka& first = *inner->objTochki->Item(1);
        if (IsPointInPolygonGeo(first, true, false, false, false, nullptr)) continue;
        bool inOther = false;
        for (qsizetype j = 1; j <= count && !inOther; ++j) {
            if (j == i) continue;
            const auto& other = VnutrKonturs->Item(j);
            inOther = other->ToDoc && other->VnutrFalse != QStringLiteral("-") &&
                      other->IsPointInPolygonGeo(first, true, false, false, false, nullptr);
        }
        if (!inOther) S += 2 * area;
    }
    return S;
}

QString tavPolygon::TAVstr(bool IsKalkMaxMin, qint16 okruglCount, const QString& Separator) {
    if (IsKalkMaxMin) KalkMaxMin(false);
    const double area = TAVrealAbs();
    // An area beyond every number (points set far outside any survey) is an overflow, not a text.
    if (!std::isfinite(area)) Servis::Raise(Err::Overflow);
    return Servis::NumText(Servis::RoundBySetting(area, okruglCount)) + Separator + QStringLiteral("кв.м. ");
}

double tavPolygon::TAVtoDoc(qint16 okruglCount) const {
    const double V = Area != 0 ? Area : TAVdbl();
    const auto& s = Servis::settings();
    const bool mk = (IsMK() || (s.blnEZasMK && IsEntryEZ())) && s.blnOkruglCountMK2;
    return Servis::RoundBySetting(V, mk ? 2 : okruglCount);
}

double tavPolygon::TAVtoDocMK(qint16 decimals) const {
    double V = 0;
    if (IsMK()) {
        const auto parent = ParentMK();
        const tavPolygon& object = parent ? *parent : *this;
        if (object.VneshKonturs)
            for (const auto& c : *object.VneshKonturs) V += c->TAVtoDoc();
    } else {
        V = TAVtoDoc(decimals);
    }
    V = Servis::RoundBySetting(V, decimals);
    if (V == 0 && Servis::settings().blnOkruglTAV_SKP) V = 1;
    return V;
}

double tavPolygon::TAVtoFormula() const {
    const auto& s = Servis::settings();
    if (IsMK() && !IsNameMK() && s.blnFormulaMK1) return TAVtoDocMK(0);
    if (IsUch(false) && s.blnFormulaTavEGRN && AreaInGKN != 0) return AreaInGKN;
    const double P = TAVtoDoc(0);
    return P == 0 && s.blnOkruglTAV_SKP ? 1 : P;
}
