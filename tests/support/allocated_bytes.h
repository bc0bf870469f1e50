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
// Declared here: GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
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

// Runs work while another thread samples AllocatedBytes every millisecond; the most it found above
// what was allocated before work started (0 when never above). Memory held for a millisecond or
// more is seen.
template <class Work>
std::size_t PeakAllocatedDuring(Work&& work) {
    const std::size_t before = AllocatedBytes();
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
