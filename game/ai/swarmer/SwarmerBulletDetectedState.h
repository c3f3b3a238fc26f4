// The swarmer freezes for a moment when a butler's bullet flies past, then patrols again.
#pragma once

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/objects/Object.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class SwarmerBulletDetectedState : public IState {
public:
    /// The delay is at least 0.01 s.
    SwarmerBulletDetectedState(engine::Animator* animator, float bulletDetectedDelay, Enemy* enemy)
        : animator(animator), baseEnemy(enemy), cooldown(std::max(bulletDetectedDelay, 0.01f)) {}

    void Enter() override;
    void Execute() override;
    void Exit() override {}

    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float cooldown;
    float elapsedTime = 0.0f;
};

}  // namespace game
