// Walking to where the chase target was last seen, keeping the chase's animation and speed.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/events/StaticEvent.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class LastKnownPosState : public IState {
public:
    static constexpr float ArriveThreshold = 0.5f;
    static constexpr float CheckInterval = 0.15f;

    LastKnownPosState(engine::Animator* animator, engine::NavMeshAgent* agent,
                      const engine::Vector3& lastKnownPos, engine::Transform* playerTarget,
                      Enemy* enemy)
        : PlayerTarget(playerTarget),
          LastKnownPos(lastKnownPos),
          agent(agent),
          baseEnemy(enemy),
          animator(animator) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyLastKnownPos;

    /// Goes idle at once when the agent is absent or off the mesh.
    void Enter() override;
    void Exit() override;
    void Execute() override {}

    engine::Handle<engine::Transform> PlayerTarget;
    engine::Vector3 LastKnownPos;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    engine::Handle<engine::Animator> animator;
    engine::Coroutine moveRoutine;
    engine::WaitForSeconds intervalWait{CheckInterval};

private:
    /// Every check interval: chase on sight, else search on arrival.
    engine::Routine MoveRoutine();
};

}  // namespace game
