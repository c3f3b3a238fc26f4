// The butler's attack: it turns along its shot once, plays "Attack" (whose event fires the
// bullet) and goes searching after the attack time.
#pragma once

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class ButlerAttackState : public IState {
public:
    /// The cooldown is at least 0.1 s.
    ButlerAttackState(engine::Animator* animator, engine::Transform* targetObj,
                      float attackCooldown, Enemy* enemy)
        : TargetObj(targetObj),
          animator(animator),
          attackCooldown(std::max(attackCooldown, 0.1f)),
          elapsedTime(this->attackCooldown),
          baseEnemy(enemy) {}

    /// Raised with the butler's object on every entry; its own, not AttackState's.
    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;

    void Enter() override;
    void Execute() override;
    void Exit() override {}

    /// What the next shot aims at.
    engine::Handle<engine::Transform> TargetObj;
    engine::Handle<engine::Animator> animator;
    float attackCooldown;
    float elapsedTime;
    Enemy* baseEnemy;
};

}  // namespace game
