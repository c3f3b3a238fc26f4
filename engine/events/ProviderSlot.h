// Provider slots: a static place where one component answers a question for others
// (the player's transform, the gameplay camera) without either holding a reference.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>

#include "engine/events/Delegate.h"
#include "engine/events/DelegateList.h"

namespace engine {

template <class Signature>
class ProviderSlot;

/// Providers are combined like a multicast delegate: every registered provider runs,
/// in registration order, and the last-added one's answer is the result. An empty slot
/// answers std::nullopt. For a void signature Invoke returns whether anyone was there.
/// Registering or unregistering during an Invoke takes effect from the next Invoke.
template <class R, class... Args>
class ProviderSlot<R(Args...)> {
    static_assert(!std::is_reference_v<R>, "providers return values or pointers, not references");

public:
    using Provider = Delegate<R(Args...)>;
    using Result = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

    constexpr ProviderSlot() noexcept = default;

    void Register(const Provider& provider) { list_.Add(provider); }
    /// Removes the most recent registration equal to provider; a no-op when there is none.
    void Unregister(const Provider& provider) { list_.Remove(provider); }

    ProviderSlot& operator+=(const Provider& provider) {
        Register(provider);
        return *this;
    }
    ProviderSlot& operator-=(const Provider& provider) {
        Unregister(provider);
        return *this;
    }

    Result Invoke(detail::DelegateArg<Args>... args) const {
        auto snapshot = list_.Load();
        if (!snapshot || snapshot->empty()) return Result{};
        const auto& providers = *snapshot;
        for (std::size_t i = 0; i + 1 < providers.size(); ++i) providers[i](args...);
        if constexpr (std::is_void_v<R>) {
            providers.back()(args...);
            return true;
        } else {
            return Result(providers.back()(args...));
        }
    }

    std::size_t Count() const { return list_.Count(); }
    bool Contains(const Provider& provider) const { return list_.Contains(provider); }
    void Clear() { list_.Clear(); }

private:
    DelegateList<R(Args...)> list_;
};

}  // namespace engine
