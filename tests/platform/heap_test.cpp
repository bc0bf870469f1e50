// The program's heap settings take effect wherever the C library is glibc; a reserve for a large
// model grows the heap's free top and asks for huge pages there.

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "platform/heap.h"
#include "support/test_env.h"

// Whether a sanitizer brings its own allocator: GCC says so by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_TEST_SANITIZED 1
#endif
#endif

namespace {

TEST(HeapSettings, TakeEffectWhereTheLibraryHasThem) {
#if defined(__GLIBC__)
    // Once set in no build at all: the test of the library came before any of its headers.
    ASSERT_TRUE(platform::ApplyHeapSettings());
#if !defined(HEAP_TEST_SANITIZED)  // the sanitizer's allocator takes no settings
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

#if defined(__GLIBC__) && defined(__linux__) && !defined(HEAP_TEST_SANITIZED)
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
#if defined(__GLIBC__) && defined(__linux__) && !defined(HEAP_TEST_SANITIZED)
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

#if defined(__GLIBC__) && defined(__linux__) && !defined(HEAP_TEST_SANITIZED)
// Whether the page holding address a is resident.
bool PageResident(std::uintptr_t a) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    return mincore(reinterpret_cast<void*>(a & ~(page - 1)), page, &in) == 0 && (in & 1);
}

// Where the heap's free top starts: where the allocator takes the next new memory from.
std::uintptr_t HeapFrontier() { return reinterpret_cast<std::uintptr_t>(sbrk(0)) - mallinfo2().keepcost; }

// The process's threads.
std::vector<int> Tasks() {
    std::vector<int> tasks;
    QDir dir(QStringLiteral("/proc/self/task"));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) tasks.push_back(name.toInt());
    return tasks;
}

// The one thread that is not among those before (0: none or several).
int NewTask(const std::vector<int>& before) {
    int found = 0;
    for (const int t : Tasks()) {
        if (std::find(before.begin(), before.end(), t) != before.end()) continue;
        if (found) return 0;
        found = t;
    }
    return found;
}

