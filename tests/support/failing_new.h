#pragma once
// A test program that links failing_new.cpp allocates through an operator new of its own, which
// can be told to fail one allocation: memory run out at a chosen point of a piece of work, as a
// process under a limit meets it, in a sanitized build too (whose own operator new ends the
// program instead of throwing). Only the new of the standard library and the program goes
// through it; Qt's containers allocate with malloc and never fail here.

#include <cstdint>

namespace testing_support {

// For the scope, the n-th allocation through operator new from now on (1 the next one) on the
// calling thread throws std::bad_alloc; the others, and those of other threads, go through.
class FailingAllocation {
public:
    explicit FailingAllocation(std::int64_t n);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    // Whether the allocation failed.
    bool Failed() const;
};

// How many allocations the calling thread has made through operator new so far.
std::int64_t AllocationsSoFar();

}  // namespace testing_support
