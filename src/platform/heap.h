#pragma once
// The heap settings of the program, set once at start, before anything is allocated in bulk, and
// the heap made ready for a large model built in one go.

#include <cstddef>
#include <memory>

namespace platform {

// Keeps freed memory in the process (glibc: no trimming of the heap top, no separate mappings
// for large blocks below 512 MB): the overlay and the checks allocate and free the same large
// arrays call after call, and a heap given back and grown again costs a fresh page fault for
// every page of them. Benchmarks call it too, so that they time the program as it runs.
// False where the C library has no such settings (not glibc): nothing is set there.
bool ApplyHeapSettings();

// Every thread allocates from the main heap (glibc: one arena): a thread started early then uses
// memory the start already made resident instead of growing a heap of its own page by page.
void UseOneHeapArena();

// Makes the first `bytes` of fresh heap resident in one call and hands them back to the allocator,
// which then serves the next allocations from them (the heap settings keep freed memory in the
// process). Where first touching a page is dear, as on a virtual machine, this is much cheaper than
// faulting the pages in one by one. Nothing is done where the kernel or C library lacks the call.
void MakeHeapResident(std::size_t bytes);

// What the process can still take before an allocation fails or the system ends it: the least of
// the machine's available memory (available RAM and free swap), of what the process's own
// limits of address space (RLIMIT_AS) and of data (RLIMIT_DATA) leave above its present size, and
// of what the memory limit of its control group leaves (GroupMemoryLeft); 0 when a limit is
// already passed. -1 where none of them can be read. Reads the system's figures without
// allocating, so it answers when memory is short, and costs some tens of microseconds.
long long MemoryLeft();

// What the memory limits of the process's own control group, and of the groups above it, leave:
// the least of limit less working set among them (cgroup v2: memory.max less memory.current, "max"
// being no limit; v1: memory.limit_in_bytes less memory.usage_in_bytes, its largest figure being
// none). The working set leaves out the file cache not used lately (inactive_file of v2's
// memory.stat, total_inactive_file of v1's), which the kernel takes back before it ends a process
// of the group. -1 where no group has a limit or nothing can be read. groupsFile lists the process's
// groups (/proc/self/cgroup), root is where the hierarchies are mounted (/sys/fs/cgroup, the v1
// memory hierarchy under "memory"); a test gives files of its own. Allocates nothing.
long long GroupMemoryLeft(const char* groupsFile, const char* root);
// Where MemoryLeft finds the process's groups and the hierarchies: /proc/self/cgroup and
// /sys/fs/cgroup, or files laid out as the kernel's that a test names (it keeps the texts alive
// while they are used); null for either puts the system's back.
void ReadControlGroupsFrom(const char* groupsFile, const char* root);

// While it lives, the heap is ready for a model of about `bytes` built in one go (an import of a
// registry extract, the open of a project): the free top of the main heap is grown to that size
// once and the kernel is asked to back it with huge pages (2 MB). Building hundreds of thousands
// of small objects in fresh memory otherwise costs a page fault every 4 KB and a page-table walk
// at nearly every pointer followed; on a virtual machine that is most of the build. The memory is
// only reserved: a page is resident once the model touches it, so the peak stays the model's own.
// The end puts the heap's growth step back; the model keeps its memory. Nothing is done for less
// than 32 MB, off the main thread (other threads allocate from arenas of their own), where the C
// library is not glibc on Linux, or under a sanitizer that brings its own allocator. Reserves may
// nest; the outermost one's end restores the setting.
//
// Where the process may run on more than one processor, the outermost reserve also makes the
// reserved pages resident on a thread of its own, a few megabytes ahead of where the model is
// being built: the kernel's zeroing of fresh pages, a large share of building a model in new
// memory, then runs beside the build instead of inside it. The thread never goes more than
// kAheadBytes past the heap's free top, so the peak stays the model's own within that much.
class HeapReserve {
public:
    explicit HeapReserve(std::size_t bytes);
    ~HeapReserve();
    HeapReserve(const HeapReserve&) = delete;
    HeapReserve& operator=(const HeapReserve&) = delete;

    // The bytes of the heap advised for huge pages (whole 2 MB pages); 0 where nothing was done.
    std::size_t Advised() const { return advised_; }
    // Whether pages are being made resident ahead of the build on a thread of its own.
    bool MakingResidentAhead() const { return ahead_ != nullptr; }

    static constexpr std::size_t kAheadBytes = std::size_t(32) << 20;

private:
    struct Ahead;
    std::size_t advised_ = 0;
    [[maybe_unused]] bool active_ = false;  // unused where no reserve is made (sanitizers, not glibc)
    std::unique_ptr<Ahead> ahead_;
};

}  // namespace platform
