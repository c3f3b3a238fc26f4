// Attack: range is measured to the player even when the chase ran at something else, so an
// enemy standing at a far-off siren source alternates between chase and attack.
#include "game/ai/states/AttackState.h"

#include "engine/math/Quaternion.h"
#include "engine/objects/Time.h"
#include "engine/math/Vector3.h"
#include "game/ai/Enemy.h"

namespace game {

void AttackState::FaceAlongGround(engine::Transform& self, const engine::Transform* target) {
    if (target == nullptr) return;
    const engine::Vector3 d = target->position() - self.position();
    if (d.x * d.x + d.z * d.z > 0.001f) {
        self.SetRotation(engine::Quaternion::LookRotation(engine::Vector3(d.x, 0.0f, d.z)));
    }
}

void AttackState::FacePlayer() {
    if (baseEnemy != nullptr) FaceAlongGround(baseEnemy->transform(), playerTarget.Get());
}

void AttackState::Enter() {
    FacePlayer();
    if (engine::Animator* a = animator.Get()) a->CrossFade("Attack", 0.1f);
    elapsedTime = 0.0f;
    if (baseEnemy != nullptr) OnAttackState.Invoke(&baseEnemy->gameObject());
}

void AttackState::Execute() {
    FacePlayer();
    engine::Transform* player = playerTarget.Get();
    if (player != nullptr && baseEnemy != nullptr &&
        engine::Vector3::Distance(baseEnemy->transform().position(), player->position()) >
            distancethreshold) {
        baseEnemy->SetState(States::Chase);
        return;
    }
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= attackCooldown) {
        if (engine::Animator* a = animator.Get()) a->CrossFade("Attack", 0.1f);
        elapsedTime = 0.0f;
    }
}

}  // namespace game
