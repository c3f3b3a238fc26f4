// Walking between the enemy's patrol points: each leg goes to a random point, then idles.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

class PatrolState : public IState {
public:
    static constexpr float CheckInterval = 0.15f;

    /// `points` is the enemy's own list, shared, not copied: it must outlive the state.
    PatrolState(engine::Animator* animator, engine::NavMeshAgent* agent,
                const std::vector<engine::Vector3>& points, float walkSpeed, Enemy* enemy,
                std::string patrolStateAnimClipName);

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyPatrolState;

    /// Picks a random point (the current one may come again) and walks there.
    void Enter() override;
    void Exit() override;
    void Execute() override {}

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    const std::vector<engine::Vector3>& patrolPoints;
    int currentIndex = 0;
    float walkSpeed;
    float stoppingThreshold = 0.1f;
    engine::WaitForSeconds intervalWait{CheckInterval};
    std::string patrolStateAnimClipName;
    engine::Coroutine patrolRoutine;

private:
    int RandomIndex() const;
    /// Every check interval: on arrival, stop and go idle.
    engine::Routine PatrolRoutine();
};

}  // namespace game
