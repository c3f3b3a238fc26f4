// Patrol: the walk animation, the walk speed and an arrival check every 0.15 s. With no points
// the agent is sent nowhere and never arrives, so the enemy walks on the spot until told
// otherwise.
#include "game/ai/states/PatrolState.h"

#include "engine/math/Random.h"
#include "game/ai/Enemy.h"
#include "game/ai/states/AgentMoves.h"

namespace game {

PatrolState::PatrolState(engine::Animator* animator, engine::NavMeshAgent* agent,
                         const std::vector<engine::Vector3>& points, float walkSpeed, Enemy* enemy,
                         std::string patrolStateAnimClipName)
    : animator(animator),
      agent(agent),
      baseEnemy(enemy),
      patrolPoints(points),
      walkSpeed(walkSpeed),
      patrolStateAnimClipName(std::move(patrolStateAnimClipName)) {
    currentIndex = RandomIndex();
}

int PatrolState::RandomIndex() const {
    const int count = static_cast<int>(patrolPoints.size());
    return count > 0 ? engine::Random::Range(0, count) : 0;
}

void PatrolState::Enter() {
    currentIndex = RandomIndex();
    if (engine::Animator* a = animator.Get()) a->CrossFade(patrolStateAnimClipName, 0.2f);
    engine::NavMeshAgent* navAgent = agent.Get();
    if (navAgent != nullptr) navAgent->speed = walkSpeed;
    if (!patrolPoints.empty() && agent_moves::OnMesh(navAgent)) {
        agent_moves::SendTo(*navAgent, patrolPoints[static_cast<std::size_t>(currentIndex)]);
    }
    if (baseEnemy == nullptr) return;
    OnAnyEnemyPatrolState.Invoke(&baseEnemy->gameObject());
    if (baseEnemy->gameObject().activeInHierarchy()) {
        patrolRoutine = baseEnemy->StartCoroutine(PatrolRoutine());
    }
}

void PatrolState::Exit() {
    if (patrolRoutine && baseEnemy != nullptr) baseEnemy->StopCoroutine(patrolRoutine);
    patrolRoutine = {};
    agent_moves::Stop(agent.Get());
}

engine::Routine PatrolState::PatrolRoutine() {
    while (true) {
        co_yield intervalWait;
        engine::NavMeshAgent* navAgent = agent.Get();
        if (patrolPoints.empty() || !agent_moves::OnMesh(navAgent)) continue;
        if (!navAgent->hasPath()) {
            // Entered while a shove had let go of the agent: it sets off now.
            agent_moves::SendTo(*navAgent, patrolPoints[static_cast<std::size_t>(currentIndex)]);
            continue;
        }
        if (!agent_moves::Arrived(*navAgent, stoppingThreshold)) continue;
        currentIndex = RandomIndex();
        navAgent->isStopped = true;
        // Cleared first: the request exits this state, which must not stop the routine that
        // is making the request.
        patrolRoutine = {};
        baseEnemy->SetState(States::Idle);
        co_return;
    }
}

}  // namespace game
