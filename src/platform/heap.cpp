#include "platform/heap.h"
#include "platform/processors.h"

// <malloc.h> first: __GLIBC__ comes with the C library's own headers, and a test of it before
// any of them is always false.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

// The reserve needs glibc's main heap as it is: not where a sanitizer brings its own allocator.
#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer) && !__has_feature(memory_sanitizer)
#define VEMORA_HEAP_RESERVE 1
#endif
#else
#define VEMORA_HEAP_RESERVE 1
#endif
#endif

#if defined(VEMORA_HEAP_RESERVE)
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace platform {

namespace {

#if defined(__linux__)
// The figures of a /proc file of "Name: value kB" lines, in bytes, for the names asked (-1 for
// a name not found), read into a buffer on the stack.
template <std::size_t N>
bool ProcFigures(const char* path, const char* const (&names)[N], long long (&values)[N]) {
    for (long long& v : values) v = -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[8192];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, text + got, sizeof text - 1 - got);
        if (n <= 0) break;
        got += std::size_t(n);
        if (got == sizeof text - 1) break;
    }
    ::close(fd);
    text[got] = 0;
    for (const char* line = text; *line;) {
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t len = std::char_traits<char>::length(names[i]);
            if (std::char_traits<char>::compare(line, names[i], len) != 0 || line[len] != ':') continue;
            char* end = nullptr;
            const long long kb = std::strtoll(line + len + 1, &end, 10);
            if (end != line + len + 1) values[i] = kb * 1024;
        }
        while (*line && *line != '\n') ++line;
        if (*line) ++line;
    }
    return true;
}

// What a limit leaves above the present size: -1 for no limit or no figure.
long long LeftUnder(int resource, long long size) {
    rlimit r{};
    if (::getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY || size < 0) return -1;
    return std::max<long long>(0, static_cast<long long>(r.rlim_cur) - size);
}

// A small file read whole into text (cut at its size less one), ended by a NUL; false when it
// cannot be opened.
bool ReadSmallFile(const char* path, char* text, std::size_t size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t got = 0;
    while (got < size - 1) {
        const ssize_t n = ::read(fd, text + got, size - 1 - got);
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    text[got] = 0;
    return true;
}

// The figure of a control group's file: -1 for a file missing, "max" or no number.
long long GroupFigure(const char* dir, const char* name) {
    char path[4096];
    if (std::snprintf(path, sizeof path, "%s/%s", dir, name) >= int(sizeof path)) return -1;
    char text[64];
    if (!ReadSmallFile(path, text, sizeof text) || text[0] < '0' || text[0] > '9') return -1;
    return std::strtoll(text, nullptr, 10);
}

// A figure of a control group's memory.stat ("name value" lines, bytes): -1 for a file or a name
// missing. The file is some kilobytes; it is read into a buffer on the stack.
long long GroupStatFigure(const char* dir, const char* name) {
    char path[4096];
    if (std::snprintf(path, sizeof path, "%s/memory.stat", dir) >= int(sizeof path)) return -1;
    char text[16384];
    if (!ReadSmallFile(path, text, sizeof text)) return -1;
    const std::size_t len = std::char_traits<char>::length(name);
    for (const char* line = text; *line;) {
        if (std::strncmp(line, name, len) == 0 && line[len] == ' ' && line[len + 1] >= '0' && line[len + 1] <= '9')
            return std::strtoll(line + len + 1, nullptr, 10);
        while (*line && *line != '\n') ++line;
        if (*line) ++line;
    }
    return -1;
}

// A limit this high is none: cgroup v1 writes "no limit" as the largest count of pages.
constexpr long long kNoGroupLimit = 1LL << 60;

// The names of one hierarchy's figures: the limit, the usage, and in memory.stat the file cache
// the kernel may take back (pages of files not used lately), counted in the usage.
struct GroupFiles {
    const char* limit;
    const char* usage;
    const char* inactiveFile;
};
constexpr GroupFiles kUnifiedFiles{"memory.max", "memory.current", "inactive_file"};
// v1's usage counts the groups below; so does the "total_" figure of its memory.stat.
constexpr GroupFiles kMemoryFiles{"memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file"};

// What the limits of a group and of every group above it, up to the hierarchy's root, leave: the
// least of limit less working set among those that have a limit; -1 where none has. The working
// set is the usage less the inactive file cache: pages of files read or written once, which the
// kernel drops for the group's own allocations before it ends anything, so a group that has
// written a large file is not full. dir is the group's folder, the root's followed by the group's
// path; only the part past rootLength is walked up.
long long GroupLeft(char* dir, std::size_t rootLength, const GroupFiles& files) {
    long long left = -1;
    for (;;) {
        const long long limit = GroupFigure(dir, files.limit);
        if (limit >= 0 && limit < kNoGroupLimit) {
            const long long used = std::max(0LL, GroupFigure(dir, files.usage));
            const long long cache = std::max(0LL, GroupStatFigure(dir, files.inactiveFile));
            const long long here = std::max(0LL, limit - std::max(0LL, used - cache));
            left = left < 0 ? here : std::min(left, here);
        }
        std::size_t end = std::char_traits<char>::length(dir);
        if (end <= rootLength) break;
        while (end > rootLength && dir[end - 1] != '/') --end;
        // The separator before the last part goes too; the root's own folder is read last.
        dir[end > rootLength ? end - 1 : rootLength] = 0;
    }
    return left;
}

// Whether the comma-separated list names the controller.
bool NamesController(const char* list, const char* listEnd, const char* controller) {
    const std::size_t len = std::char_traits<char>::length(controller);
    for (const char* at = list; at < listEnd;) {
        const char* end = at;
        while (end < listEnd && *end != ',') ++end;
        if (std::size_t(end - at) == len && std::char_traits<char>::compare(at, controller, len) == 0) return true;
        at = end + 1;
    }
    return false;
}
#endif

}  // namespace

