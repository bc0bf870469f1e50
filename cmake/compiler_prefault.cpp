// Loaded into the compiler's processes during the build (cmake/FastBuild.cmake), never into the
// program. It makes two kinds of memory resident in one call each, where the compiler would fault
// them in a page at a time:
//   - a precompiled header, which the compiler maps privately and then writes to most of;
//   - the compiler's own blocks of fresh memory (its collector takes them 2 MB at a time).
// On a virtual machine each such page fault goes through the hypervisor and costs tens of
// microseconds: loading the tree's precompiled header took about 2 s of system time a unit, and a
// single call for the whole mapping takes a tenth of that. The contents are unchanged: a page made
// resident holds what the first touch would have given it. Where the kernel does not know the call
// (before Linux 5.14) it refuses it and the pages fault in as before.
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

using MmapFunction = void* (*)(void*, size_t, int, int, int, off_t);

constexpr size_t kLeastHeader = size_t{16} << 20;   // smaller files are not precompiled headers worth it
constexpr size_t kLeastBlock = size_t{1} << 20;     // the collector's and the allocator's own blocks
constexpr size_t kMostBlock = size_t{64} << 20;     // larger ones may be reservations used in part

bool IsPrecompiledHeader(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 4 && std::memcmp(target + n - 4, ".gch", 4) == 0;
}

void MakeResident(void* p, size_t length, int prot, int flags, int fd) {
    if (p == MAP_FAILED || !(prot & PROT_WRITE) || !(flags & MAP_PRIVATE)) return;
    const bool block = fd < 0 && (flags & MAP_ANONYMOUS) && length >= kLeastBlock && length <= kMostBlock;
    const bool header = fd >= 0 && !(flags & MAP_ANONYMOUS) && length >= kLeastHeader && IsPrecompiledHeader(fd);
    if (block || header) madvise(p, length, MADV_POPULATE_WRITE);
}

MmapFunction RealMmap() {
    static const MmapFunction real = reinterpret_cast<MmapFunction>(dlsym(RTLD_NEXT, "mmap"));
    return real;
}

}  // namespace

extern "C" {

void* mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset) {
    void* p = RealMmap()(address, length, prot, flags, fd, offset);
    MakeResident(p, length, prot, flags, fd);
    return p;
}

void* mmap64(void* address, size_t length, int prot, int flags, int fd, off_t offset) {
    return mmap(address, length, prot, flags, fd, offset);
}

}  // extern "C"
