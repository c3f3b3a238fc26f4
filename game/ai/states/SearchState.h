// Looking around on the spot for a target that was lost.
#pragma once

#include <memory>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/events/StaticEvent.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/IState.h"
#include "game/persistence/variables/Bool.h"

namespace game {

class Enemy;

class SearchState : public IState {
public:
    static constexpr float CheckInterval = 0.15f;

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

    /// Stops the agent, plays the search animation and sound and starts the sight checks.
    void Enter() override;
    void Exit() override;
    void Execute() override {}

    /// What the search looks for; the enemy points it at its chase target.
    engine::Handle<engine::Transform> PlayerTarget;
    /// Kept for the kinds; the search itself does not read it.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsLevelTargetMeet;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::NavMeshAgent> agent;
    Enemy* baseEnemy;
    float searchDuration;
    engine::Coroutine searchRoutine;
    engine::WaitForSeconds intervalWait{CheckInterval};

private:
    /// Every check interval: chase on sight, else give up once the checks add up to
    /// `searchDuration`. Sight wins over the timeout at the same check.
    engine::Routine SearchRoutine();
};

}  // namespace game
