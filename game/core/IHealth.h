// Anything that can be damaged: enemies and the player's health. Bullets, the stretch hand
// (with an amount of 0) and melee weapons reach their target through it.
#pragma once

namespace game {

class IHealth {
public:
    virtual ~IHealth() = default;

    /// The `Health` property.
    virtual float Health() const = 0;
    virtual void SetHealth(float value) = 0;
    virtual void TakeDamage(float amount) = 0;
};

}  // namespace game
