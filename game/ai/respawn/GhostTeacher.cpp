// The laugh of the ghost teacher, driven by its animation.
#include "game/ai/respawn/GhostTeacher.h"

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "game/sound/SoundManager.h"

namespace game {

void GhostTeacher::TeacherLaugh() {
    SoundManager::InvokePlaySound("TeacherLaugh");
}

void GhostTeacher::Awake() {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        // Passing this as the owner ties the handler to this component, so that OnDestroy can
        // remove it by owner. The lambda captures this and must not outlive the component.
        animator->RegisterEvent(
            "TeacherLaugh", [this] { TeacherLaugh(); }, this);
    }
}

void GhostTeacher::OnDestroy() {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->UnregisterEvents(*this);
    }
}

}  // namespace game
