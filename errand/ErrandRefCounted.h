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
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    std::uint32_t UseCount() const noexcept { return refCount.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<std::uint32_t> refCount{0};
};

}  // namespace CORVID::Tasks
