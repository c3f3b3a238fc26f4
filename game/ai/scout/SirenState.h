// The scout's alarm: it spins its siren, faces the player and calls every other enemy to
// itself, once per entry, until the player gets away.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/objects/Object.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;
class ScoutEnemy;

class SirenState : public IState {
public:
    SirenState(engine::Animator* animator, Enemy* enemy, engine::Transform* playerTarget,
               float distanceThreshold, ScoutEnemy* scout)
        : animator(animator),
          baseEnemy(enemy),
          playerTarget(playerTarget),
          distanceThreshold(distanceThreshold),
          scoutEnemy(scout) {}

    void Enter() override;
    /// Faces the player; a chase once the player is farther than the threshold.
    void Execute() override;
    void Exit() override;

    engine::Handle<engine::Animator> animator;
    Enemy* baseEnemy;
    engine::Handle<engine::Transform> playerTarget;
    float distanceThreshold;
    ScoutEnemy* scoutEnemy;
};

}  // namespace game
