// The swarmer's theft: it faces the player and, after its attack time, takes the first item out
// of the bag (or nothing) and runs off with it, even if the player got away meanwhile.
#pragma once

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/events/StaticEvent.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;
class PickAndDropItem;

class SwarmerAttackState : public IState {
public:
    /// The cooldown is at least 0.1 s.
    SwarmerAttackState(engine::Animator* animator, engine::Transform* playerTarget,
                       float attackCooldown, Enemy* enemy)
        : animator(animator),
          playerTarget(playerTarget),
          attackCooldown(std::max(attackCooldown, 0.1f)),
          elapsedTime(this->attackCooldown),
          baseEnemy(enemy) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;

    void Enter() override;
    void Execute() override;
    void Exit() override {}

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Transform> playerTarget;
    float attackCooldown;
    float elapsedTime;
    Enemy* baseEnemy;
    /// The item taken (none when the bag had nothing to give).
    engine::Handle<PickAndDropItem> item;
};

}  // namespace game
