// Code attached to an animator state by name in the controller data: told when an animator
// enters, updates and leaves that state. Each animator gets its own instances.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    /// The animator started playing the state (immediately, or at the start of a cross-fade).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    /// Each frame the animator advances while the state plays.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                               int /*layerIndex*/) {}
    /// The animator left the state (immediately, or at the end of the cross-fade away from it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layerIndex*/) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    /// Lets controller data name T as `typeName`. Registrations outlive Shutdown; registering
    /// a name again replaces its factory.
    template <class T>
    static void Register(std::string typeName) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        RegisterFactory(std::move(typeName), [] { return std::make_unique<T>(); });
    }
    static void RegisterFactory(std::string typeName, Factory factory);
    /// A new behaviour of the type registered as `typeName`, or nullptr.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);
};

}  // namespace engine
