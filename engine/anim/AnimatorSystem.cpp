// Animators enabled during the pass start advancing next frame; disabled ones leave a hole
// that is closed after the pass, so handlers may enable and disable animators freely.
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/objects/Time.h"

namespace engine {

// Keeps a list of raw animator pointers, without owning them, and advances each by the scaled or
// unscaled delta once per PostUpdate. Add and Remove may be called from inside the pass, through
// handlers that Advance runs, so updating_ makes Remove leave a null in place and dirty_ asks for
// the clean-up afterwards.
AnimatorSystem& AnimatorSystem::Instance() {
    static AnimatorSystem& system = EngineLoop::AddProcessSystem(new AnimatorSystem());
    return system;
}

AnimatorSystem::AnimatorSystem() {
    animators_.reserve(256);
}

void AnimatorSystem::PostUpdate() {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void AnimatorSystem::Reset() {
    animators_.clear();
    dirty_ = false;
}

void AnimatorSystem::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    // The count is taken once and elements are reached by index, because an Add during the pass
    // can reallocate the vector.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a == nullptr) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime
                                                                     : deltaTime);
    }
    updating_ = false;
    if (dirty_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr),
                         animators_.end());
        dirty_ = false;
    }
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
        animators_.push_back(animator);
    }
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    if (updating_) {
        *it = nullptr;
        dirty_ = true;
    } else {
        animators_.erase(it);
    }
}

std::size_t AnimatorSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                  [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
