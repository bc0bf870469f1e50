#pragma once
// The bytes the test program holds allocated now: the sanitizer's count in a sanitized build, the
// C library's (arena and mapped blocks) otherwise; and the most held above the start while a piece
// of work runs. Tests of memory that follows the input compare them.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define VEMORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEMORA_TEST_ASAN 1
#endif
#endif
#if VEMORA_TEST_ASAN
// Declared here: GCC ships no header for them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#else
#include <malloc.h>
#endif

namespace testing_support {

inline std::size_t AllocatedBytes() {
#if VEMORA_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

#if VEMORA_TEST_ASAN
// The most held while watched, updated by the sanitizer at every allocation of any thread.
inline std::atomic<bool> g_watchingPeak{false};
inline std::atomic<std::size_t> g_watchedPeak{0};
inline void WatchPeak(const volatile void*, std::size_t) {
    if (!g_watchingPeak.load(std::memory_order_relaxed)) return;
    const std::size_t now = __sanitizer_get_current_allocated_bytes();
    std::size_t seen = g_watchedPeak.load(std::memory_order_relaxed);
    while (now > seen && !g_watchedPeak.compare_exchange_weak(seen, now)) {
    }
}
// Installed once: the sanitizer keeps its hooks for good.
inline bool WatchPeakInstalled() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(WatchPeak, nullptr) != 0;
    return installed;
}
#endif

// Runs work and answers the most allocated above what was allocated before it started (0 when
// never above). In a sanitized build every allocation of every thread is looked at, however
// short-lived; elsewhere another thread samples AllocatedBytes every millisecond, which sees
// memory held for a millisecond or more.
template <class Work>
std::size_t PeakAllocatedDuring(Work&& work) {
    const std::size_t before = AllocatedBytes();
#if VEMORA_TEST_ASAN
    if (WatchPeakInstalled()) {
        g_watchedPeak = before;
        g_watchingPeak = true;
        struct Stop {
            ~Stop() { g_watchingPeak = false; }
        } stop;
        work();
        return std::max(g_watchedPeak.load(), before) - before;
    }
#endif
    std::atomic<std::size_t> peak = before;
    std::atomic<bool> done = false;
    std::thread sampler([&] {
        while (!done) {
            const std::size_t now = AllocatedBytes();
            if (now > peak) peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    try {
        work();
    } catch (...) {
        done = true;
        sampler.join();
        throw;
    }
    done = true;
    sampler.join();
    return peak - before;
}

}  // namespace testing_support
