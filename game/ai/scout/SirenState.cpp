/*
 * Sounds the alarm while the player stays close. Enter raises the siren alert once, with the
 * scout's transform and object, and Execute turns the scout towards the player each frame until he
 * is beyond distanceThreshold.
 */
#include "game/ai/scout/SirenState.h"

#include "engine/math/Vector3.h"
#include "game/ai/Enemy.h"
#include "game/ai/scout/ScoutEnemy.h"
#include "game/ai/states/AttackState.h"

namespace game {

void SirenState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Siren", 0.2f);
    if (baseEnemy != nullptr) {
        Enemy::RaiseSirenAlert(&baseEnemy->transform(), &baseEnemy->gameObject());
    }
}

void SirenState::Execute() {
    if (baseEnemy == nullptr) return;
    engine::Transform* player = playerTarget.Get();
    AttackState::FaceAlongGround(baseEnemy->transform(), player);
    // With no player there is no distance to test, so the siren goes on.
    if (player != nullptr &&
        engine::Vector3::Distance(baseEnemy->transform().position(), player->position()) >
            distanceThreshold) {
        baseEnemy->SetState(States::Chase);
    }
}

void SirenState::Exit() {
    if (scoutEnemy != nullptr) scoutEnemy->StopEyeAnim();
}

}  // namespace game
