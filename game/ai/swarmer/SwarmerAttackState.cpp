/*
 * Steals when the attack timer runs out, turning towards the player on each frame until then.
 */
#include "game/ai/swarmer/SwarmerAttackState.h"

#include "game/ai/Enemy.h"
#include "game/core/GameEvents.h"
#include "game/items/PickAndDropItem.h"

namespace game {

void SwarmerAttackState::Enter() {
    if (baseEnemy == nullptr) return;
    FaceAlongGround(baseEnemy->transform(), playerTarget.Get());
    BeginAttack();
}

void SwarmerAttackState::Execute() {
    if (baseEnemy == nullptr) return;
    FaceAlongGround(baseEnemy->transform(), playerTarget.Get());
    if (!CooldownReached()) return;
    PickAndDropItem* taken = GameEvents::InvokeGetBagPackItem();
    item = taken;
    // The item, or null, has to be handed over before the request, because the pick-up state reads
    // it on entry.
    baseEnemy->UpdateItem(taken);
    baseEnemy->SetState(States::ItemPicked);
}

}  // namespace game
