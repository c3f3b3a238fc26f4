#include "game/ai/swarmer/SwarmerAttackState.h"

#include "engine/objects/Time.h"
#include "game/ai/Enemy.h"
#include "game/ai/states/AttackState.h"
#include "game/core/GameEvents.h"
#include "game/items/PickAndDropItem.h"

namespace game {

void SwarmerAttackState::Enter() {
    if (baseEnemy == nullptr) return;
    AttackState::FaceAlongGround(baseEnemy->transform(), playerTarget.Get());
    if (engine::Animator* a = animator.Get()) a->CrossFade("Attack", 0.1f);
    elapsedTime = 0.0f;
    OnAttackState.Invoke(&baseEnemy->gameObject());
}

void SwarmerAttackState::Execute() {
    if (baseEnemy == nullptr) return;
    AttackState::FaceAlongGround(baseEnemy->transform(), playerTarget.Get());
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime < attackCooldown) return;
    PickAndDropItem* taken = GameEvents::InvokeGetBagPackItem();
    item = taken;
    baseEnemy->UpdateItem(taken);
    baseEnemy->SetState(States::ItemPicked);
}

}  // namespace game
