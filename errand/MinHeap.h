// Array-backed binary min-heap; T orders itself with `int CompareTo(const T&) const`.
// Children of i are 2i + 1 and 2i + 2; which of several equal items pops first follows from
// that layout and the sift rules below, and callers see it.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>
#include <vector>

namespace CORVID::Tasks {

/// A T that can give its order as one integer, agreeing with CompareTo: the heap then keeps
/// those keys in an array of their own beside the items, so a sift walks a few small lines
/// instead of the items themselves.
template <class T>
concept HasOrderKey = requires(const T& item) {
    { item.OrderKey() } -> std::same_as<std::int32_t>;
};

template <class T>
class MinHeap {
public:
    explicit MinHeap(std::int32_t capacity)
        : items(static_cast<std::size_t>(capacity > 0 ? capacity : 1)) {
        if constexpr (kKeyed) keys.resize(items.size());
    }

    std::int32_t Count() const noexcept { return count; }
    std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(items.size()); }

    void Push(T item) {
        if (count == Capacity()) [[unlikely]] Grow();
        Place(count, std::move(item));
        ++count;
        SiftUp(count - 1);
    }

    /// Requires Count() > 0.
    T Pop() {
        T top = std::move(items[0]);
        --count;
        if (count > 0) {
            MoveTo(0, count);
            SiftDown(0);
        }
        return top;
    }

    /// Requires Count() > 0.
    const T& Peek() const { return items[0]; }

    /// Visits every item, in storage order.
    template <class F>
    void ForEach(F&& visit) {
        for (std::int32_t i = 0; i < count; ++i) visit(items[static_cast<std::size_t>(i)]);
    }

    /// Drops every item (and whatever they own).
    void Clear() {
        for (std::int32_t i = 0; i < count; ++i) items[static_cast<std::size_t>(i)] = T{};
        count = 0;
    }

    // An item never passes a parent that compares equal, so among equal keys an
    // earlier entry stays above a later one on the same path.
    void SiftUp(std::int32_t index) {
        T item = std::move(At(index));
        const auto itemKey = KeyOf(item);
        while (index > 0) {
            std::int32_t parent = (index - 1) / 2;
            if (Less(itemKey, item, parent)) {
                MoveTo(index, parent);
                index = parent;
            } else {
                break;
            }
        }
        Place(index, std::move(item));
    }

    void SiftDown(std::int32_t index) {
        T item = std::move(At(index));
        const auto itemKey = KeyOf(item);
        std::int32_t child = 2 * index + 1;
        while (child < count) {
            // Which child is smaller is a coin toss once keys differ: an add, not a branch
            // the predictor would miss at half the levels.
            if (child + 1 < count) child += LessAt(child + 1, child) ? 1 : 0;
            if (!LessAt(child, itemKey, item)) break;  // the item does not exceed the child
            MoveTo(index, child);
            index = child;
            child = 2 * index + 1;
        }
        Place(index, std::move(item));
    }

private:
    static constexpr bool kKeyed = HasOrderKey<T>;
    struct NoKey {};

    static auto KeyOf(const T& item) {
        if constexpr (kKeyed) {
            return item.OrderKey();
        } else {
            return NoKey{};
        }
    }
    // item < items[index]
    template <class Key>
    bool Less(Key itemKey, const T& item, std::int32_t index) const {
        if constexpr (kKeyed) {
            return itemKey < KeyAt(index);
        } else {
            return item.CompareTo(At(index)) < 0;
        }
    }
    // items[index] < item
    template <class Key>
    bool LessAt(std::int32_t index, Key itemKey, const T& item) const {
        if constexpr (kKeyed) {
            return KeyAt(index) < itemKey;
        } else {
            return At(index).CompareTo(item) < 0;
        }
    }
    bool LessAt(std::int32_t a, std::int32_t b) const {
        if constexpr (kKeyed) {
            return KeyAt(a) < KeyAt(b);
        } else {
            return At(a).CompareTo(At(b)) < 0;
        }
    }

    [[gnu::noinline]] void Grow() {
        const std::size_t capacity = static_cast<std::size_t>(count) * 2;
        if constexpr (kKeyed) keys.resize(capacity);  // first: a spare key is harmless
        items.resize(capacity);
    }

    void Place(std::int32_t index, T&& item) {
        if constexpr (kKeyed) keys[static_cast<std::size_t>(index)] = item.OrderKey();
        At(index) = std::move(item);
    }
    void MoveTo(std::int32_t to, std::int32_t from) {
        if constexpr (kKeyed) keys[static_cast<std::size_t>(to)] = KeyAt(from);
        At(to) = std::move(At(from));
    }

    T& At(std::int32_t index) { return items[static_cast<std::size_t>(index)]; }
    const T& At(std::int32_t index) const { return items[static_cast<std::size_t>(index)]; }
    std::int32_t KeyAt(std::int32_t index) const { return keys[static_cast<std::size_t>(index)]; }

    std::vector<T> items;
    std::vector<std::int32_t> keys;  // keys[i] is items[i]'s OrderKey(), when T has one
    std::int32_t count = 0;
};

}  // namespace CORVID::Tasks
