// The scout's reaction to its first two hits: the "Hit" animation and effect, then straight
// back into the chase.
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

class ScoutHitState : public IState {
public:
    /// The cooldown is at least 0.01 s.
    ScoutHitState(engine::Animator* animator, float hitCooldown, Enemy* enemy)
        : animator(animator), baseEnemy(enemy), cooldown(std::max(hitCooldown, 0.01f)) {}

    /// Its own, not HitState's: the health bar does not hear the scout's first two hits.
    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyHit;

    void Enter() override;
    void Execute() override;
    void Exit() override;

    /// Kept for the hit reaction's name; the state always plays "Hit".
    std::string hitClipName = "Hit";
    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    float cooldown;
    float elapsedTime = 0.0f;
};

}  // namespace game
