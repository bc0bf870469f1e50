// The program's heap settings take effect wherever the C library is glibc.

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
