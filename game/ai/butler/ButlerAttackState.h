// The butler's attack: it turns along its shot once, plays "Attack" (whose event fires the
// bullet) and goes searching after the attack time.
#pragma once

#include "engine/objects/Object.h"
#include "game/ai/states/TimedAttackState.h"

namespace game {

class ButlerAttackState : public TimedAttackState {
public:
    /// The cooldown is at least 0.1 s.
    ButlerAttackState(engine::Animator* animator, engine::Transform* targetObj,
                      float attackCooldown, Enemy* enemy)
        : TimedAttackState(animator, attackCooldown, enemy, OnAttackState), TargetObj(targetObj) {}

    /// Raised with the butler's object on every entry; its own, not AttackState's.
    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;

    void Enter() override;
    void Execute() override;

    /// What the next shot aims at.
    engine::Handle<engine::Transform> TargetObj;
};

}  // namespace game
