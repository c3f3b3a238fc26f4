// Playback, fades and event dispatch. Handlers and behaviours may change the animator's state
// (or register handlers) while being called: every loop re-checks the state-change serial and
// handlers live behind stable pointers that are only erased outside dispatch.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

namespace engine {
namespace {
// A single frame never fires more passes of a looping state's events than this.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

// Constructors only keep the controller: entering the default state runs behaviours, which
// may ask for the object, so it waits for Awake.
// Room for the states' behaviour lists is made now, so an object switched on late in a run
// makes its behaviours without growing the list.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (controller_) behaviours_.reserve(controller_->states.size());
}

// A copy takes the settings and shares the controller, but not the playback position, handlers or
// behaviours. It starts in the default state at its own Awake, with behaviours of its own.
Animator::Animator(const Animator& other)
    : Component(other),
      updateMode(other.updateMode),
      controller_(other.controller_),
      speed_(other.speed_) {
    if (controller_) behaviours_.reserve(controller_->states.size());
}

// A state that is already set means SetController ran before Awake; starting again would enter the
// default state twice.
void Animator::Awake() {
    if (controller_ && current_.state < 0) SetController(controller_);
}

// OnEnable handed the system a bare this pointer, so it has to be withdrawn before the object is
// gone.
Animator::~Animator() {
    AnimatorSystem::Instance().Remove(this);
}

void Animator::OnEnable() {
    AnimatorSystem::Instance().Add(this);
}
void Animator::OnDisable() {
    AnimatorSystem::Instance().Remove(this);
}

// Negative, infinite and NaN speeds all become 0, which pauses playback because Advance ignores a
// step that is not positive.
void Animator::SetSpeed(float speed) {
    speed_ = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

// Leaves the old states, swaps the controller and enters the new default state. The exits come
// first because Exit reads the old controller and calls the old behaviours, both of which are
// replaced below.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (current_.state >= 0 && controller_) {
        if (inTransition_) Exit(next_);
        Exit(current_);
    }
    controller_ = std::move(controller);
    inTransition_ = false;
    current_ = {};
    next_ = {};
    ++serial_;
    CreateBehaviours();
    if (controller_ && !controller_->states.empty()) {
        // An index out of range is pulled to the nearest state: with three states, 7 becomes 2 and
        // -1 becomes 0. The check for an empty list matters, since clamp needs an upper bound that
        // is not below the lower one.
        current_.state = std::clamp(controller_->defaultState, 0,
                                    static_cast<int>(controller_->states.size()) - 1);
        Enter(current_);
    }
}

// Rebuilds the lists so that behaviours_[i] belongs to states[i], the indexing that Enter, Exit
// and AdvanceState rely on. Behaviours attached through AddBehaviour are dropped too.
void Animator::CreateBehaviours() {
    behaviours_.clear();
    if (!controller_) return;
    behaviours_.resize(controller_->states.size());
    for (std::size_t i = 0; i < controller_->states.size(); ++i) {
        for (const std::string& typeName : controller_->states[i].behaviours) {
            // An unknown type name yields null and is logged, and the state then plays without
            // that behaviour.
            if (auto b = StateMachineBehaviour::Create(typeName)) {
                behaviours_[i].push_back(std::move(b));
            } else {
                Log::Warning("Animator: state \"{}\" names unknown behaviour \"{}\"",
                             controller_->states[i].name, typeName);
            }
        }
    }
}

// The animator takes ownership and the returned pointer is only borrowed; it dies when a new
// controller rebuilds the lists. Attaching to the state now playing does not call OnStateEnter.
StateMachineBehaviour* Animator::AddBehaviour(std::string_view stateName,
                                              std::unique_ptr<StateMachineBehaviour> behaviour) {
    int index = Resolve(stateName, "AddBehaviour");
    if (index < 0 || !behaviour) return nullptr;
    behaviours_[static_cast<std::size_t>(index)].push_back(std::move(behaviour));
    return behaviours_[static_cast<std::size_t>(index)].back().get();
}

