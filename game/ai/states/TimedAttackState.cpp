/*
 * Gives attack states a shared rhythm: BeginAttack on entry zeroes the timer, then CooldownReached
 * is polled once per frame, since each call adds that frame's time.
 */
#include "game/ai/states/TimedAttackState.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "game/ai/Enemy.h"

namespace game {

void TimedAttackState::FaceAlongGround(engine::Transform& self, const engine::Transform* target) {
    if (target == nullptr) return;
    const engine::Vector3 d = target->position() - self.position();
    // This compares squared ground distance; a direction near zero would give LookRotation no
    // usable heading.
    if (d.x * d.x + d.z * d.z > 0.001f) {
        self.SetRotation(engine::Quaternion::LookRotation(engine::Vector3(d.x, 0.0f, d.z)));
    }
}

void TimedAttackState::RestartAttack() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Attack", 0.1f);
    elapsedTime = 0.0f;
}

void TimedAttackState::BeginAttack() {
    RestartAttack();
    if (baseEnemy != nullptr) onAttack_->Invoke(&baseEnemy->gameObject());
}

bool TimedAttackState::CooldownReached() {
    elapsedTime += engine::Time::deltaTime();
    // The timer is not reset here, so the result stays true until RestartAttack runs.
    return elapsedTime >= attackCooldown;
}

}  // namespace game
