// Hit: the hit animation named by the enemy, the hit particle while it lasts, then the stun.
#include "game/ai/states/HitState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"

namespace game {

void HitState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade(hitClipName, 0.1f);
    if (baseEnemy != nullptr) OnAnyEnemyHit.Invoke(&baseEnemy->gameObject());
    elapsedTime = 0.0f;
    if (baseEnemy != nullptr) baseEnemy->PlayHitParticle();
}

void HitState::Exit() {
    if (baseEnemy != nullptr) baseEnemy->StopHitParticle();
}

void HitState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= cooldown && baseEnemy != nullptr) baseEnemy->SetState(States::Stun);
}

}  // namespace game
