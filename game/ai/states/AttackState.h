// The common close-range melee attack: the loop of MeleeAttackLoop with the event the common
// attack raises.
#pragma once

#include "game/ai/states/MeleeAttackLoop.h"

namespace game {

class AttackState : public MeleeAttackLoop {
public:
    /// The cooldown is at least 0.1 s.
    AttackState(engine::Animator* animator, engine::Transform* playerTarget, float attackCooldown,
                float distancethreshold, Enemy* enemy)
        : MeleeAttackLoop(animator, playerTarget, attackCooldown, distancethreshold, enemy,
                          OnAttackState) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;
};

}  // namespace game
