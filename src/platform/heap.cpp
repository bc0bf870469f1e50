#include "platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ApplyHeapSettings() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // The largest threshold glibc takes on 64 bits (a larger one is refused and changes nothing).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace platform
