// The reaction to a hit. The state machine re-enters it even when it is already current, so
// every hit restarts the animation, the particle and the timer.
#pragma once

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class HitState : public IState {
public:
    /// The cooldown is at least 0.01 s.
    HitState(engine::Animator* animator, float hitCooldown, Enemy* enemy)
        : animator(animator), baseEnemy(enemy), cooldown(std::max(hitCooldown, 0.01f)) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyHit;

    void Enter() override;
    void Exit() override;
    /// Requests the stun once `cooldown` of frame time has passed since the last hit.
    void Execute() override;

    /// Animator state of the current hit reaction; the enemy sets it before each hit.
    std::string hitClipName = "Hit";
    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float cooldown;
    float elapsedTime = 0.0f;
};

}  // namespace game
