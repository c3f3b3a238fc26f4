// The immutable subscriber list shared by StaticEvent and ProviderSlot. Changes build
// a new list and install it with compare-and-exchange, so a raise iterates the snapshot
// it loaded and never sees the list change under it.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/events/Delegate.h"

namespace engine {

template <class Signature>
class DelegateList {
public:
    using Entry = Delegate<Signature>;
    using List = std::vector<Entry>;
    /// Null when nothing was ever added or the list was emptied.
    using Snapshot = std::shared_ptr<const List>;

    // Constant-initialised, so lists declared as globals or `static inline` members are
    // usable from any static initialiser regardless of order.
    constexpr DelegateList() noexcept = default;
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;

    /// Appends d (even if an equal entry is already there). Empty delegates are ignored.
    void Add(const Entry& d) {
        if (!d) return;
        Snapshot current = list_.load(std::memory_order_acquire);
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(d);
            if (list_.compare_exchange_weak(current, Snapshot(std::move(next)),
                                            std::memory_order_acq_rel, std::memory_order_acquire)) {
                return;
            }
        }
    }

    /// Removes the most recently added entry equal to d; does nothing when none is.
    /// Returns whether an entry was removed.
    bool Remove(const Entry& d) {
        Snapshot current = list_.load(std::memory_order_acquire);
        for (;;) {
            if (!current) return false;
            std::size_t index = current->size();
            while (index > 0 && !((*current)[index - 1] == d)) --index;
            if (index == 0) return false;
            Snapshot next;
            if (current->size() > 1) {
                auto copy = std::make_shared<List>();
                copy->reserve(current->size() - 1);
                for (std::size_t i = 0; i < current->size(); ++i) {
                    if (i != index - 1) copy->push_back((*current)[i]);
                }
                next = std::move(copy);
            }
            if (list_.compare_exchange_weak(current, std::move(next), std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
                return true;
            }
        }
    }

    void Clear() { list_.store(nullptr, std::memory_order_release); }

    /// The current list; keep the returned pointer for as long as you iterate it.
    Snapshot Load() const { return list_.load(std::memory_order_acquire); }

    std::size_t Count() const {
        Snapshot s = Load();
        return s ? s->size() : 0;
    }

    bool Contains(const Entry& d) const {
        Snapshot s = Load();
        if (!s) return false;
        for (const Entry& e : *s) {
            if (e == d) return true;
        }
        return false;
    }

private:
    std::atomic<Snapshot> list_;
};

}  // namespace engine
