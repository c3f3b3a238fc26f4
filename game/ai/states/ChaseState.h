// Running after a target: the player, a noise or the enemy that sounded the siren.
#pragma once

#include <string>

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

class ChaseState : public IState {
public:
    static constexpr float CheckInterval = 0.15f;

    /// Sets the agent's angular speed to `chaseRotationSpeed` once, for every state after.
    ChaseState(engine::Animator* animator, engine::NavMeshAgent* agent,
               engine::Transform* playerTarget, float runSpeed, float stoppingDistance,
               float chaseRotationSpeed, Enemy* enemy, std::string chaseStateAnimClipName);

    /// (enemy object, started): raised when a chase starts and when it ends.
    static inline engine::StaticEvent<engine::GameObject*, bool> OnAnyEnemyChaseState;

    void Enter() override;
    void Exit() override;
    void Execute() override {}

    /// The thing being chased.
    engine::Handle<engine::Transform> PlayerTarget;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    float runSpeed;
    /// Within this remaining path distance the chase turns into an attack.
    float stoppingDistance;
    float chaseRotationSpeed;
    std::string chaseStateAnimClipName;
    /// Where the target was at the last successful sight check.
    engine::Vector3 lastKnownPlayerPos;
    engine::WaitForSeconds intervalWait{CheckInterval};
    engine::Coroutine chaseRoutine;

private:
    /// Every check interval: lost sight → last known position; else refresh the destination,
    /// and once within `stoppingDistance` attack the player, or search where any other target
    /// was reached.
    engine::Routine ChaseRoutine();
    bool IsChasingPlayer(const engine::Transform* target) const;
};

}  // namespace game
