// The short alert pause before a chase.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/objects/Object.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class AlertState : public IState {
public:
    AlertState(engine::Animator* animator, Enemy* enemy, float alertDuration,
               engine::Transform* targetToChase)
        : TargetToChase(targetToChase),
          animator(animator),
          baseEnemy(enemy),
          alertDuration(alertDuration) {}

    void Enter() override;
    /// The alert neither moves nor stops the agent.
    void Exit() override {}
    /// Starts the chase at `TargetToChase` once `alertDuration` of frame time has passed.
    void Execute() override;

    /// What the chase after the alert runs at.
    engine::Handle<engine::Transform> TargetToChase;
    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float elapsedTime = 0.0f;
    float alertDuration;
};

}  // namespace game
