// The close-range melee attack loop: face the player, fall back to a chase once he is out of
// range, and restart the "Attack" animation every cooldown in range. It deals no damage itself:
// events in the animation drive the melee weapon. The common attack and the scout's aggressive
// attack are this loop, each with its own event.
#pragma once

#include "engine/objects/Object.h"
#include "game/ai/states/TimedAttackState.h"

namespace game {

class MeleeAttackLoop : public TimedAttackState {
public:
    void Enter() override;
    /// Faces the player, falls back to a chase when the player is out of range, and restarts
    /// the attack animation every `attackCooldown` seconds in range.
    void Execute() override;

    /// The player's transform, fixed at construction.
    engine::Handle<engine::Transform> playerTarget;
    /// Range of the attack (`chaseStoppingDistance`), measured to the player.
    float distancethreshold;

protected:
    MeleeAttackLoop(engine::Animator* animator, engine::Transform* playerTarget,
                    float attackCooldown, float distancethreshold, Enemy* enemy,
                    engine::StaticEvent<engine::GameObject*>& onAttack)
        : TimedAttackState(animator, attackCooldown, enemy, onAttack),
          playerTarget(playerTarget),
          distancethreshold(distancethreshold) {}

private:
    void FacePlayer();
};

}  // namespace game
