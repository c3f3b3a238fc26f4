#include "engine/events/DelegateList.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {
// Constant-initialised and trivially destroyed, so lists declared anywhere can join and leave
// at any point of start-up and exit.
constinit std::mutex g_registryMutex;
constinit detail::RegisteredList* g_firstList = nullptr;
}  // namespace

namespace detail {

namespace {
constexpr std::size_t kSmallestBlock = 16;
constexpr std::size_t kBlockClasses = 13;  // 16 B to 64 KiB; larger lists use the heap
// Under the address sanitizer every block goes back to the heap, so a use after free shows.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleBlocks = false;
#else
constexpr bool kRecycleBlocks = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};
// Constant-initialised and never torn down: lists freed during exit still find their class.
constinit std::array<FreeBlock*, kBlockClasses> g_freeBlocks{};
constinit std::atomic_flag g_blocksLock = ATOMIC_FLAG_INIT;

class BlocksGuard {
public:
    BlocksGuard() {
        while (g_blocksLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~BlocksGuard() { g_blocksLock.clear(std::memory_order_release); }
    BlocksGuard(const BlocksGuard&) = delete;
    BlocksGuard& operator=(const BlocksGuard&) = delete;
};

std::size_t BlockClassOf(std::size_t bytes) {
    std::size_t sizeClass = 0;
    for (std::size_t size = kSmallestBlock; size < bytes; size <<= 1) ++sizeClass;
    return sizeClass;
}
}  // namespace

void* TakeListBlock(std::size_t bytes) {
    const std::size_t sizeClass = BlockClassOf(bytes);
    if (!kRecycleBlocks || sizeClass >= kBlockClasses) return ::operator new(bytes);
    {
        BlocksGuard guard;
        if (FreeBlock* head = g_freeBlocks[sizeClass]) {
            g_freeBlocks[sizeClass] = head->next;
            return head;
        }
    }
    return ::operator new(kSmallestBlock << sizeClass);
}

void GiveListBlock(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    const std::size_t sizeClass = BlockClassOf(bytes);
    if (!kRecycleBlocks || sizeClass >= kBlockClasses) {
        ::operator delete(block);
        return;
    }
    BlocksGuard guard;
    g_freeBlocks[sizeClass] = ::new (block) FreeBlock{g_freeBlocks[sizeClass]};
}

void RegisteredList::Link(TakeAll takeAll) {
    std::lock_guard lock(g_registryMutex);
    if (enlisted_.load(std::memory_order_relaxed)) return;
    takeAll_ = takeAll;
    next_ = g_firstList;
    if (next_) next_->previous_ = this;
    g_firstList = this;
    enlisted_.store(true, std::memory_order_release);
}

RegisteredList::~RegisteredList() {
    if (!enlisted_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(g_registryMutex);
    if (previous_) previous_->next_ = next_;
    else g_firstList = next_;
    if (next_) next_->previous_ = previous_;
}

}  // namespace detail

void ClearEveryDelegateList() {
    // The entries die after the lock is released: a delegate's captures may subscribe anew.
    std::vector<std::shared_ptr<const void>> taken;
    {
        std::lock_guard lock(g_registryMutex);
        for (detail::RegisteredList* list = g_firstList; list; list = list->next_) {
            taken.push_back(list->takeAll_(*list));
        }
    }
}

}  // namespace engine
