// Comparable callbacks for static events and provider slots. A component subscribes a
// delegate when enabled and unsubscribes an equal one when disabled, so equality is
// what matters: two delegates made the same way from the same target compare equal.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

/// Identity of a keyed lambda delegate within its owner: a small integer or a name.
struct DelegateKey {
    std::uint64_t value = 0;

    constexpr DelegateKey() = default;
    template <std::integral I>
    constexpr DelegateKey(I key) : value(static_cast<std::uint64_t>(key)) {}
    /// Names are hashed (FNV-1a) and tagged so they never collide with small integers.
    constexpr DelegateKey(std::string_view name) : value(Hash(name)) {}
    constexpr DelegateKey(const char* name) : DelegateKey(std::string_view(name)) {}

    friend constexpr bool operator==(DelegateKey, DelegateKey) = default;

private:
    static constexpr std::uint64_t Hash(std::string_view name) {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h | (1ull << 63);
    }
};

namespace detail {
/// How an argument travels through a delegate's thunk: small trivially copyable
/// values and references as they are, anything else by const reference so a raise
/// never copies (or allocates) on the way to the target.
template <class T>
using DelegateArg = std::conditional_t<std::is_reference_v<T> || (std::is_trivially_copyable_v<T> &&
                                                                  sizeof(T) <= 2 * sizeof(void*)),
                                       T, const T&>;

// clang-format off
template <class F, class R, class... Args>
concept CallableAs = std::is_invocable_r_v<R, std::decay_t<F>&, Args...>;
// clang-format on
}  // namespace detail

template <class Signature>
class Delegate;

/// A callable with identity. Three ways to make one:
///   Delegate<void(int)>(&FreeFunction)                  equal when the function is
///   Delegate<void(int)>::From<&Foo::OnThing>(fooPtr)    equal when method and object are
///   Delegate<void(int)>(owner, "key", [..](int){..})    equal when owner and key are
/// Calling never allocates; only the lambda form allocates, once, when it is made.
/// A default-constructed delegate is empty: it compares equal only to another empty
/// one, and calling it throws std::bad_function_call.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using FunctionPointer = R (*)(Args...);

    constexpr Delegate() = default;

    /// From a free (or static member) function.
    Delegate(FunctionPointer fn) {
        if (fn != nullptr) {
            kind_ = Kind::Free;
            fn_ = fn;
            thunk_ = &CallFree;
        }
    }

    /// From an owner, a key naming the callback within that owner, and any callable.
    /// The owner is only an identity (never dereferenced); nullptr is allowed.
    template <detail::CallableAs<R, Args...> F>
    Delegate(const void* owner, DelegateKey key, F&& callable)
        : kind_(Kind::Keyed),
          thunk_(&CallKeyed<std::decay_t<F>>),
          target_(const_cast<void*>(owner)),
          key_(key),
          callable_(std::make_shared<std::decay_t<F>>(std::forward<F>(callable))) {}

    /// From a member function and the object it is called on. The object must outlive
    /// every list the delegate is in (unsubscribe it in OnDisable/OnDestroy).
    template <auto Method, class T>
    static Delegate From(T* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "From<&Class::Method>(object) takes a member function");
        Delegate d;
        if (object != nullptr) {
            d.kind_ = Kind::Member;
            d.thunk_ = &CallMember<Method, T>;
            d.target_ = const_cast<void*>(static_cast<const void*>(object));
        }
        return d;
    }

    /// From a free function given as a template argument (same identity as the
    /// function-pointer constructor).
    template <FunctionPointer Fn>
    static Delegate From() {
        return Delegate(Fn);
    }

    explicit operator bool() const { return kind_ != Kind::Empty; }

    R operator()(detail::DelegateArg<Args>... args) const {
        if (thunk_ == nullptr) throw std::bad_function_call();
        return thunk_(*this, std::forward<detail::DelegateArg<Args>>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.kind_ != b.kind_) return false;
        switch (a.kind_) {
            case Kind::Empty:
                return true;
            case Kind::Free:
                return a.fn_ == b.fn_;
            case Kind::Member:
                return a.thunk_ == b.thunk_ && a.target_ == b.target_;
            case Kind::Keyed:
                return a.target_ == b.target_ && a.key_ == b.key_;
        }
        return false;
    }

private:
    enum class Kind : std::uint8_t { Empty, Free, Member, Keyed };
    using Thunk = R (*)(const Delegate&, detail::DelegateArg<Args>...);

    static R CallFree(const Delegate& d, detail::DelegateArg<Args>... args) {
        return d.fn_(std::forward<detail::DelegateArg<Args>>(args)...);
    }
    template <auto Method, class T>
    static R CallMember(const Delegate& d, detail::DelegateArg<Args>... args) {
        return std::invoke(Method, static_cast<T*>(d.target_),
                           std::forward<detail::DelegateArg<Args>>(args)...);
    }
    template <class F>
    static R CallKeyed(const Delegate& d, detail::DelegateArg<Args>... args) {
        return std::invoke(*static_cast<F*>(d.callable_.get()),
                           std::forward<detail::DelegateArg<Args>>(args)...);
    }

    Kind kind_ = Kind::Empty;
    Thunk thunk_ = nullptr;
    void* target_ = nullptr;
    FunctionPointer fn_ = nullptr;
    DelegateKey key_;
    std::shared_ptr<void> callable_;
};

}  // namespace engine
