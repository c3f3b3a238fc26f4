// The player's health: the IHealth that enemy melee weapons and butler bullets hit, the class-wide
// hit event the HUD listens to, and the failed level when health runs out.
#pragma once

#include <memory>

#include "engine/objects/Component.h"
#include "engine/events/StaticEvent.h"
#include "game/core/IHealth.h"

namespace BaseArchitecture::Variables {
class Int;
}

namespace game {

/// Put it on the player's own object: the attackers look the IHealth up there when they are
/// created. Health gains the power-up bonus when gameplay starts; the first hit that leaves no
/// health requests LevelFail a quarter of a second later, and the player takes no damage after it.
class PlayerHealth : public engine::Component, public IHealth {
public:
    /// Game-time delay between the fatal hit and the LevelFail request.
    static constexpr float LvlFailDelay = 0.25f;
    /// Name of the delayed LevelFail call (for IsInvoking / CancelInvoke).
    static constexpr const char* LvlFailInvokeName = "LvlFail";

    // --- editor fields -----------------------------------------------------------------------
    /// "Health": current health.
    float _health = 100.0f;
    /// Bonus health added when gameplay starts (set by the health power-up button); may be null.
    std::shared_ptr<BaseArchitecture::Variables::Int> HealthPowerUp;

    /// Raised on every hit that leaves health above zero.
    static inline engine::StaticEvent<> OnPlayerHit;

    // --- IHealth -------------------------------------------------------------------------------
    float Health() const override { return _health; }
    /// Non-finite values are refused with a warning.
    void SetHealth(float value) override;
    /// Amounts that are negative or not finite are refused with a warning: they would heal the
    /// player or, for NaN, count as a fatal hit. A hit of 0 is a hit that costs nothing.
    void TakeDamage(float damageAmount) override;

    /// Gameplay starts: adds the power-up bonus. Subscribed to GameManager::onGameplay from
    /// creation to destruction.
    void SetHealth();
    /// Requests the LevelFail game state.
    void LvlFail();

    /// True once a fatal hit has scheduled the LevelFail request.
    bool IsDead() const { return isDead_; }

    std::string TypeName() const override { return "PlayerHealth"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isDead_ = false;
};

}  // namespace game
