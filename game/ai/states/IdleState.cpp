// Idle: the "Idle" animation and a frame-time countdown into patrol.
#include "game/ai/states/IdleState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"

namespace game {

void IdleState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Idle", 0.1f);
    elapsedTime = 0.0f;
    if (baseEnemy != nullptr) OnAnyEnemyIdle.Invoke(&baseEnemy->gameObject());
}

void IdleState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= idleDuration && baseEnemy != nullptr) baseEnemy->SetState(States::Patrol);
}

}  // namespace game
