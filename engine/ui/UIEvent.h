// The listener list of a widget event (Button.onClick, Slider.onValueChanged...). Unlike a
// StaticEvent it is copied with its widget when a template is instantiated, the way
// editor-wired listeners travel with a prefab. Invoking allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/events/Delegate.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = Delegate<void(Args...)>;

    void AddListener(const Listener& listener) {
        if (listener) listeners_.push_back(listener);
    }
    /// Any callable; such a listener can only be removed by RemoveAllListeners.
    template <class F>
    requires(!std::is_convertible_v<F, Listener>) void AddListener(F&& callable) {
        listeners_.push_back(
            Listener(this, DelegateKey(++anonymousKeys_), std::forward<F>(callable)));
    }
    /// Removes the most recent listener equal to `listener`.
    void RemoveListener(const Listener& listener) {
        for (std::size_t i = listeners_.size(); i-- > 0;) {
            if (listeners_[i] == listener) {
                if (invoking_ > 0) {
                    listeners_[i] = Listener();  // compacted when the raise ends
                    removedDuringInvoke_ = true;
                } else {
                    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }
    void RemoveAllListeners() {
        if (invoking_ > 0) {
            for (Listener& l : listeners_) l = Listener();
            removedDuringInvoke_ = true;
        } else {
            listeners_.clear();
        }
    }

    /// Listeners added while this runs are called from the next raise on.
    void Invoke(detail::DelegateArg<Args>... args) {
        const std::size_t count = listeners_.size();
        ++invoking_;
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            // A copy, because a listener may add listeners and move the vector.
            const Listener listener = listeners_[i];
            if (listener) listener(args...);
        }
        if (--invoking_ == 0 && removedDuringInvoke_) {
            removedDuringInvoke_ = false;
            std::erase_if(listeners_, [](const Listener& l) { return !l; });
        }
    }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const Listener& l : listeners_) n += l ? 1 : 0;
        return n;
    }

private:
    std::vector<Listener> listeners_;
    std::uint64_t anonymousKeys_ = 0;
    int invoking_ = 0;
    bool removedDuringInvoke_ = false;
};

}  // namespace engine
