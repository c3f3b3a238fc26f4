// The melee enemy's weapon: the attack animation's clip events "DamageToPlayer" and "PlaySFX"
// land here, hurting the player through IHealth and playing the attack sound.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class Enemy;
class IHealth;

/// Put it on the enemy's object (the one with the Animator): at creation it registers itself
/// for the animator's clip events. Without a player or without an IHealth on the player the
/// enemy still attacks but does no damage.
class MeleeAttackWeapon : public engine::Component {
public:
    /// "It is the damage that give to player by enemy"
    float damageAmount = 0.0f;
    /// The component on the player's object that is its IHealth; found at creation.
    engine::Handle<engine::Component> playerHealth;
    /// The Enemy on this object or an ancestor.
    engine::Handle<Enemy> baseEnemy;

    /// The player's IHealth, or nullptr (valid within one call).
    IHealth* PlayerHealth() const;

    /// One hit of `damageAmount` on the player; called by the attack animation.
    void DamageToPlayer();
    /// The enemy's attack sound; called by the attack animation.
    void PlaySFX();

    std::string TypeName() const override { return "MeleeAttackWeapon"; }

protected:
    void Awake() override;
};

}  // namespace game
