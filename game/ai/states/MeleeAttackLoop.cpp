// Range is measured to the player even when the chase ran at something else, so an enemy
// standing at a far-off siren source alternates between chase and attack.
#include "game/ai/states/MeleeAttackLoop.h"

#include "engine/math/Vector3.h"
#include "game/ai/Enemy.h"

namespace game {

void MeleeAttackLoop::FacePlayer() {
    if (baseEnemy != nullptr) FaceAlongGround(baseEnemy->transform(), playerTarget.Get());
}

void MeleeAttackLoop::Enter() {
    FacePlayer();
    BeginAttack();
}

void MeleeAttackLoop::Execute() {
    FacePlayer();
    engine::Transform* player = playerTarget.Get();
    if (player != nullptr && baseEnemy != nullptr &&
        engine::Vector3::Distance(baseEnemy->transform().position(), player->position()) >
            distancethreshold) {
        baseEnemy->SetState(States::Chase);
        return;
    }
    if (CooldownReached()) RestartAttack();
}

}  // namespace game