long long GroupMemoryLeft(const char* groupsFile, const char* root) {
#if defined(__linux__)
    char text[8192];
    if (!ReadSmallFile(groupsFile, text, sizeof text)) return -1;
    long long left = -1;
    // Lines "id:controllers:path": the unified hierarchy (v2) as "0::path", the memory
    // controller's own hierarchy (v1) as "n:...memory...:path".
    for (char* line = text; *line;) {
        char* end = line;
        while (*end && *end != '\n') ++end;
        const char next = *end;
        *end = 0;
        const char* first = std::char_traits<char>::find(line, std::size_t(end - line), ':');
        const char* second = first ? std::char_traits<char>::find(first + 1, std::size_t(end - first - 1), ':') : nullptr;
        if (second && second[1] == '/') {
            const bool unified = first == line + 1 && line[0] == '0' && second == first + 1;
            const bool memory = !unified && NamesController(first + 1, second, "memory");
            if (unified || memory) {
                char dir[4096];
                const int rootLength = std::snprintf(dir, sizeof dir, "%s%s", root, memory ? "/memory" : "");
                if (rootLength > 0 && std::size_t(rootLength) + std::size_t(end - second) < sizeof dir) {
                    std::snprintf(dir + rootLength, sizeof dir - std::size_t(rootLength), "%s", second + 1);
                    // The path "/" is the root itself.
                    std::size_t length = std::char_traits<char>::length(dir);
                    while (length > std::size_t(rootLength) && dir[length - 1] == '/') dir[--length] = 0;
                    const long long here = GroupLeft(dir, std::size_t(rootLength), unified ? kUnifiedFiles : kMemoryFiles);
                    if (here >= 0) left = left < 0 ? here : std::min(left, here);
                }
            }
        }
        if (!next) break;
        line = end + 1;
    }
    return left;
#else
    (void)groupsFile;
    (void)root;
    return -1;
#endif
}

namespace {
std::atomic<const char*> g_groupsFile{nullptr};
std::atomic<const char*> g_groupsRoot{nullptr};
}  // namespace

void ReadControlGroupsFrom(const char* groupsFile, const char* root) {
    g_groupsFile = groupsFile;
    g_groupsRoot = root;
}

