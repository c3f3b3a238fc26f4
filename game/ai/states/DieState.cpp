// Die: the respawn timer starts at the announcement on entry; the object goes off after the
// death animation, and its disable handler restores the living configuration.
#include "game/ai/states/DieState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"
#include "game/ai/states/AgentMoves.h"

namespace game {

void DieState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Die", 0.1f);
    if (baseEnemy != nullptr) RaiseEnemyDied(&baseEnemy->gameObject(), baseEnemy);
    engine::NavMeshAgent* navAgent = agent.Get();
    if (agent_moves::OnMesh(navAgent)) {
        navAgent->isStopped = true;
        navAgent->SetEnabled(false);
    }
    elapsedTime = 0.0f;
}

void DieState::Execute() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime >= destroyDelay && baseEnemy != nullptr &&
        baseEnemy->gameObject().activeInHierarchy()) {
        baseEnemy->ChangeState(nullptr);
    }
}

void DieState::Exit() {
    if (baseEnemy == nullptr) return;
    // Only a death still under way ends in the soul effect. An enemy switched off mid-death
    // had its health restored by its disable handler and, enabled again, is alive; one being
    // destroyed exits after it has been switched off. Neither may vanish.
    if (!baseEnemy->isActiveAndEnabled() || baseEnemy->Health() > 0.0f) return;
    baseEnemy->PlaySoulParticles();
    baseEnemy->gameObject().SetActive(false);
}

}  // namespace game
