// Dying: the death animation, then the enemy disappears. The death is announced on entry
// through OnEnemyDied: that is where respawning takes the enemy over.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class DieState : public IState {
public:
    DieState(engine::Animator* animator, float dieCooldown, engine::NavMeshAgent* agent,
             Enemy* enemy)
        : animator(animator),
          destroyDelay(dieCooldown > 0.0f ? dieCooldown : 0.0f),
          agent(agent),
          baseEnemy(enemy) {}

    /// (enemy object, enemy): an enemy died or vanished; the respawner and health bars listen.
    static inline engine::StaticEvent<engine::GameObject*, Enemy*> OnEnemyDied;
    static void RaiseEnemyDied(engine::GameObject* go, Enemy* enemy) {
        OnEnemyDied.Invoke(go, enemy);
    }

    /// Announces the death, then stops and switches off the agent.
    void Enter() override;
    /// The soul effect, then the enemy object is deactivated.
    void Exit() override;
    /// After `destroyDelay` leaves the last state for good (no state, not through SetState).
    void Execute() override;

    engine::Handle<engine::Animator> animator;
    float destroyDelay;
    engine::Handle<engine::NavMeshAgent> agent;
    float elapsedTime = 0.0f;
    Enemy* baseEnemy;
};

}  // namespace game
