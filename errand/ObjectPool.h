// A bounded last-in-first-out pool of reusable reference-counted objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "errand/ErrandRef.h"
#include "errand/SpinLock.h"

namespace CORVID::Tasks {

namespace detail {
// One per thread; its address tells threads apart more cheaply than asking for the id.
inline thread_local char poolThreadTag = 0;
}  // namespace detail

/// Items are ErrandRef<T>: an item handed out may also be held by a queue entry, which
/// frees it should the entry be dropped instead of run.
///
/// The thread that made the pool (the main thread, for the library's own pool) keeps its
/// idle items on a stack of its own that no other thread touches, so its Get and Return take
/// no lock: a lock costs an atomic read-modify-write, as much as the rest of a resume. Other
/// threads use the shared stack under the lock. Together the two hold at most `maxSize`.
template <class T>
class ObjectPool {
public:
    ObjectPool(std::function<ErrandRef<T>()> createFunc, std::int32_t initialSize,
               std::int32_t maxSize)
        : createFunc(std::move(createFunc)), maxSize(maxSize), owner(&detail::poolThreadTag) {
        ownerPool.reserve(static_cast<std::size_t>(initialSize > 0 ? initialSize : 0));
    }

    ErrandRef<T> Get() {
        if (OnOwnerThread() && !ownerPool.empty()) {
            ErrandRef<T> item = std::move(ownerPool.back());
            ownerPool.pop_back();
            ownerIdle.store(static_cast<std::int32_t>(ownerPool.size()), std::memory_order_relaxed);
            return item;
        }
        {
            std::lock_guard<SpinLock> guard(lockObject);
            if (!pool.empty()) {
                ErrandRef<T> item = std::move(pool.back());
                pool.pop_back();
                sharedIdle.store(static_cast<std::int32_t>(pool.size()), std::memory_order_relaxed);
                return item;
            }
        }
        return createFunc();
    }

    void Return(ErrandRef<T> item) {
        if (OnOwnerThread()) {
            const std::int32_t idle = static_cast<std::int32_t>(ownerPool.size()) +
                                      sharedIdle.load(std::memory_order_relaxed);
            if (idle < maxSize) {
                ownerPool.push_back(std::move(item));
                ownerIdle.store(static_cast<std::int32_t>(ownerPool.size()), std::memory_order_relaxed);
            }
            return;
        }
        std::lock_guard<SpinLock> guard(lockObject);
        const std::int32_t idle =
            static_cast<std::int32_t>(pool.size()) + ownerIdle.load(std::memory_order_relaxed);
        if (idle < maxSize) {
            pool.push_back(std::move(item));
            sharedIdle.store(static_cast<std::int32_t>(pool.size()), std::memory_order_relaxed);
        }
    }

    std::int32_t IdleCount() {
        std::lock_guard<SpinLock> guard(lockObject);
        return static_cast<std::int32_t>(pool.size()) + ownerIdle.load(std::memory_order_relaxed);
    }
    std::int32_t MaxSize() const noexcept { return maxSize; }

private:
    bool OnOwnerThread() const noexcept { return &detail::poolThreadTag == owner; }

    std::function<ErrandRef<T>()> createFunc;
    std::vector<ErrandRef<T>> ownerPool;  // the owner thread's idle items
    std::vector<ErrandRef<T>> pool;       // everyone else's, under the lock
    std::atomic<std::int32_t> ownerIdle{0};
    std::atomic<std::int32_t> sharedIdle{0};
    std::int32_t maxSize;
    const char* owner;
    SpinLock lockObject;
};

}  // namespace CORVID::Tasks
