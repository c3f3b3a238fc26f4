// The scout's melee attack once it has been hit: the attack loop of every enemy, with its own
// event (so sight detection does not treat it as the common attack).
#pragma once

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class ScoutAggresiveState : public IState {
public:
    /// The cooldown is at least 0.1 s.
    ScoutAggresiveState(engine::Animator* animator, engine::Transform* playerTarget,
                        float attackCooldown, float distancethreshold, Enemy* enemy)
        : animator(animator),
          playerTarget(playerTarget),
          attackCooldown(std::max(attackCooldown, 0.1f)),
          elapsedTime(this->attackCooldown),
          distancethreshold(distancethreshold),
          baseEnemy(enemy) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;

    void Enter() override;
    void Execute() override;
    void Exit() override {}

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Transform> playerTarget;
    float attackCooldown;
    float elapsedTime;
    float distancethreshold;
    Enemy* baseEnemy;
};

}  // namespace game
