// Plays the states of an animator controller on one layer: immediate switches and cross-fades
// by state name, playback speed, clip events that call handlers registered by name (usually
// by components on the same object), and state behaviours told of enter and exit.
// The AnimatorSystem advances every enabled animator after Update.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/objects/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    /// Copies (Instantiate) keep the controller and settings and start in the default state;
    /// event handlers and behaviour instances belong to the original and are not copied.
    Animator(const Animator& other);
    ~Animator() override;

    /// Switches to `controller` and enters its default state (nullptr: plays nothing).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }

    /// Multiplies every state's playback rate; 0 holds the pose (and the events). Negative is
    /// treated as 0.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// Switches to the state at once (at `normalizedTime` when given, else its start),
    /// ending any cross-fade. An unknown state logs a warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Fades to the state over `normalizedTransitionDuration` × the target state's length.
    /// Fading to the state already playing restarts it; fading to the state already being
    /// faded to changes nothing. A fade that interrupts another finishes the first one at once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    /// The same with the fade given in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f);

    /// Only layer 0 exists; other layers report no state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being faded to; empty outside a cross-fade.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const { return layer == 0 && inTransition_; }
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;

    /// Calls `handler` for every clip event named `eventName`. `handler` takes the event or no
    /// argument. With an `owner`, the handler is dropped once the owner is destroyed; components
    /// pass themselves. Several handlers may share a name; they run in registration order.
    template <class F>
    void RegisterEvent(std::string eventName, F&& handler, const Object* owner = nullptr) {
        if constexpr (std::is_invocable_v<F&, const AnimationEvent&>) {
            AddHandler(std::move(eventName), EventHandler(std::forward<F>(handler)), owner);
        } else {
            AddHandler(
                std::move(eventName),
                [f = std::forward<F>(handler)](const AnimationEvent&) mutable { f(); }, owner);
        }
    }
    void UnregisterEvent(std::string_view eventName);
    void UnregisterEvents(const Object& owner);
    /// Makes room for `count` handlers registered later (by components that wake when a
    /// switched-off object first comes on), so registering them takes nothing from the heap.
    void ReserveEventHandlers(int count);

    /// Attaches a behaviour made in code to a state (in addition to those the data names).
    StateMachineBehaviour* AddBehaviour(std::string_view stateName,
                                        std::unique_ptr<StateMachineBehaviour> behaviour);
    /// The first behaviour of type T on any state.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& list : behaviours_) {
            for (const auto& b : list) {
                if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
            }
        }
        return nullptr;
    }

    /// Advances playback by `deltaTime` seconds (before speed); fires the clip events passed
    /// and completes a finished cross-fade. The AnimatorSystem calls it once per frame.
    void Advance(float deltaTime);

    std::string TypeName() const override { return "Animator"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;  // seconds into the state, at the state's own pace
        bool fresh = true;  // events exactly at its start time are still due
    };
    struct Handler {
        std::string name;
        ObjectId owner;
        bool owned = false;
        bool removed = false;
        EventHandler fn;
    };

    void AddHandler(std::string name, EventHandler fn, const Object* owner);
    int Resolve(std::string_view stateName, const char* operation) const;
    AnimatorStateInfo Info(const Playing& p) const;
    void AdvanceState(Playing& p, float step, std::uint32_t serial);
    void FireEvents(const AnimatorState& state, float from, float to, bool includeFrom,
                    std::uint32_t serial);
    void Dispatch(const AnimationEvent& event);
    void Enter(const Playing& p);
    void Exit(const Playing& p);
    void CreateBehaviours();
    void CompactHandlers();

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    Playing current_;
    Playing next_;
    bool inTransition_ = false;
    float transitionDuration_ = 0.0f;
    float transitionElapsed_ = 0.0f;
    std::uint32_t serial_ = 0;  // bumped by every state change, so loops notice them
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<std::unique_ptr<Handler>> handlers_;
    std::vector<std::unique_ptr<Handler>> spareHandlers_;  // made ahead, see ReserveEventHandlers
    std::vector<std::string> warnedEvents_;
    int dispatching_ = 0;
    bool handlersDirty_ = false;
};

}  // namespace engine
