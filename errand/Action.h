// A parameterless callback as the scheduler and the cancellation source store it:
// comparable (so sets and removals work), cheap to copy, and allocation-free when made
// from a plain function and a target pointer.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "errand/ErrandRef.h"

namespace CORVID::Tasks {

class Action {
public:
    using Function = void (*)(void* target);

    Action() noexcept = default;
    Action(std::nullptr_t) noexcept {}
    /// `function(target)` is the call; `keepAlive`, when given, keeps the target alive for
    /// as long as any copy of the action exists. Two actions are equal when function and
    /// target are equal, like two delegates of the same method on the same object.
    Action(Function function, void* target, ErrandRef<ErrandRefCounted> keepAlive = {}) noexcept
        : function(function), target(target), keepAlive(std::move(keepAlive)) {}

    Action(const Action&) = default;
    Action& operator=(const Action&) = default;
    // A moved-from action is null, never a function whose target has been released.
    Action(Action&& other) noexcept
        : function(std::exchange(other.function, nullptr)),
          target(std::exchange(other.target, nullptr)),
          keepAlive(std::move(other.keepAlive)),
          owner(std::exchange(other.owner, nullptr)) {}
    Action& operator=(Action&& other) noexcept {
        if (this != &other) {
            function = std::exchange(other.function, nullptr);
            target = std::exchange(other.target, nullptr);
            keepAlive = std::move(other.keepAlive);
            owner = std::exchange(other.owner, nullptr);
        }
        return *this;
    }

    /// Wraps any callable in a shared heap box (one allocation). Copies of the resulting
    /// action are equal to each other; two separately wrapped callables never are.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Action> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<void, std::decay_t<F>&>) Action(F&& callable) {
        using Box = CallableBox<std::decay_t<F>>;
        if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>) {
            if (!static_cast<bool>(callable)) return;  // an empty std::function stays null
        }
        auto* box = new Box(std::forward<F>(callable));
        keepAlive = ErrandRef<ErrandRefCounted>(box);
        function = &Box::Run;
        target = box;
    }

    /// The same action tied to a scene object: per-frame and physics-step passes drop it,
    /// without calling it, once the host reports `owner` destroyed.
    Action WithOwner(const void* ownerObject) const {
        Action copy = *this;
        copy.owner = ownerObject;
        return copy;
    }

    void Invoke() const { function(target); }
    void operator()() const { function(target); }
    explicit operator bool() const noexcept { return function != nullptr; }

    Function GetFunction() const noexcept { return function; }
    void* Target() const noexcept { return target; }
    const void* Owner() const noexcept { return owner; }
    const ErrandRef<ErrandRefCounted>& KeepAlive() const noexcept { return keepAlive; }
    /// Lets go of the keep-alive reference without releasing it, for a caller that has
    /// passed that reference on (the queue, once a continuation wrapper went back to its pool).
    void ForgetKeepAlive() noexcept { keepAlive.Detach(); }

    friend bool operator==(const Action& a, const Action& b) noexcept {
        return a.function == b.function && a.target == b.target;
    }
    std::size_t Hash() const noexcept {
        return std::hash<void*>()(target) * 397 ^ std::hash<Function>()(function);
    }

private:
    template <class F>
    struct CallableBox final : ErrandRefCounted {
        template <class G>
        explicit CallableBox(G&& g) : callable(std::forward<G>(g)) {}
        static void Run(void* self) { static_cast<CallableBox*>(self)->callable(); }
        F callable;
    };

    Function function = nullptr;
    void* target = nullptr;
    ErrandRef<ErrandRefCounted> keepAlive;
    const void* owner = nullptr;
};

}  // namespace CORVID::Tasks

template <>
struct std::hash<CORVID::Tasks::Action> {
    std::size_t operator()(const CORVID::Tasks::Action& action) const noexcept {
        return action.Hash();
    }
};
