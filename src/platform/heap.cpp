#include "platform/heap.h"

// <malloc.h> first: __GLIBC__ comes with the C library's own headers, and a test of it before
// any of them is always false.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace platform {

bool ApplyHeapSettings() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    return true;
#else
    return false;
#endif
}

}  // namespace platform
