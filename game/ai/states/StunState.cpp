// Stun: the "Stunt" animation, then back to patrol; after a hit an enemy does not resume its
// chase until perception finds the player anew.
#include "game/ai/states/StunState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"
#include "game/ai/states/DieState.h"

namespace game {

void StunState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Stunt", 0.1f);
    if (!entered) {
        entered = true;
        if (onRelax) onRelax();
    }
    if (baseEnemy != nullptr) OnEnemyRelaxState.Invoke(&baseEnemy->gameObject());
    elapsedTime = 0.0f;
}

void StunState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= relaxCooldown) {
        elapsedTime = 0.0f;
        if (baseEnemy != nullptr) baseEnemy->SetState(States::Patrol);
    }
}

void StunState::Exit() {
    if (baseEnemy == nullptr || baseEnemy->enemyType != EnemyType::ScoutEnemy) return;
    // An enemy being destroyed (or torn down with its scene) exits its state after it has been
    // switched off: it must not announce a death the respawner would act on.
    if (!baseEnemy->isActiveAndEnabled()) return;
    engine::GameObject& go = baseEnemy->gameObject();
    DieState::RaiseEnemyDied(&go, baseEnemy);
    baseEnemy->PlaySoulParticles();
    go.SetActive(false);
}

}  // namespace game
