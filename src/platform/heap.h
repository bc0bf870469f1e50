#pragma once
// The heap settings of the program, set once at start, before anything is allocated in bulk.

namespace platform {

// Keeps freed memory in the process (glibc: no trimming of the heap top, no separate mappings
// for large blocks below 512 MB): the overlay and the checks allocate and free the same large
// arrays call after call, and a heap given back and grown again costs a fresh page fault for
// every page of them. Benchmarks call it too, so that they time the program as it runs.
// False where the C library has no such settings (not glibc): nothing is set there.
bool ApplyHeapSettings();

}  // namespace platform