// Returns -1 after a warning that names the calling operation, both for an unknown state and when
// there is no controller.
int Animator::Resolve(std::string_view stateName, const char* operation) const {
    int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator.{}: no state \"{}\" on {}", operation, stateName,
                     gameObject().ScenePath());
    }
    return index;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
    info.name = s.name;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped or clamped, so the whole part counts completed passes: 5 s into a 2 s state
    // gives 2.5.
    info.normalizedTime = p.time / s.length;
    return info;
}

// Switches at once, ending any fade. The new state is stored before the exits run, so behaviours
// that query the animator from OnStateExit already see it. Playing the current state again
// restarts it, with an exit and an enter.
void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    int index = Resolve(stateName, "Play");
    if (index < 0) return;
    const Playing old = current_;
    const bool hadNext = inTransition_;
    const Playing oldNext = next_;
    current_ = {};
    current_.state = index;
    if (std::isfinite(normalizedTime)) {
        // Converts to seconds, so 0.25 of a 2 s state starts at 0.5 s. Negative values start at 0,
        // and a value that is not finite leaves the default start time.
        current_.time = std::max(normalizedTime, 0.0f) *
                        controller_->states[static_cast<std::size_t>(index)].length;
    }
    inTransition_ = false;
    const std::uint32_t serial = ++serial_;
    if (hadNext) Exit(oldNext);
    if (old.state >= 0) Exit(old);
    // If a behaviour switched state during the exits, that later call has already entered its own
    // state, and entering this one would report a state that is no longer wanted.
    if (serial == serial_) Enter(current_);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTimeOffset) {
    int index = Resolve(stateName, "CrossFade");
    if (index < 0) return;
    const float length = controller_->states[static_cast<std::size_t>(index)].length;
    // CrossFade takes a fraction of the target's length and multiplies it back: 0.3 s into a 1.5 s
    // state is passed as 0.2 and becomes 0.3 s again.
    CrossFade(stateName, seconds / length, layer, normalizedTimeOffset);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int index = Resolve(stateName, "CrossFade");
    if (index < 0) return;
    // Written as a negated comparison so that NaN, like zero and negative durations, ends up as an
    // immediate Play.
    if (!(normalizedTransitionDuration > 0.0f)) {
        Play(stateName, layer, normalizedTimeOffset);
        return;
    }
    // Asking again for the state already being faded to changes nothing, so a caller may repeat
    // the request every frame without restarting the fade.
    if (inTransition_ && next_.state == index) return;
    const AnimatorState& target = controller_->states[static_cast<std::size_t>(index)];
    Playing leaving;
    if (inTransition_) {
        // The interrupted fade ends at once: its source leaves, its target becomes the source.
        leaving = current_;
        current_ = next_;
    }
    next_ = {};
    next_.state = index;
    next_.time = std::max(normalizedTimeOffset, 0.0f) * target.length;
    inTransition_ = true;
    transitionDuration_ = normalizedTransitionDuration * target.length;
    transitionElapsed_ = 0.0f;
    const std::uint32_t serial = ++serial_;
    if (leaving.state >= 0) Exit(leaving);
    // The target is entered when the fade begins, not when it ends, so both states are active and
    // updated during the fade.
    if (serial == serial_) Enter(next_);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer == 0 ? Info(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer == 0 && inTransition_ ? Info(next_) : AnimatorStateInfo{};
}

// Progress is clamped to 1: 0.1 s into a 0.4 s fade gives 0.25. Outside a fade, or for a layer
// other than 0, the result is empty.
AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (layer != 0 || !inTransition_) return {};
    return {transitionDuration_ > 0.0f ? std::min(transitionElapsed_ / transitionDuration_, 1.0f)
                                       : 1.0f,
            transitionDuration_};
}

