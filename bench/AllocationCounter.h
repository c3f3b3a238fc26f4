// Counts heap allocations (malloc, calloc, realloc, aligned forms, operator new), so benchmarks can report
// allocations per frame or per cycle. Linked only into the benchmark binary.
#pragma once

#include <cstdint>

namespace bench {
/// Allocations since the program started (all threads).
std::uint64_t AllocationCount();

/// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};
}  // namespace bench
