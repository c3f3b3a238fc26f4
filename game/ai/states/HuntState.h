// Walking to the player's position and, once the loot target is met, on to one random point.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"
#include "game/persistence/variables/Bool.h"

namespace game {

class Enemy;

class HuntState : public IState {
public:
    static constexpr float CheckInterval = 0.15f;

    /// `huntPoints` is the enemy's own list, shared, not copied.
    HuntState(engine::Animator* animator, engine::NavMeshAgent* agent,
              engine::Transform* playerTarget, float speed,
              const std::vector<engine::Vector3>& huntPoints,
              std::shared_ptr<BaseArchitecture::Variables::Bool> isLevelTargetMeet, Enemy* enemy)
        : PlayerTarget(playerTarget),
          animator(animator),
          agent(agent),
          baseEnemy(enemy),
          speed(speed),
          huntPoints(huntPoints),
          IsLevelTargetMeet(std::move(isLevelTargetMeet)) {}

    void Enter() override;
    void Exit() override;
    void Execute() override {}

    engine::Handle<engine::Transform> PlayerTarget;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    float speed;
    const std::vector<engine::Vector3>& huntPoints;
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsLevelTargetMeet;
    engine::Vector3 targetPosition;
    float arriveThreshold = 0.2f;
    engine::WaitForSeconds intervalWait{CheckInterval};
    engine::Coroutine huntRoutine;

private:
    /// Every check interval: on the first arrival with the loot target met, on to a random
    /// point; on any other arrival, search.
    engine::Routine HuntRoutine();
};

}  // namespace game
