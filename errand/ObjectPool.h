// A bounded last-in-first-out pool of reusable reference-counted objects.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "errand/ErrandRef.h"
#include "errand/SpinLock.h"

namespace CORVID::Tasks {

/// Items are ErrandRef<T>: an item handed out may also be held by a queue entry, which
/// frees it should the entry be dropped instead of run.
template <class T>
class ObjectPool {
public:
    ObjectPool(std::function<ErrandRef<T>()> createFunc, std::int32_t initialSize,
               std::int32_t maxSize)
        : createFunc(std::move(createFunc)), maxSize(maxSize) {
        pool.reserve(static_cast<std::size_t>(initialSize > 0 ? initialSize : 0));
    }

    ErrandRef<T> Get() {
        {
            std::lock_guard<SpinLock> guard(lockObject);
            if (!pool.empty()) {
                ErrandRef<T> item = std::move(pool.back());
                pool.pop_back();
                return item;
            }
        }
        return createFunc();
    }

    void Return(ErrandRef<T> item) {
        std::lock_guard<SpinLock> guard(lockObject);
        if (static_cast<std::int32_t>(pool.size()) < maxSize) pool.push_back(std::move(item));
    }

    std::int32_t IdleCount() {
        std::lock_guard<SpinLock> guard(lockObject);
        return static_cast<std::int32_t>(pool.size());
    }
    std::int32_t MaxSize() const noexcept { return maxSize; }

private:
    std::function<ErrandRef<T>()> createFunc;
    std::vector<ErrandRef<T>> pool;
    std::int32_t maxSize;
    SpinLock lockObject;
};

}  // namespace CORVID::Tasks
