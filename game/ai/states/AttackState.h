// The close-range melee attack loop. It deals no damage itself: events in the "Attack"
// animation drive the melee weapon.
#pragma once

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class AttackState : public IState {
public:
    /// The cooldown is at least 0.1 s.
    AttackState(engine::Animator* animator, engine::Transform* playerTarget, float attackCooldown,
                float distancethreshold, Enemy* enemy)
        : animator(animator),
          playerTarget(playerTarget),
          attackCooldown(std::max(attackCooldown, 0.1f)),
          elapsedTime(this->attackCooldown),
          distancethreshold(distancethreshold),
          baseEnemy(enemy) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;

    void Enter() override;
    void Exit() override {}
    /// Faces the player, falls back to a chase when the player is out of range, and restarts
    /// the attack animation every `attackCooldown` seconds in range.
    void Execute() override;

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Transform> playerTarget;
    float attackCooldown;
    float elapsedTime = 0.0f;
    float distancethreshold;
    Enemy* baseEnemy;

    /// Turns `self` at once to look at `target` along the ground (nothing when the two stand
    /// within about 3 cm of each other or there is no target). The kinds' close-range states
    /// face the player the same way.
    static void FaceAlongGround(engine::Transform& self, const engine::Transform* target);

private:
    void FacePlayer();
};

}  // namespace game
