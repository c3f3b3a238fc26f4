// The close-range melee attack loop.
// Placeholder body: it holds what the enemy hands it; its behaviour is still to be written.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class AttackState : public IState {
public:
    AttackState(engine::Animator* animator, engine::Transform* playerTarget, float attackCooldown,
                float distancethreshold, Enemy* enemy)
        : animator(animator),
          playerTarget(playerTarget),
          attackCooldown(attackCooldown),
          distancethreshold(distancethreshold),
          baseEnemy(enemy) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAttackState;

    void Enter() override {}
    void Exit() override {}
    void Execute() override {}

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Transform> playerTarget;
    float attackCooldown;
    float elapsedTime = 0.0f;
    float distancethreshold;
    Enemy* baseEnemy;
};

}  // namespace game
