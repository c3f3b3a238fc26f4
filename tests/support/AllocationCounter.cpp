// The C allocator interposed for the test binary: each call counts on its thread, then goes
// to glibc's own (operator new allocates through malloc).
#include "tests/support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MAGPIE_TEST_COUNTS_ALLOCATIONS 0
#else
#define MAGPIE_TEST_COUNTS_ALLOCATIONS 1
#endif

namespace {
// Constant initialisation means the hooks can bump this with no dynamic initialiser to run first,
// even for allocations made before main.
constinit thread_local std::uint64_t t_allocations = 0;
}  // namespace

namespace engine::test {
bool AllocationCountingAvailable() { return MAGPIE_TEST_COUNTS_ALLOCATIONS != 0; }
std::uint64_t ThreadAllocationCount() { return t_allocations; }
}  // namespace engine::test

#if MAGPIE_TEST_COUNTS_ALLOCATIONS
extern "C" {
// Calling malloc by its plain name from a hook would recurse. Blocks still come from glibc's heap,
// so free needs no replacement.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
    ++t_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_calloc(count, size);
}
// Counts every call, even one that resizes in place or fails.
void* realloc(void* block, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    // A power of two shares no bits with itself minus one: 24 & 23 is 16, so 24 is refused. The
    // size test already rejects zero. Refused calls are not counted.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    ++t_allocations;
    void* p = __libc_memalign(alignment, size);
    // Failure is reported by the return value, and *out stays untouched.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
