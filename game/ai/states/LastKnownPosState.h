// Walking to where the chase target was last seen.
// Placeholder body: it holds what the enemy hands it; its behaviour is still to be written.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticEvent.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"

namespace game {

class Enemy;

class LastKnownPosState : public IState {
public:
    static constexpr float ArriveThreshold = 0.5f;

    LastKnownPosState(engine::Animator* animator, engine::NavMeshAgent* agent,
                      const engine::Vector3& lastKnownPos, engine::Transform* playerTarget,
                      Enemy* enemy)
        : PlayerTarget(playerTarget),
          LastKnownPos(lastKnownPos),
          agent(agent),
          baseEnemy(enemy),
          animator(animator) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyLastKnownPos;

    void Enter() override {}
    void Exit() override {}
    void Execute() override {}

    engine::Handle<engine::Transform> PlayerTarget;
    engine::Vector3 LastKnownPos;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    engine::Handle<engine::Animator> animator;
};

}  // namespace game
