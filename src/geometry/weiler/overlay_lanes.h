#pragma once
// The overlay's sweeps for the processor at hand: on one with 512-bit vectors a block of eight
// values in one step, else as the baseline does it. Both give the same pairs.

#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Weiler::detail {

// The values a sweep compares at a time; the arrays it reads have as many past the last.
inline constexpr int kSweepBlock = 8;

namespace base {
#include "geometry/weiler/overlay_sweeps.h"
}  // namespace base

#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
// The wide copy is compiled for 512-bit vectors whatever the baseline: GCC through its target
// pragma, clang through an attribute on every function of the copy.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
#define WEILER_SWEEP_WIDE 1
namespace wide {
#include "geometry/weiler/overlay_sweeps.h"
}  // namespace wide
#undef WEILER_SWEEP_WIDE
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
inline bool WideSweeps() {
    static const bool wide = __builtin_cpu_supports("avx512f");
    return wide;
}
#else
namespace wide = base;
inline bool WideSweeps() { return false; }
#endif

}  // namespace Weiler::detail
