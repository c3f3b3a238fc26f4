#include "game/ai/butler/ButlerAttackState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"

namespace game {

void ButlerAttackState::Enter() {
    if (baseEnemy != nullptr) baseEnemy->SetFaceRotation();
    if (engine::Animator* a = animator.Get()) a->CrossFade("Attack", 0.1f);
    elapsedTime = 0.0f;
    if (baseEnemy != nullptr) OnAttackState.Invoke(&baseEnemy->gameObject());
}

void ButlerAttackState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= attackCooldown && baseEnemy != nullptr) baseEnemy->SetState(States::Search);
}

}  // namespace game
