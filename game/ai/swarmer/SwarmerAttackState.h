// The swarmer's theft: it faces the player and, after its attack time, takes the first item out
// of the bag (or nothing) and runs off with it, even if the player got away meanwhile.
#pragma once

#include "engine/objects/Object.h"
#include "game/ai/states/TimedAttackState.h"

namespace game {

class PickAndDropItem;

class SwarmerAttackState : public TimedAttackState {
public:
    /// The cooldown is at least 0.1 s.
    SwarmerAttackState(engine::Animator* animator, engine::Transform* playerTarget,
                       float attackCooldown, Enemy* enemy)
        : TimedAttackState(animator, attackCooldown, enemy, OnAttackState),
          playerTarget(playerTarget) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;

    void Enter() override;
    void Execute() override;

    engine::Handle<engine::Transform> playerTarget;
    /// The item taken (none when the bag had nothing to give).
    engine::Handle<PickAndDropItem> item;
};

}  // namespace game
