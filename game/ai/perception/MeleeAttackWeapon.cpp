// The player's health is looked up once, when the weapon is created: the player exists before
// any enemy does.
#include "game/ai/perception/MeleeAttackWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/core/IHealth.h"
#include "game/core/GameEvents.h"

namespace game {

void MeleeAttackWeapon::Awake() {
    // Resolved before the animator search, which falls back on the enemy's object when this one
    // has no Animator.
    baseEnemy = GetComponentInParent<Enemy>(true);

    engine::Animator* animator = GetComponent<engine::Animator>();
    if (animator == nullptr) {
        if (Enemy* enemy = baseEnemy.Get()) animator = enemy->GetComponent<engine::Animator>();
    }
    if (animator != nullptr) {
        // Owned by this component, so the handlers go with it.
        animator->RegisterEvent(
            "DamageToPlayer", [this] { DamageToPlayer(); }, this);
        animator->RegisterEvent(
            "PlaySFX", [this] { PlaySFX(); }, this);
    }

    // Cleared first, so each early return below leaves the handle empty and DamageToPlayer then
    // does nothing.
    playerHealth.Reset();
    engine::Transform* player = GameEvents::InvokeOnPlayerTransform();
    if (player == nullptr) return;
    IHealth* health = player->gameObject().GetComponent<IHealth>();
    if (health == nullptr) {
        engine::Log::Error("IHealth component not found on Player GameObject");
        return;
    }
    // The handle stores a Component while the lookup yields an IHealth, so the pointer is cast
    // across here and cast back in PlayerHealth.
    playerHealth = dynamic_cast<engine::Component*>(health);
}

// Resolves the handle on each call instead of keeping a raw pointer; an empty handle passes
// through the cast as nullptr.
IHealth* MeleeAttackWeapon::PlayerHealth() const {
    return dynamic_cast<IHealth*>(playerHealth.Get());
}

void MeleeAttackWeapon::DamageToPlayer() {
    if (IHealth* health = PlayerHealth()) health->TakeDamage(damageAmount);
}

void MeleeAttackWeapon::PlaySFX() {
    // The sound is read from the characteristics at the moment of the event, so nothing about it
    // is stored here.
    if (Enemy* enemy = baseEnemy.Get()) enemy->PlaySFX(enemy->Characteristics().attackSound);
}

}  // namespace game
