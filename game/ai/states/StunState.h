// The stagger that follows a hit; a scout vanishes as it leaves it.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class StunState : public IState {
public:
    /// `onRelax` runs on the first entry only; may be empty. The cooldown is at least 0.01 s.
    StunState(engine::Animator* animator, float relaxCooldown, std::function<void()> onRelax,
              Enemy* enemy)
        : animator(animator),
          baseEnemy(enemy),
          relaxCooldown(std::max(relaxCooldown, 0.01f)),
          onRelax(std::move(onRelax)) {}

    static inline engine::StaticEvent<engine::GameObject*> OnEnemyRelaxState;

    void Enter() override;
    /// A scout disappears here, whatever state comes next.
    void Exit() override;
    /// Requests a patrol once `relaxCooldown` of frame time has passed.
    void Execute() override;

    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float relaxCooldown;
    float elapsedTime = 0.0f;
    std::function<void()> onRelax;

private:
    bool entered = false;
};

}  // namespace game
