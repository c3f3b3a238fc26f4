/*
 * Plays a timed hit reaction: entry starts the effects and zeroes the timer, frame updates run it
 * up to `cooldown`, and exit stops the particle.
 */
#include "game/ai/states/HitReactionState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"

namespace game {

void HitReactionState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade(ClipName(), 0.1f);
    if (baseEnemy != nullptr) onHit_->Invoke(&baseEnemy->gameObject());
    elapsedTime = 0.0f;
    if (baseEnemy != nullptr) baseEnemy->PlayHitParticle();
}

void HitReactionState::Exit() {
    if (baseEnemy != nullptr) baseEnemy->StopHitParticle();
}

void HitReactionState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    // The timer keeps its value, so the request repeats every frame while this state stays
    // current.
    if (elapsedTime >= cooldown && baseEnemy != nullptr) baseEnemy->SetState(next_);
}

}  // namespace game
