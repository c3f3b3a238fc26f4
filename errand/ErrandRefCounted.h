// Base of every object the library shares between handles, queue entries and
// continuations: an intrusive, thread-safe reference count.
#pragma once

#include <atomic>
#include <cstdint>

namespace CORVID::Tasks {

/// Objects of this kind live on the heap and are owned through ErrandRef. The count is
/// intrusive so that a handle stays two words (pointer + token) and so that a raw pointer
/// stored in a queue slot can be turned back into an owning reference.
class ErrandRefCounted {
public:
    ErrandRefCounted() = default;
    ErrandRefCounted(const ErrandRefCounted&) = delete;
    ErrandRefCounted& operator=(const ErrandRefCounted&) = delete;
    virtual ~ErrandRefCounted() = default;

    void AddRef() const noexcept { refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const noexcept {
        // The last owner needs no read-modify-write: with one reference left, and that one
        // ours, no other thread can hold one to add to. An atomic read-modify-write costs
        // more than most of what a resume does, and every source and wrapper ends this way.
        if (refCount.load(std::memory_order_acquire) == 1 ||
            refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            DeleteSelf();
        }
    }
    /// The first reference of an object nothing shares yet (MakeErrandRef): a plain store.
    void TakeFirstReference() const noexcept {
        if (refCount.load(std::memory_order_relaxed) == 0) {
            refCount.store(1, std::memory_order_relaxed);
        } else {
            AddRef();
        }
    }
    /// A further reference to an object this thread has just made and has not handed to
    /// anyone yet (a new source and the first handle to it): a plain store, since no other
    /// thread can be counting at the same time.
    void AddRefUnshared() const noexcept {
        refCount.store(refCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    std::uint32_t UseCount() const noexcept { return refCount.load(std::memory_order_relaxed); }

private:
    // Kept out of line: inlined next to a class's own operator new (sources have one), GCC
    // takes the virtual delete for a mismatched global one and warns.
    [[gnu::noinline]] void DeleteSelf() const noexcept { delete this; }

    mutable std::atomic<std::uint32_t> refCount{0};
};

}  // namespace CORVID::Tasks
