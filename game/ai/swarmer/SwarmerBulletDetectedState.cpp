/*
 * Holds the swarmer in its reaction clip by summing frame time from zero on each entry, and
 * requests a patrol once the sum reaches the cooldown.
 */
#include "game/ai/swarmer/SwarmerBulletDetectedState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"

namespace game {

void SwarmerBulletDetectedState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("BulletDetected", 0.01f);
    elapsedTime = 0.0f;
}

void SwarmerBulletDetectedState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= cooldown && baseEnemy != nullptr) baseEnemy->SetState(States::Patrol);
}

}  // namespace game
