// Chase: the chase animation at run speed. The destination is refreshed at each check, not
// every frame; without an agent on the mesh or a target the routine only waits.
#include "game/ai/states/ChaseState.h"

#include <utility>

#include "game/ai/Enemy.h"
#include "game/ai/states/AgentMoves.h"

namespace game {

ChaseState::ChaseState(engine::Animator* animator, engine::NavMeshAgent* agent,
                       engine::Transform* playerTarget, float runSpeed, float stoppingDistance,
                       float chaseRotationSpeed, Enemy* enemy, std::string chaseStateAnimClipName)
    : PlayerTarget(playerTarget),
      animator(animator),
      agent(agent),
      baseEnemy(enemy),
      runSpeed(runSpeed),
      stoppingDistance(stoppingDistance),
      chaseRotationSpeed(chaseRotationSpeed),
      chaseStateAnimClipName(std::move(chaseStateAnimClipName)) {
    if (agent != nullptr) agent->angularSpeed = chaseRotationSpeed;
}

void ChaseState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade(chaseStateAnimClipName, 0.2f);
    engine::NavMeshAgent* navAgent = agent.Get();
    if (navAgent != nullptr) navAgent->speed = runSpeed;
    if (engine::Transform* target = PlayerTarget.Get()) {
        lastKnownPlayerPos = target->position();
        if (agent_moves::OnMesh(navAgent)) agent_moves::SendTo(*navAgent, lastKnownPlayerPos);
    }
    if (baseEnemy == nullptr) return;
    OnAnyEnemyChaseState.Invoke(&baseEnemy->gameObject(), true);
    if (baseEnemy->gameObject().activeInHierarchy()) {
        chaseRoutine = baseEnemy->StartCoroutine(ChaseRoutine());
    }
}

void ChaseState::Exit() {
    if (chaseRoutine && baseEnemy != nullptr) baseEnemy->StopCoroutine(chaseRoutine);
    chaseRoutine = {};
    agent_moves::Stop(agent.Get());
    if (baseEnemy != nullptr) OnAnyEnemyChaseState.Invoke(&baseEnemy->gameObject(), false);
}

bool ChaseState::IsChasingPlayer(const engine::Transform* target) const {
    const engine::GameObject* player = baseEnemy->playerGO.Get();
    return player != nullptr && target == &player->transform();
}

engine::Routine ChaseState::ChaseRoutine() {
    while (true) {
        co_yield intervalWait;
        engine::NavMeshAgent* navAgent = agent.Get();
        engine::Transform* target = PlayerTarget.Get();
        if (!agent_moves::OnMesh(navAgent) || target == nullptr) continue;
        if (!baseEnemy->CanSeePlayer(target, baseEnemy->transform().position())) {
            baseEnemy->UpdateLastPosState(lastKnownPlayerPos, target);
            chaseRoutine = {};  // the request exits this state; it must not stop this routine
            baseEnemy->SetState(States::lastKnownPos);
            co_return;
        }
        lastKnownPlayerPos = target->position();
        navAgent->SetDestination(lastKnownPlayerPos);
        if (!navAgent->pathPending() && navAgent->remainingDistance() <= stoppingDistance) {
            chaseRoutine = {};
            // The attack measures its range to the player: reaching anything else (a noise,
            // another enemy, a siren) would flip between chase and attack for good.
            baseEnemy->SetState(IsChasingPlayer(target) ? States::Attack : States::Search);
            co_return;
        }
    }
}

}  // namespace game
