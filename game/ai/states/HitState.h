// The reaction to a hit. The state machine re-enters it even when it is already current, so
// every hit restarts the animation (named by the enemy before each hit), the particle and the
// timer; the stun follows `cooldown` after the last hit.
#pragma once

#include "game/ai/states/HitReactionState.h"

namespace game {

class HitState : public HitReactionState {
public:
    /// The cooldown is at least 0.01 s.
    HitState(engine::Animator* animator, float hitCooldown, Enemy* enemy)
        : HitReactionState(animator, hitCooldown, enemy, States::Stun, OnAnyEnemyHit) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyHit;
};

}  // namespace game
