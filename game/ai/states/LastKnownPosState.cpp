// Last known position: no cross-fade and no speed change, so the walk there looks like the end
// of the chase.
#include "game/ai/states/LastKnownPosState.h"

#include "game/ai/Enemy.h"
#include "game/ai/states/AgentMoves.h"

namespace game {

void LastKnownPosState::Enter() {
    if (baseEnemy == nullptr) return;
    OnAnyEnemyLastKnownPos.Invoke(&baseEnemy->gameObject());
    engine::NavMeshAgent* navAgent = agent.Get();
    if (!agent_moves::OnMesh(navAgent)) {
        baseEnemy->SetState(States::Idle);
        return;
    }
    agent_moves::SendTo(*navAgent, LastKnownPos);
    if (baseEnemy->gameObject().activeInHierarchy()) {
        moveRoutine = baseEnemy->StartCoroutine(MoveRoutine());
    }
}

void LastKnownPosState::Exit() {
    if (moveRoutine && baseEnemy != nullptr) baseEnemy->StopCoroutine(moveRoutine);
    moveRoutine = {};
    agent_moves::Stop(agent.Get());
}

engine::Routine LastKnownPosState::MoveRoutine() {
    while (true) {
        co_yield intervalWait;
        engine::NavMeshAgent* navAgent = agent.Get();
        engine::Transform* target = PlayerTarget.Get();
        if (agent_moves::OnMesh(navAgent) && target != nullptr &&
            baseEnemy->CanSeePlayer(target, baseEnemy->transform().position())) {
            moveRoutine = {};  // the request exits this state; it must not stop this routine
            baseEnemy->SetState(States::Chase);
            co_return;
        }
        if (navAgent != nullptr && agent_moves::Arrived(*navAgent, ArriveThreshold)) {
            moveRoutine = {};
            baseEnemy->SetState(States::Search);
            co_return;
        }
    }
}

}  // namespace game
