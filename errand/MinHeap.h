// Array-backed binary min-heap; T orders itself with `int CompareTo(const T&) const`.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace CORVID::Tasks {

template <class T>
class MinHeap {
public:
    explicit MinHeap(std::int32_t capacity)
        : items(static_cast<std::size_t>(capacity > 0 ? capacity : 1)) {}

    std::int32_t Count() const noexcept { return count; }
    std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(items.size()); }

    void Push(T item) {
        if (count == Capacity()) items.resize(static_cast<std::size_t>(count) * 2);
        items[static_cast<std::size_t>(count)] = std::move(item);
        ++count;
        SiftUp(count - 1);
    }

    /// Requires Count() > 0.
    T Pop() {
        T top = std::move(items[0]);
        --count;
        if (count > 0) {
            items[0] = std::move(items[static_cast<std::size_t>(count)]);
            SiftDown(0);
        }
        return top;
    }

    /// Requires Count() > 0.
    const T& Peek() const { return items[0]; }

    /// Drops every item (and whatever they own).
    /// Visits every item, in storage order.
    template <class F>
    void ForEach(F&& visit) {
        for (std::int32_t i = 0; i < count; ++i) visit(items[static_cast<std::size_t>(i)]);
    }

    void Clear() {
        for (std::int32_t i = 0; i < count; ++i) items[static_cast<std::size_t>(i)] = T{};
        count = 0;
    }

    // An item never passes a parent that compares equal, so among equal keys an
    // earlier entry stays above a later one on the same path.
    void SiftUp(std::int32_t index) {
        T item = std::move(At(index));
        while (index > 0) {
            std::int32_t parent = (index - 1) / 2;
            if (At(parent).CompareTo(item) > 0) {
                At(index) = std::move(At(parent));
                index = parent;
            } else {
                break;
            }
        }
        At(index) = std::move(item);
    }

    void SiftDown(std::int32_t index) {
        T item = std::move(At(index));
        std::int32_t child = 2 * index + 1;
        while (child < count) {
            if (child + 1 < count && At(child + 1).CompareTo(At(child)) < 0) ++child;
            if (item.CompareTo(At(child)) <= 0) break;
            At(index) = std::move(At(child));
            index = child;
            child = 2 * index + 1;
        }
        At(index) = std::move(item);
    }

private:
    T& At(std::int32_t index) { return items[static_cast<std::size_t>(index)]; }

    std::vector<T> items;
    std::int32_t count = 0;
};

}  // namespace CORVID::Tasks
