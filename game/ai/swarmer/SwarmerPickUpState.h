// The swarmer's escape: it runs (carrying the stolen item, if any) to the patrol point farthest
// from the player. However the state is left, the item drops there, cheaper, and the swarmer
// vanishes until it respawns.
#pragma once

#include "game/ai/swarmer/SwarmerRunState.h"

namespace game {

class PickAndDropItem;

class SwarmerPickUpState : public SwarmerRunState {
public:
    SwarmerPickUpState(engine::Animator* animator, engine::NavMeshAgent* agent,
                       const std::vector<engine::Vector3>& patrolPoints, float walkSpeed,
                       Enemy* enemy, engine::Transform* itemPoint)
        : SwarmerRunState(animator, agent, patrolPoints, walkSpeed, enemy), itemPoint(itemPoint) {}

    void Enter() override;
    void Execute() override {}
    void Exit() override;

    /// The index of the point farthest from the player (ties keep the lower index); 0 with a
    /// warning when there are no points.
    int GetFarthestPointIndex() const;

    /// The carried item, when it still exists.
    PickAndDropItem* Item() const;
    void SetItem(PickAndDropItem* item);

    engine::Handle<engine::Transform> itemPoint;

protected:
    void Arrived() override;

private:
    engine::Handle<PickAndDropItem> item_;
};

}  // namespace game
