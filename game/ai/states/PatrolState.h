// Walking between the enemy's patrol points.
// Placeholder body: it holds what the enemy hands it; its behaviour is still to be written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class PatrolState : public IState {
public:
    /// `points` is the enemy's own list, shared, not copied: it must outlive the state.
    PatrolState(engine::Animator* animator, engine::NavMeshAgent* agent,
                const std::vector<engine::Vector3>& points, float walkSpeed, Enemy* enemy,
                std::string patrolStateAnimClipName)
        : animator(animator),
          agent(agent),
          baseEnemy(enemy),
          patrolPoints(points),
          walkSpeed(walkSpeed),
          patrolStateAnimClipName(std::move(patrolStateAnimClipName)) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyPatrolState;

    void Enter() override {}
    void Exit() override {}
    void Execute() override {}

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    const std::vector<engine::Vector3>& patrolPoints;
    int currentIndex = 0;
    float walkSpeed;
    float stoppingThreshold = 0.1f;
    std::string patrolStateAnimClipName;
};

}  // namespace game
