// Heap blocks recycled by size class, for objects the frame loop makes and drops at a steady
// rate (routine frames, tween plugins): each list grows to the peak number of its blocks alive
// at once, so the steady state allocates nothing. New blocks are cut from chunks that double
// the pool each time, so reaching a new peak late in a run rarely reaches the heap, and
// Reserve makes room up front for what a level is known to need. Not thread-safe; one pool
// per thread.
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
        // Blocks live inside the chunks: the chunks are all there is to free.
        while (chunks_ != nullptr) ::operator delete(std::exchange(chunks_, chunks_->next));
    }

    void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= Classes) return ::operator new(size);
        const std::size_t bytes = (c + 1) * Grain;
        if (FreeBlock* block = heads_[c]) {
            heads_[c] = block->next;
            freeBytes_ -= bytes;
            return block;
        }
        if (left_ < bytes) AddChunk(bytes > chunked_ ? bytes : chunked_);
        void* block = cursor_;
        cursor_ += bytes;
        left_ -= bytes;
        return block;
    }

    void Free(void* block, std::size_t size) noexcept {
        if (block == nullptr) return;
        const std::size_t c = ClassOf(size);
        if (c >= Classes) {
            ::operator delete(block);
            return;
        }
        heads_[c] = ::new (block) FreeBlock{heads_[c]};
        freeBytes_ += (c + 1) * Grain;
    }

    /// Makes sure blocks of `bytes` in all can be handed out without the heap: what the free
    /// lists hold counts (a level loaded again finds its frames there), the rest is a new chunk.
    void Reserve(std::size_t bytes) {
        const std::size_t available = left_ + freeBytes_;
        if (available < bytes) AddChunk(bytes - freeBytes_);
    }

    /// Bytes taken from the heap for pooled blocks so far.
    std::size_t ChunkBytes() const { return chunked_; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct alignas(std::max_align_t) Chunk {
        Chunk* next;
    };
    static_assert(Grain >= sizeof(FreeBlock) && Grain % alignof(std::max_align_t) == 0);

    // A size of 0 wraps to a huge class and goes to the heap.
    static constexpr std::size_t ClassOf(std::size_t size) { return (size + Grain - 1) / Grain - 1; }

    // What is left of the current chunk is given up (less than one block of the class asked
    // for, or a reserve made anew); the new chunk is at least as big as all before it.
    void AddChunk(std::size_t atLeast) {
        std::size_t bytes = atLeast < kFirstChunk ? kFirstChunk : atLeast;
        bytes = (bytes + Grain - 1) / Grain * Grain;
        auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk) + bytes));
        chunk->next = chunks_;
        chunks_ = chunk;
        cursor_ = reinterpret_cast<unsigned char*>(chunk + 1);
        left_ = bytes;
        chunked_ += bytes;
    }

    static constexpr std::size_t kFirstChunk = Grain * 64;

    std::array<FreeBlock*, Classes> heads_{};
    Chunk* chunks_ = nullptr;
    unsigned char* cursor_ = nullptr;
    std::size_t left_ = 0;
    std::size_t chunked_ = 0;
    std::size_t freeBytes_ = 0;  // in the free lists
};

}  // namespace engine
