// Heap blocks recycled by size class, for objects the frame loop makes and drops at a steady
// rate (routine frames, tween plugins): each list grows to the peak number of its blocks alive
// at once, so the steady state allocates nothing. Not thread-safe; one pool per thread.
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <utility>

namespace engine {

/// Blocks of up to `Grain * Classes` bytes are pooled, in classes `Grain` bytes apart; larger
/// ones go straight to the heap. A block is freed with the size it was allocated with.
template <std::size_t Grain, std::size_t Classes>
class BlockPool {
public:
    constexpr BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        for (FreeBlock*& head : heads_) {
            while (head != nullptr) ::operator delete(std::exchange(head, head->next));
        }
    }

    void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= Classes) return ::operator new(size);
        if (FreeBlock* block = heads_[c]) {
            heads_[c] = block->next;
            return block;
        }
        return ::operator new((c + 1) * Grain);
    }

    void Free(void* block, std::size_t size) noexcept {
        if (block == nullptr) return;
        const std::size_t c = ClassOf(size);
        if (c >= Classes) {
            ::operator delete(block);
            return;
        }
        heads_[c] = ::new (block) FreeBlock{heads_[c]};
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static_assert(Grain >= sizeof(FreeBlock) && Grain % alignof(FreeBlock) == 0);

    // A size of 0 wraps to a huge class and goes to the heap.
    static constexpr std::size_t ClassOf(std::size_t size) { return (size + Grain - 1) / Grain - 1; }

    std::array<FreeBlock*, Classes> heads_{};
};

}  // namespace engine
