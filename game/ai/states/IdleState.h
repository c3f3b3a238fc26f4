// Standing still before the next patrol leg.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class IdleState : public IState {
public:
    IdleState(engine::Animator* animator, Enemy* enemy, float idleDuration)
        : animator(animator), baseEnemy(enemy), idleDuration(idleDuration) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyIdle;

    /// Restarts the idle timer: leaving idle early and coming back waits the full time again.
    void Enter() override;
    void Exit() override {}
    /// Requests a patrol once `idleDuration` of frame time has passed.
    void Execute() override;

    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float idleDuration;
    float elapsedTime = 0.0f;
};

}  // namespace game
