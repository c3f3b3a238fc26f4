/*
 * Gives components their switch, tag, routines and delayed calls, mostly by forwarding to
 * EngineLoop with the component itself as the key. The state kept here is the enabled flag; timing
 * and bookkeeping belong to the loop. Delayed calls have their numbers checked before they are
 * handed over, and a rejected one is logged and dropped.
 */
#include "engine/objects/Component.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Transform.h"

#include <cmath>

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    // Setting the same value again does nothing, so the loop hears only of real changes.
    if (enabled_ == value) return;
    enabled_ = value;
    if (value) {
        EngineLoop::EnableComponent(*this);
    } else {
        EngineLoop::DisableComponent(*this);
    }
}

// The tag lives on the GameObject, so its components all share one.
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

std::string Component::TypeName() const { return Object::TypeName(); }

Coroutine Component::StartCoroutine(Routine routine) {
    return EngineLoop::StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(Coroutine routine) { EngineLoop::StopRoutine(*this, routine); }
void Component::StopAllCoroutines() { EngineLoop::StopRoutines(*this); }

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    if (!std::isfinite(delay)) {
        Log::Error("Invoke '{}' on {} needs a finite delay", name, gameObject_->ScenePath());
        return;
    }
    // The -1.0 fills the repeat slot for a one-shot call; InvokeRepeating accepts only rates above
    // 0, so the two cannot be confused.
    EngineLoop::AddInvoke(*this, name, delay, -1.0, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delay, float repeatRate,
                                std::function<void()> fn) {
    // The negated comparison also rejects NaN, which compares false with everything.
    if (!(repeatRate > 0) || !std::isfinite(repeatRate) || !std::isfinite(delay)) {
        Log::Error("InvokeRepeating '{}' on {} needs a finite delay and a repeat rate above 0", name,
                   gameObject_->ScenePath());
        return;
    }
    EngineLoop::AddInvoke(*this, name, delay, repeatRate, std::move(fn));
}

// A null name stands for every pending call of this component; the overload below passes its name
// to pick out matching ones.
void Component::CancelInvoke() { EngineLoop::CancelInvokes(*this, nullptr); }
void Component::CancelInvoke(std::string_view name) { EngineLoop::CancelInvokes(*this, &name); }
bool Component::IsInvoking() const { return EngineLoop::HasInvoke(*this, nullptr); }
bool Component::IsInvoking(std::string_view name) const { return EngineLoop::HasInvoke(*this, &name); }

}  // namespace engine