// Looks the name up directly instead of through Resolve, so probing for a state that does not
// exist logs nothing.
bool Animator::HasState(int layer, std::string_view stateName) const {
    return layer == 0 && controller_ && controller_->FindState(stateName) >= 0;
}

// Moves the current state, then the fade's target, then the fade itself. Event handlers and
// behaviours run inside these steps, so the serial is compared after each one; a mismatch means
// playback was changed and the rest of this step no longer applies.
void Animator::Advance(float deltaTime) {
    if (!controller_ || current_.state < 0) return;
    const float step = deltaTime * speed_;
    if (!(step > 0.0f)) return;
    const std::uint32_t serial = serial_;
    AdvanceState(current_, step, serial);
    if (serial != serial_) return;
    if (inTransition_) {
        AdvanceState(next_, step, serial);
        if (serial != serial_) return;
        // The fade runs on the animator's speed but not on the states' own: at speed 2, a 0.3 s
        // fade is over after 0.15 s of delta time.
        transitionElapsed_ += step;
        if (transitionElapsed_ >= transitionDuration_) {
            const Playing leaving = current_;
            // The target keeps the time it gained during the fade and was entered at its start, so
            // the only callback left is the exit of the old state, made once the swap is complete.
            current_ = next_;
            inTransition_ = false;
            ++serial_;
            Exit(leaving);
        }
    }
    // Clears out handlers that Dispatch marked because their owner was gone. After an early return
    // above, the flag stays set for a later call.
    if (handlersDirty_ && dispatching_ == 0) CompactHandlers();
}

void Animator::AdvanceState(Playing& p, float step, std::uint32_t serial) {
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(p.state)];
    const float from = p.time / state.length;
    // Time moves before events and updates go out, so callbacks that read the state info see the
    // new position. A negative state speed counts as 0.
    p.time += step * std::max(state.speed, 0.0f);
    const float to = p.time / state.length;
    // The first step of a fresh state includes its starting point, so an event at exactly that
    // time fires. Later steps exclude it, because the previous step already covered it.
    const bool includeFrom = p.fresh;
    p.fresh = false;
    if (!state.events.empty()) FireEvents(state, from, to, includeFrom, serial);
    if (serial != serial_) return;
    const auto index = static_cast<std::size_t>(p.state);
    if (index < behaviours_.size() && !behaviours_[index].empty()) {
        const AnimatorStateInfo info = Info(p);
        for (std::size_t i = 0; i < behaviours_[index].size() && serial == serial_; ++i) {
            behaviours_[index][i]->OnStateUpdate(*this, info, 0);
        }
    }
}

// Fires the events in the span after from, up to and including to. In a loop moving from 0.9 to
// 1.2, an event at 0.95 fires in cycle 0 and one at 0.1 fires in cycle 1, at 1.1.
void Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeFrom,
                          std::uint32_t serial) {
    // Each pass over the state is one cycle; events sit at cycle + time. A state that does not
    // loop has only its first pass.
    int first = static_cast<int>(std::floor(from));
    int last = static_cast<int>(std::floor(to));
    if (!state.loop) {
        if (first > 0) return;
        last = 0;
    }
    // Keeps the latest passes when a step covers too many: cycles 0 to 100 become 37 to 100, which
    // is 64.
    if (last - first >= kMaxCyclesPerStep) first = last - kMaxCyclesPerStep + 1;
    for (int cycle = first; cycle <= last; ++cycle) {
        for (const AnimationEvent& e : state.events) {
            const float at = static_cast<float>(cycle) + e.time;
            const bool after = includeFrom ? at >= from : at > from;
            if (!after || at > to) continue;
            Dispatch(e);
            if (serial != serial_) return;  // a handler switched state: the rest is moot
        }
    }
}