long long MemoryLeft() {
#if defined(__linux__)
    long long left = -1;
    const auto least = [&left](long long v) {
        if (v >= 0) left = left < 0 ? v : std::min(left, v);
    };
    static constexpr const char* kMachine[] = {"MemAvailable", "SwapFree"};
    long long machine[2];
    if (ProcFigures("/proc/meminfo", kMachine, machine) && machine[0] >= 0) least(machine[0] + std::max(0LL, machine[1]));
    static constexpr const char* kProcess[] = {"VmSize", "VmData"};
    long long process[2];
    if (ProcFigures("/proc/self/status", kProcess, process)) {
        least(LeftUnder(RLIMIT_AS, process[0]));
        least(LeftUnder(RLIMIT_DATA, process[1]));
    }
    // A limit set on the process's control group (a service's MemoryMax, a container's memory)
    // is enforced by the kernel ending the process, not by a failed allocation.
    const char* groups = g_groupsFile.load();
    const char* root = g_groupsRoot.load();
    least(GroupMemoryLeft(groups ? groups : "/proc/self/cgroup", root ? root : "/sys/fs/cgroup"));
    return left;
#else
    return -1;
#endif
}

namespace {

constexpr std::size_t kMapThreshold = std::size_t(512) << 20;
// The heap's growth step outside a reserve (glibc's own default, set so that a reserve can put it
// back).
constexpr std::size_t kTopPad = std::size_t(128) << 10;

}  // namespace

bool ApplyHeapSettings() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, int(kMapThreshold));
    mallopt(M_MMAP_THRESHOLD, int(kMapThreshold));
    mallopt(M_TOP_PAD, int(kTopPad));
    return true;
#else
    return false;
#endif
}

void UseOneHeapArena() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

// The start touches several megabytes of fresh heap. Where the first touch of a page is dear (tens
// of microseconds on a virtual machine, against about one for a page made resident in bulk), the
// heap's first megabytes are made resident in one call and handed back to the allocator, which
// then serves the start from them: the heap settings keep freed memory in the process. Blocks
// below the allocator's mapping threshold come from the one contiguous heap, and freed in
// reverse order they merge back into its top.
void MakeHeapResident(std::size_t bytes) {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::size_t kBlock = 96 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (std::size_t got = 0; got < bytes; got += kBlock) {
        char* b = static_cast<char*>(std::malloc(kBlock));
        if (!b) break;
        // Only a run of adjacent blocks is one range of the heap.
        if (!blocks.empty() && (b < blocks.back() || b > blocks.back() + 2 * kBlock)) {
            std::free(b);
            break;
        }
        blocks.push_back(b);
    }
    if (!blocks.empty()) {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto first = (reinterpret_cast<std::uintptr_t>(blocks.front()) + page - 1) & ~(page - 1);
        const auto last = (reinterpret_cast<std::uintptr_t>(blocks.back()) + kBlock) & ~(page - 1);
        // A kernel without the call (before 5.14) refuses it: the pages are then touched one by one.
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
#else
    (void)bytes;
#endif
}

#if defined(VEMORA_HEAP_RESERVE)

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
constexpr std::size_t kMinReserve = std::size_t(32) << 20;
// A top pad is an int: a larger reserve is cut to 2 GB less a huge page.
constexpr std::size_t kMaxReserve = (std::size_t(2) << 30) - kHugePage;

std::atomic<int> g_depth{0};

// The step in which the thread ahead makes pages resident, and the fastest a model is built (for
// how long the thread may rest while it is far enough ahead).
constexpr std::uintptr_t kAheadStep = std::uintptr_t(4) << 20;
constexpr std::uintptr_t kBuiltPerMillisecond = std::uintptr_t(1) << 20;
constexpr long kRestMin = 1, kRestMax = 20;  // milliseconds

}  // namespace

#if defined(MADV_POPULATE_WRITE)
struct HeapReserve::Ahead {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
    // Which pages of a step are resident: allocated here, on the building thread, since an
    // allocation that fails on the thread of its own would end the program.
    std::vector<unsigned char> resident;

