// The stagger that follows a hit.
// Placeholder body: it holds what the enemy hands it; its behaviour is still to be written.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class StunState : public IState {
public:
    /// `onRelax` runs on the first entry only; may be empty.
    StunState(engine::Animator* animator, float relaxCooldown, std::function<void()> onRelax,
              Enemy* enemy)
        : animator(animator),
          baseEnemy(enemy),
          relaxCooldown(std::max(relaxCooldown, 0.01f)),
          onRelax(std::move(onRelax)) {}

    static inline engine::StaticEvent<engine::GameObject*> OnEnemyRelaxState;

    void Enter() override {}
    void Exit() override {}
    void Execute() override {}

    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float relaxCooldown;
    float elapsedTime = 0.0f;
    std::function<void()> onRelax;
};

}  // namespace game
