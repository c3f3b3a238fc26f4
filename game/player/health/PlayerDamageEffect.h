// The HUD side of the player's health: on every hit that leaves the player alive, the health bar
// is refreshed, a full-screen red overlay blinks on and the HUD element carrying this shakes.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"
#include "errand/Errand.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class PlayerHealth;

/// Listens while enabled. The maximum the bar is measured against is taken half a second after
/// gameplay starts, so the health power-up added at that moment is part of it; until then hits
/// show a full bar. Without an overlay the bar still updates and nothing blinks or shakes.
class PlayerDamageEffect : public engine::Component {
public:
    // --- editor fields -----------------------------------------------------------------------
    /// "UI": health-bar Image (filled).
    engine::Handle<engine::Image> healthFillerImage;
    /// Fullscreen red overlay Image; normally inactive.
    engine::Handle<engine::GameObject> damageOverlayImage;
    /// "Blink Effect": time per on/off, seconds of game time the overlay stays on.
    float blinkDuration = 0.1f;
    /// "Other Script Ref".
    engine::Handle<PlayerHealth> playerHealth;
    /// Radius of the per-frame shake offset, in local units.
    float shakeMagnitude = 0.2f;
    /// Health at the start of gameplay; 0 until then.
    float maxHealth = 0.0f;
    /// The overlay is on and the shake runs.
    bool isShaking = false;
    /// Local position sampled before each shake step.
    engine::Vector3 originalPos;

    /// Seconds of game time between gameplay starting and maxHealth being read.
    static constexpr float MaxHealthDelay = 0.5f;

    /// Subscribes (true) or unsubscribes (false) PlayEffect; GetMaxHealth listens from creation
    /// to destruction.
    void RegisterEvents(bool bind);
    /// Waits MaxHealthDelay, then reads the player's health as the maximum.
    CORVID::Tasks::Errand GetMaxHealth();
    /// Bar fill = clamp01(health / maxHealth); a full bar while maxHealth is unknown.
    void UpdateBar();
    /// A hit the player survived: refresh the bar and, unless one is showing, start a flash.
    void PlayEffect();
    /// Overlay on for blinkDuration, then off where an awaited delay would resume. Takes
    /// nothing from the heap: a hit mid-fight starts one.
    void FlashOverlay();
    /// Overlay on or off; the shake runs while it is on.
    void ObjectStatus(bool active);

    std::string TypeName() const override { return "PlayerDamageEffect"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void EndFlash();
};

}  // namespace game
