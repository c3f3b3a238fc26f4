// The scout's reaction to its first two hits: always the "Hit" animation and effect, then
// straight back into the chase. Not a HitState: a hit already showing is not restarted.
#pragma once

#include <string>

#include "game/ai/states/HitReactionState.h"

namespace game {

class ScoutHitState : public HitReactionState {
public:
    /// The cooldown is at least 0.01 s.
    ScoutHitState(engine::Animator* animator, float hitCooldown, Enemy* enemy)
        : HitReactionState(animator, hitCooldown, enemy, States::Chase, OnAnyEnemyHit) {}

    /// Its own, not HitState's: the health bar does not hear the scout's first two hits.
    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyHit;

protected:
    /// `hitClipName` is kept but never played.
    const std::string& ClipName() const override { return kClip; }

private:
    static inline const std::string kClip = "Hit";
};

}  // namespace game
