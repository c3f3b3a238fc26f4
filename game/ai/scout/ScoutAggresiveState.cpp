/*
 * Runs the scout's melee loop. Enter starts the first strike at once and raises OnAttackState once
 * per entry; Execute keeps the scout facing the player and repeats the clip on the cooldown, until
 * the distance passes distancethreshold and the chase takes over.
 */
#include "game/ai/scout/ScoutAggresiveState.h"

#include "engine/objects/Time.h"
#include "engine/math/Vector3.h"
#include "game/ai/Enemy.h"
#include "game/ai/states/AttackState.h"

namespace game {

void ScoutAggresiveState::Enter() {
    if (baseEnemy == nullptr) return;
    AttackState::FaceAlongGround(baseEnemy->transform(), playerTarget.Get());
    if (engine::Animator* a = animator.Get()) a->CrossFade("Attack", 0.1f);
    elapsedTime = 0.0f;
    OnAttackState.Invoke(&baseEnemy->gameObject());
}

void ScoutAggresiveState::Execute() {
    if (baseEnemy == nullptr) return;
    engine::Transform* player = playerTarget.Get();
    AttackState::FaceAlongGround(baseEnemy->transform(), player);
    if (player != nullptr &&
        engine::Vector3::Distance(baseEnemy->transform().position(), player->position()) >
            distancethreshold) {
        baseEnemy->SetState(States::Chase);
        // Leaves before the timer runs, so no new strike starts after the state has changed.
        return;
    }
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= attackCooldown) {
        if (engine::Animator* a = animator.Get()) a->CrossFade("Attack", 0.1f);
        elapsedTime = 0.0f;
    }
}

}  // namespace game
