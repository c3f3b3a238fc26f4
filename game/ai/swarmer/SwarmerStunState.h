// After a hit the swarmer runs off at speed to a random one of its points, then idles.
#pragma once

#include <string>

#include "engine/events/StaticEvent.h"
#include "engine/objects/GameObject.h"
#include "game/ai/swarmer/SwarmerRunState.h"

namespace game {

class SwarmerStunState : public SwarmerRunState {
public:
    /// `walkSpeed` is already the quick one (1.6 × the tuning walk speed).
    SwarmerStunState(engine::Animator* animator, engine::NavMeshAgent* agent,
                     const std::vector<engine::Vector3>& patrolPoints, float walkSpeed,
                     Enemy* enemy, std::string patrolStateAnimClipName);

    /// Its own, distinct from PatrolState's; no listener.
    static inline engine::StaticEvent<engine::GameObject*> OnAnyEnemyPatrolState;

    void Enter() override;
    void Execute() override {}
    void Exit() override;

    /// Stored, not used.
    std::string patrolStateAnimClipName;

protected:
    void Arrived() override;

private:
    int RandomIndex() const;
};

}  // namespace game
