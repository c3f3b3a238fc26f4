// What the attack states share: the "Attack" animation with the class's own attack event on
// entry, and a timer of frame time against the attack cooldown. The melee loop, the butler's
// shot and the swarmer's theft each decide what the cooldown brings.
#pragma once

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/events/StaticEvent.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "game/ai/IState.h"

namespace engine {
class Transform;
}

namespace game {

class Enemy;

class TimedAttackState : public IState {
public:
    void Exit() override {}

    engine::Handle<engine::Animator> animator;
    float attackCooldown;
    float elapsedTime;
    Enemy* baseEnemy;

    /// Turns `self` at once to look at `target` along the ground (nothing when the two stand
    /// within about 3 cm of each other or there is no target). Close-range states face the
    /// player this way.
    static void FaceAlongGround(engine::Transform& self, const engine::Transform* target);

protected:
    /// The cooldown is at least 0.1 s; `onAttack` is raised with the enemy's object on entry.
    TimedAttackState(engine::Animator* animator, float attackCooldown, Enemy* enemy,
                     engine::StaticEvent<engine::GameObject*>& onAttack)
        : animator(animator),
          attackCooldown(std::max(attackCooldown, 0.1f)),
          elapsedTime(this->attackCooldown),
          baseEnemy(enemy),
          onAttack_(&onAttack) {}

    /// Plays "Attack" from its start, restarts the timer and raises the attack event.
    void BeginAttack();
    /// Plays "Attack" from its start and restarts the timer.
    void RestartAttack();
    /// Adds this frame's time; true once the cooldown is reached.
    bool CooldownReached();

private:
    engine::StaticEvent<engine::GameObject*>* onAttack_;
};

}  // namespace game