    Ahead(std::uintptr_t from, std::uintptr_t to)
        : resident(kAheadStep / static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE))) {
        thread = std::thread([this, from, to] {
            // Nothing may leave the thread: whatever fails, the build touches its pages itself.
            try {
                Run(from, to);
            } catch (...) {
            }
        });
    }
    ~Ahead() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }

    // Makes [from, to) resident in steps, never further than kAheadBytes past the start of the
    // heap's free top, which is where the allocator takes the next new memory from. A page the
    // build has already written is left as it is: making a page resident changes no content. Pages
    // already resident (memory an earlier model left) are passed over without asking where the
    // top is: that question walks the allocator's free lists under its lock.
    void Run(std::uintptr_t done, std::uintptr_t to) {
        const std::uintptr_t start = done;
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop && done < to) {
            lock.unlock();
            const std::uintptr_t next = std::min(to, done + kAheadStep);
            long rest = 0;
            if (!AllResident(done, next, page, resident)) {
                const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
                const std::size_t top = mallinfo2().keepcost;
                // A top elsewhere (the heap went on in a mapping of its own): nothing is known.
                const std::uintptr_t frontier = top <= end && end - top >= start && end - top <= to ? end - top : 0;
                const std::uintptr_t limit = std::min(next, (frontier + kAheadBytes) & ~(kHugePage - 1));
                if (frontier == 0) {
                    rest = kRestMax;
                } else if (done < limit) {
                    // Refused (a kernel without the call): the build touches its pages itself.
                    if (madvise(reinterpret_cast<void*>(done), limit - done, MADV_POPULATE_WRITE) != 0) return;
                    done = limit;
                } else {
                    // Far enough ahead: rest about as long as the build needs to come within reach.
                    rest = std::clamp(long((done - limit) / kBuiltPerMillisecond), kRestMin, kRestMax);
                }
            } else {
                done = next;
            }
            lock.lock();
            if (rest > 0) wake.wait_for(lock, std::chrono::milliseconds(rest), [this] { return stop; });
        }
    }

    static bool AllResident(std::uintptr_t from, std::uintptr_t to, std::uintptr_t page,
                            std::vector<unsigned char>& resident) {
        const std::size_t pages = (to - from + page - 1) / page;
        if (pages > resident.size() || mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0)
            return false;
        for (std::size_t i = 0; i < pages; ++i)
            if (!(resident[i] & 1)) return false;
        return true;
    }
};
#else
struct HeapReserve::Ahead {
    Ahead(std::uintptr_t, std::uintptr_t) {}
};
#endif

HeapReserve::HeapReserve(std::size_t bytes) {
    // Other threads allocate from arenas of their own: the main heap is the main thread's.
    if (bytes < kMinReserve || gettid() != getpid()) return;
    bytes = bytes > kMaxReserve ? kMaxReserve : (bytes + kHugePage - 1) & ~(kHugePage - 1);
    active_ = true;
    ++g_depth;
    // The growth step while the model is built: a trim keeps the reserve, and the one growth
    // below takes it whole.
    mallopt(M_TOP_PAD, int(bytes));
    const std::size_t top = mallinfo2().keepcost;
    if (top < bytes) {
        // A request just past the free top (served from the heap, below the mapping threshold)
        // grows the heap once, by the request and the pad; freed, it joins the top again.
        const std::size_t ask = top + kHugePage;
        if (ask < kMapThreshold) {
            // Kept in a volatile so that the compiler does not drop the pair.
            void* volatile block = std::malloc(ask);
            std::free(block);
        }
    }
    // The free top ends at the program break; its whole huge pages are advised.
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::size_t topNow = mallinfo2().keepcost;
    if (end == std::uintptr_t(-1) || topNow > end) return;
    const std::uintptr_t from = (end - topNow + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = end & ~(kHugePage - 1);
    if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) advised_ = to - from;
#if defined(MADV_POPULATE_WRITE)
    if (to > from && g_depth == 1 && SecondProcessorFree()) {
        // No thread to be had (memory run short, the process's limit of threads): the build
        // touches its pages itself.
        try {
            ahead_ = std::make_unique<Ahead>(from, to);
        } catch (...) {
        }
    }
#endif
}

HeapReserve::~HeapReserve() {
    ahead_.reset();
    if (active_ && --g_depth == 0) mallopt(M_TOP_PAD, int(kTopPad));
}

#else

struct HeapReserve::Ahead {};
HeapReserve::HeapReserve(std::size_t) {}
HeapReserve::~HeapReserve() = default;

#endif

}  // namespace platform
