// Running after a target: the player, a noise or the enemy that sounded the siren.
// Placeholder body: it holds what the enemy hands it; its behaviour is still to be written.
#pragma once

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class ChaseState : public IState {
public:
    static constexpr float CheckInterval = 0.15f;

    ChaseState(engine::Animator* animator, engine::NavMeshAgent* agent,
               engine::Transform* playerTarget, float runSpeed, float stoppingDistance,
               float chaseRotationSpeed, Enemy* enemy, std::string chaseStateAnimClipName)
        : PlayerTarget(playerTarget),
          animator(animator),
          agent(agent),
          baseEnemy(enemy),
          runSpeed(runSpeed),
          stoppingDistance(stoppingDistance),
          chaseRotationSpeed(chaseRotationSpeed),
          chaseStateAnimClipName(std::move(chaseStateAnimClipName)) {}

    /// (enemy object, started): raised when a chase starts and when it ends.
    static inline engine::StaticEvent<engine::GameObject*, bool> OnAnyEnemyChaseState;

    void Enter() override {}
    void Exit() override {}
    void Execute() override {}

    /// The thing being chased.
    engine::Handle<engine::Transform> PlayerTarget;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    float runSpeed;
    float stoppingDistance;
    float chaseRotationSpeed;
    std::string chaseStateAnimClipName;
    engine::Vector3 lastKnownPlayerPos;
};

}  // namespace game
