// Hunt: the "Hunt" animation at the slow hunt speed towards where the player was on entry.
#include "game/ai/states/HuntState.h"

#include "engine/math/Random.h"
#include "game/ai/Enemy.h"
#include "game/ai/states/AgentMoves.h"

namespace game {

void HuntState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade("Hunt", 0.1f);
    engine::NavMeshAgent* navAgent = agent.Get();
    if (navAgent != nullptr) navAgent->speed = speed;
    if (engine::Transform* target = PlayerTarget.Get()) targetPosition = target->position();
    if (agent_moves::OnMesh(navAgent)) agent_moves::SendTo(*navAgent, targetPosition);
    if (baseEnemy != nullptr && baseEnemy->gameObject().activeInHierarchy()) {
        huntRoutine = baseEnemy->StartCoroutine(HuntRoutine());
    }
}

void HuntState::Exit() {
    if (huntRoutine && baseEnemy != nullptr) baseEnemy->StopCoroutine(huntRoutine);
    huntRoutine = {};
    agent_moves::Stop(agent.Get());
}

engine::Routine HuntState::HuntRoutine() {
    bool nextRandom = true;
    while (true) {
        co_yield intervalWait;
        engine::NavMeshAgent* navAgent = agent.Get();
        if (!agent_moves::OnMesh(navAgent) || !agent_moves::Arrived(*navAgent, arriveThreshold)) {
            continue;
        }
        const bool targetMet = IsLevelTargetMeet != nullptr && IsLevelTargetMeet->Value;
        // With no hunt points there is nowhere random to go: search as at a second arrival.
        if (!targetMet || !nextRandom || huntPoints.empty()) {
            huntRoutine = {};  // the request exits this state; it must not stop this routine
            baseEnemy->SetState(States::Search);
            co_return;
        }
        const int index = engine::Random::Range(0, static_cast<int>(huntPoints.size()));
        targetPosition = huntPoints[static_cast<std::size_t>(index)];
        agent_moves::SendTo(*navAgent, targetPosition);
        nextRandom = false;
    }
}

}  // namespace game