void Animator::Dispatch(const AnimationEvent& event) {
    ++dispatching_;
    bool handled = false;
    // The count is fixed up front, so a handler registered during this event is first called for a
    // later one.
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Handler& h = *handlers_[i];
        if (h.removed || h.name != event.functionName) continue;
        // The owner is looked up by id on each event, so a destroyed owner is noticed here and its
        // callback is not run. The entry is only marked, since erasing would shift the list under
        // this loop.
        if (h.owned && Object::Resolve(h.owner) == nullptr) {
            h.removed = true;
            handlersDirty_ = true;
            continue;
        }
        handled = true;
        h.fn(event);
    }
    --dispatching_;
    // A missing handler is reported once per event name on this animator, so a looping state does
    // not flood the log.
    if (!handled && std::find(warnedEvents_.begin(), warnedEvents_.end(), event.functionName) ==
                        warnedEvents_.end()) {
        warnedEvents_.push_back(event.functionName);
        Log::Warning("Animator: animation event \"{}\" has no handler on {}", event.functionName,
                     gameObject().ScenePath());
    }
}

void Animator::ReserveEventHandlers(int count) {
    if (count <= 0) return;
    const auto more = static_cast<std::size_t>(count);
    // Capacity covers the spares too, because each of them may move into handlers_: 3 registered,
    // 2 spare and 4 more reserve 9 places.
    handlers_.reserve(handlers_.size() + spareHandlers_.size() + more);
    for (std::size_t i = 0; i < more; ++i) spareHandlers_.push_back(std::make_unique<Handler>());
}

void Animator::AddHandler(std::string name, EventHandler fn, const Object* owner) {
    std::unique_ptr<Handler> h;
    if (spareHandlers_.empty()) {
        h = std::make_unique<Handler>();
    } else {
        h = std::move(spareHandlers_.back());
        spareHandlers_.pop_back();
    }
    h->name = std::move(name);
    h->owned = owner != nullptr;
    if (owner != nullptr) h->owner = owner->id();
    h->fn = std::move(fn);
    handlers_.push_back(std::move(h));
}

// Marks every handler of that name, whoever registered it. During a dispatch the erasure waits,
// because it could destroy the very function that is running.
void Animator::UnregisterEvent(std::string_view eventName) {
    for (auto& h : handlers_) {
        if (h->name == eventName) h->removed = true;
    }
    handlersDirty_ = true;
    if (dispatching_ == 0) CompactHandlers();
}

void Animator::UnregisterEvents(const Object& owner) {
    for (auto& h : handlers_) {
        // Handlers registered without an owner are never matched here; they can be removed by
        // name.
        if (h->owned && h->owner == owner.id()) h->removed = true;
    }
    handlersDirty_ = true;
    if (dispatching_ == 0) CompactHandlers();
}

// Call only while dispatching_ is 0. The remaining handlers keep their order, and so the order in
// which they are called.
void Animator::CompactHandlers() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::unique_ptr<Handler>& h) { return h->removed; }),
                    handlers_.end());
    handlersDirty_ = false;
}

void Animator::Enter(const Playing& p) {
    const auto index = static_cast<std::size_t>(p.state);
    // A state of -1 turns into a huge unsigned index, so this one check covers both no state and a
    // list that has not been built.
    if (index >= behaviours_.size()) return;
    const AnimatorStateInfo info = Info(p);
    const std::uint32_t serial = serial_;
    for (std::size_t i = 0; i < behaviours_[index].size() && serial == serial_; ++i) {
        behaviours_[index][i]->OnStateEnter(*this, info, 0);
    }
}

// Unlike Enter, it does not stop when the serial changes: the state is being left either way, so
// its remaining behaviours still get their exit call.
void Animator::Exit(const Playing& p) {
    const auto index = static_cast<std::size_t>(p.state);
    if (index >= behaviours_.size()) return;
    const AnimatorStateInfo info = Info(p);
    for (std::size_t i = 0; i < behaviours_[index].size(); ++i) {
        behaviours_[index][i]->OnStateExit(*this, info, 0);
    }
}

}  // namespace engine
