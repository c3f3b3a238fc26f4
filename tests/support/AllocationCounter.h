// Counts the heap allocations of a test binary (malloc and everything built on it), so a test
// can show that a path allocates nothing. Not available under the sanitizers, which own the
// allocator: tests check AllocationCountingAvailable() and skip.
#pragma once

#include <cstdint>

namespace engine::test {

bool AllocationCountingAvailable();
/// Allocations on this thread since it started.
std::uint64_t ThreadAllocationCount();

/// Allocations on this thread between construction and Count().
class CountAllocations {
public:
    CountAllocations() : start_(ThreadAllocationCount()) {}
    std::uint64_t Count() const { return ThreadAllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace engine::test
