// The program's heap settings take effect wherever the C library is glibc; a reserve for a large
// model grows the heap's free top and asks for huge pages there.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "platform/heap.h"

namespace {

TEST(HeapSettings, TakeEffectWhereTheLibraryHasThem) {
#if defined(__GLIBC__)
    // Once set in no build at all: the test of the library came before any of its headers.
    ASSERT_TRUE(platform::ApplyHeapSettings());
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator takes no settings
    // A block of a few megabytes comes from the heap, not from a mapping of its own, and stays
    // in the process when freed.
    const std::size_t mapped = mallinfo2().hblks;
    void* block = std::malloc(8 << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mapped);
    const std::size_t heap = mallinfo2().arena;
    std::free(block);
    EXPECT_EQ(mallinfo2().arena, heap);
#endif
#else
    EXPECT_FALSE(platform::ApplyHeapSettings());
#endif
}

#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// The kernel's flags of the mapping that holds address a ("hg": huge pages asked for).
std::string MappingFlags(std::uintptr_t a) {
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) inside = a >= from && a < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}
#endif

TEST(HeapReserve, GrowsTheFreeTopAndAsksForHugePages) {
    platform::ApplyHeapSettings();
    {
        // Too small to be worth it: nothing is done.
        platform::HeapReserve small(std::size_t(8) << 20);
        EXPECT_EQ(small.Advised(), 0u);
    }
#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
    const std::size_t wanted = std::size_t(96) << 20;
    {
        platform::HeapReserve reserve(wanted);
        // The free top holds the reserve, advised in whole huge pages but for the two ends.
        EXPECT_GE(mallinfo2().keepcost, wanted);
        EXPECT_GE(reserve.Advised(), wanted - (std::size_t(4) << 20));
        EXPECT_EQ(reserve.Advised() % (std::size_t(2) << 20), 0u);
        // A block of the model comes from the reserved top, in the advised mapping.
        void* block = std::malloc(std::size_t(16) << 20);
        ASSERT_NE(block, nullptr);
        const auto middle = reinterpret_cast<std::uintptr_t>(block) + (std::size_t(8) << 20);
        EXPECT_NE(MappingFlags(middle).find(" hg"), std::string::npos) << MappingFlags(middle);
        std::free(block);
    }
    // Another thread allocates from an arena of its own: nothing is done for it.
    std::size_t advisedOff = 1;
    std::thread([&] { advisedOff = platform::HeapReserve(wanted).Advised(); }).join();
    EXPECT_EQ(advisedOff, 0u);
#else
    // A sanitizer's allocator or another C library: the reserve does nothing.
    platform::HeapReserve reserve(std::size_t(96) << 20);
    EXPECT_EQ(reserve.Advised(), 0u);
#endif
}

}  // namespace
