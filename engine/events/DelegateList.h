// The immutable subscriber list shared by StaticEvent and ProviderSlot. Changes build
// a new list and install it with compare-and-exchange, so a raise iterates the snapshot
// it loaded and never sees the list change under it. Every list that ever had an entry is
// known to the engine, which empties them all when it resets.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/events/Delegate.h"

namespace engine {

/// Empties every static event and provider slot (every DelegateList) at once. The engine's
/// reset calls it, so no test fixture has to list the events it touched.
void ClearEveryDelegateList();

namespace detail {

// The registry's link in each list; a list joins on its first entry and leaves when it dies.
class RegisteredList {
protected:
    // Hands back the list's current snapshot and leaves it empty.
    using TakeAll = std::shared_ptr<const void> (*)(RegisteredList&);

    constexpr RegisteredList() noexcept = default;
    ~RegisteredList();
    RegisteredList(const RegisteredList&) = delete;
    RegisteredList& operator=(const RegisteredList&) = delete;

    void Enlist(TakeAll takeAll) {
        if (!enlisted_.load(std::memory_order_acquire)) Link(takeAll);
    }

private:
    friend void engine::ClearEveryDelegateList();
    void Link(TakeAll takeAll);

    std::atomic<bool> enlisted_{false};
    TakeAll takeAll_ = nullptr;
    RegisteredList* previous_ = nullptr;
    RegisteredList* next_ = nullptr;
};

// Storage for the lists, recycled by power-of-two size class. Every subscription and
// unsubscription builds a new list, and an object switched off and on again (an enemy that
// respawns) does both for each event it listens to: the blocks of the lists they replace serve
// the next ones, so that churn takes nothing from the heap. Thread-safe.
void* TakeListBlock(std::size_t bytes);
void GiveListBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct ListAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    ListAllocator() noexcept = default;
    template <class U>
    ListAllocator(const ListAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeListBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveListBlock(p, n * sizeof(T)); }
    friend bool operator==(const ListAllocator&, const ListAllocator&) noexcept { return true; }
};

}  // namespace detail

template <class Signature>
class DelegateList : private detail::RegisteredList {
public:
    using Entry = Delegate<Signature>;
    using List = std::vector<Entry, detail::ListAllocator<Entry>>;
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
        Enlist(&TakeAllEntries);
        Snapshot current = list_.load(std::memory_order_acquire);
        for (;;) {
            auto next = MakeList((current ? current->size() : 0) + 1);
            if (current) next->assign(current->begin(), current->end());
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
                auto copy = MakeList(current->size() - 1);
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
    static std::shared_ptr<List> MakeList(std::size_t room) {
        auto list = std::allocate_shared<List>(detail::ListAllocator<List>());
        list->reserve(room);
        return list;
    }

    static std::shared_ptr<const void> TakeAllEntries(detail::RegisteredList& list) {
        return static_cast<DelegateList&>(list).list_.exchange(nullptr, std::memory_order_acq_rel);
    }

    std::atomic<Snapshot> list_;
};

}  // namespace engine
