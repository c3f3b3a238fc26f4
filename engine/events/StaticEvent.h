// Static events: the class-wide notifications through which subsystems that hold no
// reference to each other meet. Declare them as globals or `static inline` members:
//   static inline engine::StaticEvent<int> OnCoinRefresh;
// This header also brings in Delegate and ProviderSlot, the hub's other building blocks.
#pragma once

#include <cstddef>

#include "engine/events/Delegate.h"
#include "engine/events/DelegateList.h"
#include "engine/events/ProviderSlot.h"

namespace engine {

/// A multicast event. Subscribers run in subscription order; the same delegate
/// subscribed twice runs twice. Subscribing or unsubscribing during a raise takes
/// effect from the next raise. A raise allocates nothing.
template <class... Args>
class StaticEvent {
public:
    using Handler = Delegate<void(Args...)>;

    constexpr StaticEvent() noexcept = default;

    void Subscribe(const Handler& handler) { list_.Add(handler); }
    /// Removes the most recent subscription equal to handler; a no-op when there is none.
    void Unsubscribe(const Handler& handler) { list_.Remove(handler); }

    StaticEvent& operator+=(const Handler& handler) {
        Subscribe(handler);
        return *this;
    }
    StaticEvent& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    /// Calls every subscriber; does nothing when there are none.
    void Invoke(detail::DelegateArg<Args>... args) const {
        auto snapshot = list_.Load();
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) handler(args...);
    }

    std::size_t Count() const { return list_.Count(); }
    bool Contains(const Handler& handler) const { return list_.Contains(handler); }
    void Clear() { list_.Clear(); }

private:
    DelegateList<void(Args...)> list_;
};

}  // namespace engine
