// The scout's melee attack once it has been hit: the attack loop of every enemy, with its own
// event (and class, so sight detection does not treat it as the common attack).
#pragma once

#include "game/ai/states/MeleeAttackLoop.h"

namespace game {

class ScoutAggresiveState : public MeleeAttackLoop {
public:
    /// The cooldown is at least 0.1 s.
    ScoutAggresiveState(engine::Animator* animator, engine::Transform* playerTarget,
                        float attackCooldown, float distancethreshold, Enemy* enemy)
        : MeleeAttackLoop(animator, playerTarget, attackCooldown, distancethreshold, enemy,
                          OnAttackState) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;
};

}  // namespace game
