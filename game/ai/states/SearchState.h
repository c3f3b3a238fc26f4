// Looking around on the spot for a target that was lost.
// Placeholder body: it holds what the enemy hands it; its behaviour is still to be written.
#pragma once

#include <memory>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticEvent.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"
#include "game/persistence/variables/Bool.h"

namespace game {

class Enemy;

class SearchState : public IState {
public:
    SearchState(engine::Animator* animator, engine::NavMeshAgent* agent,
                engine::Transform* playerTarget,
                std::shared_ptr<BaseArchitecture::Variables::Bool> isLevelTargetMeet, Enemy* enemy,
                float searchDuration)
        : PlayerTarget(playerTarget),
          IsLevelTargetMeet(std::move(isLevelTargetMeet)),
          animator(animator),
          agent(agent),
          baseEnemy(enemy),
          searchDuration(searchDuration) {}

    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemySearchState;

    void Enter() override {}
    void Exit() override {}
    void Execute() override {}

    /// What the search looks for; the enemy points it at its chase target.
    engine::Handle<engine::Transform> PlayerTarget;
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsLevelTargetMeet;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    float searchDuration;
};

}  // namespace game
