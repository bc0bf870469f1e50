// The two sweeps along X of the overlay: vertices near each other, and sides whose extents meet.
// Each reads its values from arrays of their own in the order of X, eight at a time, with a block
// of values past the last too far for any, so that it never tests for the end.
//
// No include guard: overlay_lanes.h includes this twice, once as the processor's baseline
// and once for processors with 512-bit vectors (one block in one step), each in a namespace of its
// own; the caller picks at run time. Only compares, differences, products and sums are worked out,
// each as the baseline does it (nothing contracted), so either gives the same pairs.

// Bits of the vertices b to b + 7 after a: those up to the first farther along X than reach
// (within), and those of them nearer than reach (near: no farther than reach along Y, their
// squared distance below reach2).
[[gnu::always_inline]] inline void NearBits(const double* xs, const double* ys, int a, int b, double reach,
                                            double reach2, unsigned& within, unsigned& near) {
#if defined(WEILER_SWEEP_WIDE)
    const __m512d dx = _mm512_sub_pd(_mm512_loadu_pd(xs + b), _mm512_set1_pd(xs[a]));
    const __m512d dy = _mm512_sub_pd(_mm512_loadu_pd(ys + b), _mm512_set1_pd(ys[a]));
    const __m512d r = _mm512_set1_pd(reach);
    const __mmask8 in = _mm512_cmp_pd_mask(dx, r, _CMP_LE_OS);
    const __m512d d2 = _mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
    const __mmask8 alongY = _mm512_mask_cmp_pd_mask(in, _mm512_abs_pd(dy), r, _CMP_LE_OS);
    within = in;
    near = _mm512_mask_cmp_pd_mask(alongY, d2, _mm512_set1_pd(reach2), _CMP_LT_OS);
#elif defined(__SSE2__)
    within = near = 0;
    const __m128d xa = _mm_set1_pd(xs[a]), ya = _mm_set1_pd(ys[a]), r = _mm_set1_pd(reach), r2 = _mm_set1_pd(reach2),
                  sign = _mm_set1_pd(-0.0);
    for (int k = 0; k < kSweepBlock; k += 2) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(xs + b + k), xa);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(ys + b + k), ya);
        const __m128d in = _mm_cmple_pd(dx, r);
        const __m128d d2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        const __m128d ok = _mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(sign, dy), r), _mm_cmplt_pd(d2, r2));
        within |= static_cast<unsigned>(_mm_movemask_pd(in)) << k;
        near |= static_cast<unsigned>(_mm_movemask_pd(_mm_and_pd(in, ok))) << k;
    }
#else
    within = near = 0;
    for (int k = 0; k < kSweepBlock; ++k) {
        const double dx = xs[b + k] - xs[a], dy = ys[b + k] - ys[a];
        const bool in = dx <= reach;
        within |= static_cast<unsigned>(in) << k;
        near |= static_cast<unsigned>(in & (std::fabs(dy) <= reach) & (dx * dx + dy * dy < reach2)) << k;
    }
#endif
}

// Each vertex (in the order of X) with those after it nearer than reach: onPair(a, b).
template <class OnPair>
void NearPairs(const double* xs, const double* ys, int m, double reach, double reach2, OnPair onPair) {
    for (int a = 0; a < m; ++a) {
        // The vertices after this one up to the first farther along X than the reach, and those
        // of them near it, as bits; without branches, several at a time where the processor can.
        for (int b = a + 1;; b += kSweepBlock) {
            unsigned within, near;
            NearBits(xs, ys, a, b, reach, reach2, within, near);
            for (; near != 0; near &= near - 1) onPair(a, b + __builtin_ctz(near));
            if (within != (1u << kSweepBlock) - 1) break;
        }
    }
}

// Bits of the sides j to j + 7 up to the first that starts past maxX (within), and those of them
// whose extents along Y meet minY to maxY (meet).
[[gnu::always_inline]] inline void MeetBits(const double* lowX, const double* lowY, const double* highY, int j,
                                            double maxX, double minY, double maxY, unsigned& within,
                                            unsigned& meet) {
#if defined(WEILER_SWEEP_WIDE)
    const __mmask8 x = _mm512_cmp_pd_mask(_mm512_loadu_pd(lowX + j), _mm512_set1_pd(maxX), _CMP_LE_OS);
    const __mmask8 below = _mm512_mask_cmp_pd_mask(x, _mm512_loadu_pd(lowY + j), _mm512_set1_pd(maxY), _CMP_LE_OS);
    within = x;
    meet = _mm512_mask_cmp_pd_mask(below, _mm512_loadu_pd(highY + j), _mm512_set1_pd(minY), _CMP_GE_OS);
#elif defined(__SSE2__)
    within = meet = 0;
    const __m128d maxX2 = _mm_set1_pd(maxX), minY2 = _mm_set1_pd(minY), maxY2 = _mm_set1_pd(maxY);
    for (int k = 0; k < kSweepBlock; k += 2) {
        const __m128d x = _mm_cmple_pd(_mm_loadu_pd(lowX + j + k), maxX2);
        const __m128d y = _mm_and_pd(_mm_cmple_pd(_mm_loadu_pd(lowY + j + k), maxY2),
                                     _mm_cmpge_pd(_mm_loadu_pd(highY + j + k), minY2));
        within |= static_cast<unsigned>(_mm_movemask_pd(x)) << k;
        meet |= static_cast<unsigned>(_mm_movemask_pd(_mm_and_pd(x, y))) << k;
    }
#else
    within = meet = 0;
    for (int k = 0; k < kSweepBlock; ++k) {
        const bool x = lowX[j + k] <= maxX;
        const bool y = (lowY[j + k] <= maxY) & (highY[j + k] >= minY);
        within |= static_cast<unsigned>(x) << k;
        meet |= static_cast<unsigned>(x & y) << k;
    }
#endif
}

// Each side (in the order of its lower X) with those after it whose extents meet its own:
// onMeet(i, j). The extents: lowX to highX, lowY to highY.
template <class OnMeet>
void MeetingSides(const double* lowX, const double* highX, const double* lowY, const double* highY, int n,
                  OnMeet onMeet) {
    for (int i = 0; i < n; ++i) {
        const double maxX = highX[i], minY = lowY[i], maxY = highY[i];
        for (int j = i + 1;; j += kSweepBlock) {
            // The sides up to the first that starts past this one's end, whose extents meet this
            // one's, as bits. Most extents here are passed over, in no order a branch predictor
            // could learn: worked out without branches, several at a time where the processor can.
            unsigned within, meet;
            MeetBits(lowX, lowY, highY, j, maxX, minY, maxY, within, meet);
            for (; meet != 0; meet &= meet - 1) onMeet(i, j + __builtin_ctz(meet));
            if (within != (1u << kSweepBlock) - 1) break;
        }
    }
}
