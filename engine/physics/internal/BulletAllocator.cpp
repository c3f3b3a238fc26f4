#include "engine/physics/internal/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::detail {
namespace {

// Each block starts with a header that says how to free it: its size class, or that it came
// straight from the heap (large or over-aligned blocks, and every block of a sanitizer build,
// so that use after free stays detectable there).
constexpr std::size_t kHeader = 16;
constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = 64;  // blocks of up to 2 KiB, header included
constexpr std::uint32_t kFromHeap = 0xFFFFFFFFu;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

struct Header {
    void* raw;  // what the heap returned, for blocks freed straight back to it
    std::uint32_t sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

// Plain pointers and flags, constant-initialised: usable before any constructor runs and
// never torn down, so Bullet objects freed during exit still find their lists.
constinit std::array<FreeBlock*, kClasses> g_free{};
constinit std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
constinit std::atomic<std::uint64_t> g_heapBlocks{0};
constinit std::atomic<bool> g_installed{false};

// Bullet runs on the main thread; the lock only keeps a stray other thread correct.
class Guard {
public:
    Guard() {
        while (g_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Guard() { g_lock.clear(std::memory_order_release); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

void* FromHeap(std::size_t size, std::size_t alignment) {
    g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = alignment < kHeader ? kHeader : alignment;
    void* raw = std::malloc(size + align + kHeader);
    if (raw == nullptr) return nullptr;
    auto start = reinterpret_cast<std::uintptr_t>(raw) + kHeader;
    start = (start + align - 1) / align * align;
    auto* header = reinterpret_cast<Header*>(start - kHeader);
    header->raw = raw;
    header->sizeClass = kFromHeap;
    return reinterpret_cast<void*>(start);
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t sizeClass = (size + kHeader + kGrain - 1) / kGrain - 1;
    if (!kRecycle || sizeClass >= kClasses || static_cast<std::size_t>(alignment) > kHeader) {
        return FromHeap(size, static_cast<std::size_t>(alignment));
    }
    void* block = nullptr;
    {
        Guard guard;
        if (FreeBlock* head = g_free[sizeClass]) {
            g_free[sizeClass] = head->next;
            block = head;
        }
    }
    if (block == nullptr) {
        g_heapBlocks.fetch_add(1, std::memory_order_relaxed);
        // malloc aligns to 16, which is the header's size: the payload stays 16-aligned.
        block = std::malloc((sizeClass + 1) * kGrain);
        if (block == nullptr) return nullptr;
    }
    auto* header = static_cast<Header*>(block);
    header->raw = block;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    return static_cast<char*>(block) + kHeader;
}

void Free(void* memory) {
    if (memory == nullptr) return;
    auto* header = reinterpret_cast<Header*>(static_cast<char*>(memory) - kHeader);
    if (header->sizeClass == kFromHeap) {
        std::free(header->raw);
        return;
    }
    const std::uint32_t sizeClass = header->sizeClass;
    Guard guard;
    g_free[sizeClass] = ::new (static_cast<void*>(header)) FreeBlock{g_free[sizeClass]};
}

[[maybe_unused]] const bool g_installedAtStart = (InstallBulletAllocator(), true);

}  // namespace

void InstallBulletAllocator() {
    if (g_installed.exchange(true)) return;
    btAlignedAllocSetCustomAligned(Allocate, Free);
}

std::uint64_t BulletHeapAllocations() {
    return g_heapBlocks.load(std::memory_order_relaxed);
}

}  // namespace engine::detail
