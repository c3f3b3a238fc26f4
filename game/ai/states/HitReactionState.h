// What every hit reaction does: the hit animation, the class's own hit event and the hit particle
// while it lasts, then the state the kind goes on to. Each reaction class has its event to itself.
#pragma once

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/events/StaticEvent.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "game/ai/IState.h"
#include "game/core/GameEnums.h"

namespace game {

class Enemy;

class HitReactionState : public IState {
public:
    void Enter() override;
    void Exit() override;
    /// Requests the state that follows once `cooldown` of frame time has passed since entry.
    void Execute() override;

    /// Animator state of the current hit reaction.
    std::string hitClipName = "Hit";
    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float cooldown;
    float elapsedTime = 0.0f;

protected:
    /// The cooldown is at least 0.01 s; `onHit` is raised with the enemy's object on every entry.
    HitReactionState(engine::Animator* animator, float hitCooldown, Enemy* enemy, States next,
                     engine::StaticEvent<engine::GameObject*>& onHit)
        : animator(animator),
          baseEnemy(enemy),
          cooldown(std::max(hitCooldown, 0.01f)),
          next_(next),
          onHit_(&onHit) {}

    /// The animator state played on entry.
    virtual const std::string& ClipName() const { return hitClipName; }

private:
    States next_;
    engine::StaticEvent<engine::GameObject*>* onHit_;
};

}  // namespace game
