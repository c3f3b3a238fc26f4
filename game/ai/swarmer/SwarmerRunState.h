// What the swarmer's two runs share: an agent sent to one of the enemy's points, checked every
// 0.15 s for arrival (within 0.1).
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class SwarmerRunState : public IState {
public:
    static constexpr float CheckInterval = 0.15f;

    SwarmerRunState(engine::Animator* animator, engine::NavMeshAgent* agent,
                    const std::vector<engine::Vector3>& patrolPoints, float walkSpeed, Enemy* enemy)
        : animator(animator),
          agent(agent),
          baseEnemy(enemy),
          patrolPoints(patrolPoints),
          walkSpeed(walkSpeed) {}

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    std::vector<engine::Vector3> patrolPoints;
    int currentIndex = 0;
    float walkSpeed;
    float stoppingThreshold = 0.1f;
    engine::WaitForSeconds intervalWait{CheckInterval};
    engine::Coroutine patrolRoutine;

protected:
    /// Sets the speed and sends the agent to `patrolPoints[currentIndex]` when there is one
    /// and the agent is on the mesh.
    void RunToCurrentPoint();
    /// Starts the arrival check, which calls Arrived() once there.
    void StartRoutine();
    void StopRoutineAndAgent();
    virtual void Arrived() = 0;

private:
    engine::Routine ArrivalCheck();
};

}  // namespace game
