/*
 * Runs the escape and ends the theft on the way out. Enter picks the destination, sends the agent
 * and attaches the item; the base class polls for arrival and calls Arrived, which requests Idle.
 * Leaving the state for that or another request brings Exit, which settles the loot and the death
 * while the enemy is still active.
 */
#include "game/ai/swarmer/SwarmerPickUpState.h"

#include "engine/system/Log.h"
#include "game/ai/Enemy.h"
#include "game/ai/states/DieState.h"
#include "game/core/GameEvents.h"
#include "game/items/PickAndDropItem.h"

namespace game {

PickAndDropItem* SwarmerPickUpState::Item() const { return item_.Get(); }

void SwarmerPickUpState::SetItem(PickAndDropItem* item) { item_ = item; }

void SwarmerPickUpState::Enter() {
    if (engine::Animator* a = animator.Get()) a->CrossFade(Item() != nullptr ? "PickUp" : "Run", 0.2f);
    currentIndex = GetFarthestPointIndex();
    RunToCurrentPoint();
    if (PickAndDropItem* carried = Item()) carried->PickItem(itemPoint.Get());
    StartRoutine();
}

void SwarmerPickUpState::Arrived() {
    StopRoutineAndAgent();
    if (baseEnemy != nullptr) baseEnemy->SetState(States::Idle);
}

void SwarmerPickUpState::Exit() {
    StopRoutineAndAgent();
    if (baseEnemy == nullptr) return;
    // A swarmer torn down with its scene leaves no loot behind and announces no death.
    if (!baseEnemy->isActiveAndEnabled()) return;
    if (PickAndDropItem* carried = Item()) carried->EnemyDropItem();
    // Cleared once dropped, so the state does not hold the item into a later run.
    item_ = {};
    engine::GameObject& go = baseEnemy->gameObject();
    DieState::RaiseEnemyDied(&go, baseEnemy);
    baseEnemy->PlayHideParticle();
    // This comes last, because the effect has to be detached and playing before the swarmer goes
    // inactive.
    go.SetActive(false);
}

int SwarmerPickUpState::GetFarthestPointIndex() const {
    if (patrolPoints.empty()) {
        engine::Log::Warning("SwarmerPickUpState: No patrolPoints assigned.");
        return 0;
    }
    const engine::Transform* player = GameEvents::InvokeOnPlayerTransform();
    // Without a player, distances are measured from the world origin.
    const engine::Vector3 from = player != nullptr ? player->position() : engine::Vector3::zero;
    int best = 0;
    float bestSq = (patrolPoints[0] - from).sqrMagnitude();
    for (std::size_t i = 1; i < patrolPoints.size(); ++i) {
        const float sq = (patrolPoints[i] - from).sqrMagnitude();
        if (sq > bestSq) {
            bestSq = sq;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace game
