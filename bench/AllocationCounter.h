// Counts heap allocations (malloc, calloc, realloc, aligned forms, operator new), so benchmarks can report
// allocations per frame or per cycle. Linked only into the benchmark binary.
#pragma once

#include <cstdint>
#include <string>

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

/// Finds where allocations come from: with MAGPIE_ALLOC_TRACE set in the environment, the
/// call stack of every allocation made while one of these lives is recorded, and the distinct
/// stacks are printed to stderr, most frequent first, when it ends. Otherwise it does nothing.
class AllocationTrace {
public:
    explicit AllocationTrace(std::string label);
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;

private:
    std::string label_;
    bool active_ = false;
};
}  // namespace bench