// How often the thread gave up the processor of its own accord (waited), -1 once it has ended.
long Rests(int thread) {
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

// Runs step with the calling thread allowed onto the first processor of its set only.
template <class Step>
void OnOneProcessor(Step step) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &all)) {
            CPU_SET(i, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    step();
    sched_setaffinity(0, sizeof all, &all);
}
#endif

// With more than one processor the reserved pages are made resident ahead of the build on a thread
// of its own: what the build writes stays as written, and the thread goes the distance ahead of the
// heap's free top and no further. The heap's own pages are looked at, not the growth of the
// process's resident size: the build reuses pages an earlier reserve left resident, so that growth
// falls short of the build while the thread has not yet run ahead. The thread is waited for however
// long a loaded machine keeps it from running.
TEST(HeapReserve, MakesPagesResidentAheadOfTheBuild) {
    platform::ApplyHeapSettings();
#if defined(__GLIBC__) && defined(__linux__) && !defined(HEAP_TEST_SANITIZED) && defined(MADV_POPULATE_WRITE)
    OnOneProcessor([] {
        platform::HeapReserve reserve(std::size_t(96) << 20);
        EXPECT_FALSE(reserve.MakingResidentAhead());
    });
    cpu_set_t set;
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    if (CPU_COUNT(&set) < 2) GTEST_SKIP() << "one processor: nothing runs ahead";
    {
        // A kernel without the call (before 5.14): the thread ends at its first step.
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(probe, MAP_FAILED);
        const bool populates = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
        munmap(probe, page);
        if (!populates) GTEST_SKIP() << "the kernel makes no pages resident in bulk";
    }

    constexpr std::size_t kBlock = 200, kBuilt = std::size_t(80) << 20, kReserve = std::size_t(400) << 20;
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char*> blocks;
    blocks.reserve(kBuilt / kBlock);
    // mincore's answers, allocated before the measures so that nothing moves the heap's top in between.
    std::vector<unsigned char> resident((std::size_t(1) << 30) / page);
    // Pages an earlier case left resident in the free top would count as made resident ahead: the
    // free top is given back first, so that every page past the build is the thread's doing.
    malloc_trim(0);
    std::uintptr_t limit = 0;
    std::size_t beyond = 0;
    {
        const std::vector<int> before = Tasks();
        platform::HeapReserve reserve(kReserve);
        ASSERT_TRUE(reserve.MakingResidentAhead());
        const int thread = NewTask(before);
        for (std::size_t i = 0; i < kBuilt / kBlock; ++i) {
            auto* b = static_cast<unsigned char*>(std::malloc(kBlock));
            ASSERT_NE(b, nullptr);
            std::memset(b, int(i % 251), kBlock);
            blocks.push_back(b);
        }
        // The free top starts where the build stopped; the thread may go kAheadBytes past it, in
        // whole huge pages. It is waited for however long a loaded machine keeps it from running
        // (a page made resident stays so: the wait cannot miss it).
        limit = (HeapFrontier() + platform::HeapReserve::kAheadBytes) & ~(kHugePage - 1);
        while (!PageResident(limit - page)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Past the limit it must rest, not go on: it is let rest a few times (counted by the kernel,
        // not by a clock) before it is stopped.
        if (thread > 0) {
            const long rests = Rests(thread);
            while (rests >= 0 && Rests(thread) >= 0 && Rests(thread) < rests + 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Measured once the thread has ended, against where the free top stands then: another thread
    // allocating from the same heap meanwhile moves the top, and the distance with it.
    limit = std::max(limit, (HeapFrontier() + platform::HeapReserve::kAheadBytes) & ~(kHugePage - 1));
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t last = std::min(end, limit + resident.size() * page);
    if (last > limit && mincore(reinterpret_cast<void*>(limit), last - limit, resident.data()) == 0)
        for (std::size_t k = 0; k < (last - limit) / page; ++k) beyond += resident[k] & 1;
    EXPECT_EQ(beyond, 0u) << "pages made resident past the distance ahead";
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t k = 0; k < kBlock; ++k) wrong += blocks[i][k] != (i % 251);
        std::free(blocks[i]);
    }
    EXPECT_EQ(wrong, 0u);
#else
    platform::HeapReserve reserve(std::size_t(96) << 20);
    EXPECT_FALSE(reserve.MakingResidentAhead());
#endif
}

// What the process can still take is the least of every limit on it: a data limit alone (the
// address space unbounded) counts as much as both together.
TEST(MemoryLeft, IsTheLeastOfTheProcesssLimits) {
#if defined(__linux__)
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    constexpr qint64 kAbove = qint64(64) << 20;
    const struct {
        const char* limits;
        testing_support::MemoryLimit::Which which;
    } cases[] = {{"both", testing_support::MemoryLimit::Which::Both},
                 {"the data limit alone", testing_support::MemoryLimit::Which::DataOnly}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limits);
        const long long left = [&] {
            testing_support::MemoryLimit limit(kAbove, c.which);
            return platform::MemoryLeft();
        }();
        EXPECT_GE(left, 0);
        EXPECT_LE(left, kAbove) << (left >> 20) << " MB";
    }
#else
    EXPECT_EQ(platform::MemoryLeft(), -1);
#endif
}

}  // namespace

#if defined(__linux__)
// The memory limit of the process's control group, read from folders laid out as the kernel's:
// the list of the process's groups, and the hierarchies under a root (v1's memory hierarchy in
// "memory" below it).
TEST(GroupMemoryLeft, ReadsTheTightestLimitOfTheGroupAndTheGroupsAboveIt) {
    constexpr long long M = 1LL << 20;
    struct Case {
        const char* name;
        const char* groups;                                     // the process's groups file; null: none
        std::vector<std::pair<const char*, std::string>> files;  // below the root
        long long left;
    };
    const std::vector<Case> cases = {
        {"v2 limit", "0::/user.slice/app\n",
         {{"user.slice/app/memory.max", "2147483648\n"}, {"user.slice/app/memory.current", "536870912\n"}}, 1536 * M},
        {"v2 no limit at the group, one above it", "0::/a/b\n",
         {{"a/memory.max", "1073741824\n"}, {"a/memory.current", "104857600\n"},
          {"a/b/memory.max", "max\n"}, {"a/b/memory.current", "52428800\n"}},
         924 * M},
        {"v2 nested: the tightest of them", "0::/a/b\n",
         {{"a/memory.max", "4294967296\n"}, {"a/memory.current", "3758096384\n"},
          {"a/b/memory.max", "2147483648\n"}, {"a/b/memory.current", "1073741824\n"}},
         512 * M},
        {"v2 max everywhere", "0::/a\n", {{"a/memory.max", "max\n"}, {"a/memory.current", "1048576\n"}}, -1},
        {"v2 used past the limit", "0::/a\n", {{"a/memory.max", "1048576\n"}, {"a/memory.current", "2097152\n"}}, 0},
        // A container: its group's path is not under the root it sees, whose own files are its group's.
        {"v2 group folder missing, the root's files read", "0::/docker/x\n",
         {{"memory.max", "1073741824\n"}, {"memory.current", "268435456\n"}}, 768 * M},
        {"v2 usage missing", "0::/a\n", {{"a/memory.max", "1073741824\n"}}, 1024 * M},
        {"v2 nothing there", "0::/a\n", {}, -1},
        {"v1 limit", "5:cpu:/\n4:memory:/svc\n0::/\n",
         {{"memory/svc/memory.limit_in_bytes", "2147483648\n"}, {"memory/svc/memory.usage_in_bytes", "1610612736\n"}}, 512 * M},
        {"v1 huge figure: no limit", "4:memory:/svc\n",
         {{"memory/svc/memory.limit_in_bytes", "9223372036854771712\n"}, {"memory/svc/memory.usage_in_bytes", "1048576\n"}}, -1},
        {"v1 shared controllers, nested", "3:cpu,memory:/a/b\n",
         {{"memory/a/memory.limit_in_bytes", "1073741824\n"}, {"memory/a/memory.usage_in_bytes", "0\n"},
          {"memory/a/b/memory.limit_in_bytes", "9223372036854771712\n"}, {"memory/a/b/memory.usage_in_bytes", "0\n"}},
         1024 * M},
        {"v1 memory controller elsewhere is not read as v2", "4:memoryx:/svc\n",
         {{"memoryx/svc/memory.limit_in_bytes", "1048576\n"}, {"svc/memory.max", "1048576\n"}}, -1},
        {"v1 and v2 both: the least", "4:memory:/s\n0::/s\n",
         {{"memory/s/memory.limit_in_bytes", "3221225472\n"}, {"memory/s/memory.usage_in_bytes", "0\n"},
          {"s/memory.max", "2147483648\n"}, {"s/memory.current", "0\n"}},
         2048 * M},
        {"no groups file", nullptr, {{"memory.max", "1048576\n"}}, -1},
        // The file cache the kernel takes back before it ends anything is no usage: a group that
        // wrote a large file is not full.
        {"v2 inactive file cache left out", "0::/a\n",
         {{"a/memory.max", "2147483648\n"}, {"a/memory.current", "2023751680\n"},
          {"a/memory.stat", "anon 73400320\nfile 1950351360\nkernel 4194304\nactive_file 104857600\ninactive_file 1845493760\n"
                            "slab_reclaimable 1048576\n"}},
         1878 * M},
        {"v1 the group's tree cache figure, not its own", "4:memory:/svc\n",
         {{"memory/svc/memory.limit_in_bytes", "2147483648\n"}, {"memory/svc/memory.usage_in_bytes", "2023751680\n"},
          {"memory/svc/memory.stat", "cache 1950351360\ninactive_file 5242880\nactive_file 0\ntotal_cache 1950351360\n"
                                     "total_inactive_file 1845493760\ntotal_active_file 104857600\n"}},
         1878 * M},
        {"v2 the cache of every group counts for its own limit", "0::/a/b\n",
         {{"a/memory.max", "1073741824\n"}, {"a/memory.current", "1073741824\n"}, {"a/memory.stat", "inactive_file 536870912\n"},
          {"a/b/memory.max", "4294967296\n"}, {"a/b/memory.current", "1073741824\n"}, {"a/b/memory.stat", "inactive_file 0\n"}},
         512 * M},
        {"v2 a stat without the figure: the usage whole", "0::/a\n",
         {{"a/memory.max", "1073741824\n"}, {"a/memory.current", "536870912\n"}, {"a/memory.stat", "anon 536870912\n"}},
         512 * M},
    };
    for (const Case& c : cases) {
        char folder[] = "/tmp/vemora-cgroup-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        const std::string root = std::string(folder) + "/root";
        const std::string groups = std::string(folder) + "/cgroup";
        std::filesystem::create_directories(root);
        for (const auto& [path, text] : c.files) {
            const std::filesystem::path file = root + "/" + path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        if (c.groups) std::ofstream(groups) << c.groups;
        EXPECT_EQ(platform::GroupMemoryLeft(groups.c_str(), root.c_str()), c.left) << c.name;
        std::filesystem::remove_all(folder);
    }
}
#endif
