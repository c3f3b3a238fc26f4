/*
 * Drives a run to one patrol point: the agent is sent off, a coroutine on the enemy polls for
 * arrival, and the subclass's Arrived decides what follows. Subclasses set currentIndex before the
 * run and call StopRoutineAndAgent when they leave.
 */
#include "game/ai/swarmer/SwarmerRunState.h"

#include "game/ai/Enemy.h"
#include "game/ai/states/AgentMoves.h"

namespace game {

void SwarmerRunState::RunToCurrentPoint() {
    engine::NavMeshAgent* navAgent = agent.Get();
    if (navAgent != nullptr) navAgent->speed = walkSpeed;
    if (patrolPoints.empty() || !agent_moves::OnMesh(navAgent)) return;
    // The modulo keeps the index in range: with 4 points, an index of 5 means point 1.
    const auto index = static_cast<std::size_t>(currentIndex) % patrolPoints.size();
    agent_moves::SendTo(*navAgent, patrolPoints[index]);
}

void SwarmerRunState::StartRoutine() {
    if (baseEnemy == nullptr || !baseEnemy->gameObject().activeInHierarchy()) return;
    patrolRoutine = baseEnemy->StartCoroutine(ArrivalCheck());
}

void SwarmerRunState::StopRoutineAndAgent() {
    if (patrolRoutine && baseEnemy != nullptr) baseEnemy->StopCoroutine(patrolRoutine);
    patrolRoutine = {};
    agent_moves::Stop(agent.Get());
}

engine::Routine SwarmerRunState::ArrivalCheck() {
    while (true) {
        co_yield intervalWait;
        engine::NavMeshAgent* navAgent = agent.Get();
        // Off the mesh the loop keeps waiting instead of ending, so the run can go on once the
        // agent is back.
        if (patrolPoints.empty() || !agent_moves::OnMesh(navAgent)) continue;
        if (!navAgent->hasPath()) {
            RunToCurrentPoint();  // begun while a shove had let go of the agent
            continue;
        }
        if (!agent_moves::Arrived(*navAgent, stoppingThreshold)) continue;
        patrolRoutine = {};  // the request leaves this state; it must not stop this routine
        Arrived();
        co_return;
    }
}

}  // namespace game
