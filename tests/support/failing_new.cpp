#include "support/failing_new.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_print_stack_trace();
#define VEMORA_PRINT_STACK() __sanitizer_print_stack_trace()
#else
#define VEMORA_PRINT_STACK() (void)0
#endif
namespace {

thread_local std::int64_t t_allocations = 0;
// The allocation that fails (counted as t_allocations), on the thread that armed it; 0: none.
thread_local std::int64_t t_failAt = 0;
thread_local bool t_failed = false;

void* Allocate(std::size_t size, std::size_t alignment, bool nothrow) {
    const std::int64_t n = ++t_allocations;
    if (t_failAt != 0 && n == t_failAt) {
        t_failAt = 0;
        t_failed = true;
        if (std::getenv("FAILING_NEW_TRACE")) VEMORA_PRINT_STACK();
        if (nothrow) return nullptr;
        throw std::bad_alloc();
    }
    if (size == 0) size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) p = std::malloc(size);
    else p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!p && !nothrow) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace testing_support {

FailingAllocation::FailingAllocation(std::int64_t n) {
    t_failed = false;
    t_failAt = t_allocations + n;
}
FailingAllocation::~FailingAllocation() { t_failAt = 0; }
bool FailingAllocation::Failed() const { return t_failed; }

std::int64_t AllocationsSoFar() { return t_allocations; }

}  // namespace testing_support

void* operator new(std::size_t size) { return Allocate(size, 0, false); }
void* operator new[](std::size_t size) { return Allocate(size, 0, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0, true); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, std::size_t(a), false); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, std::size_t(a), false); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(size, std::size_t(a), true); }
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(a), true);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
