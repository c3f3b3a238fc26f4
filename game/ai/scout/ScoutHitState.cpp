/*
 * Shows a hit for the length of the cooldown: Enter plays the clip, raises OnAnyEnemyHit and
 * starts the effect, Execute counts the time and requests the chase, and Exit stops the effect
 * however the state ends.
 */
#include "game/ai/scout/ScoutHitState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"

namespace game {

void ScoutHitState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Hit", 0.1f);
    if (baseEnemy != nullptr) OnAnyEnemyHit.Invoke(&baseEnemy->gameObject());
    elapsedTime = 0.0f;
    if (baseEnemy != nullptr) baseEnemy->PlayHitParticle();
}

void ScoutHitState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= cooldown && baseEnemy != nullptr) baseEnemy->SetState(States::Chase);
}

void ScoutHitState::Exit() {
    if (baseEnemy != nullptr) baseEnemy->StopHitParticle();
}

}  // namespace game
