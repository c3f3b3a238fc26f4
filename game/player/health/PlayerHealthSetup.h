// Puts the player's health on the player and its bar and red damage overlay on the HUD.
#pragma once

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game {
class PlayerDamageEffect;
class PlayerHealth;
}  // namespace game

namespace game::player {

/// Object names the tutorial and tests look up.
inline constexpr const char* kPlayerHealthHudName = "PlayerHealthHUD";
inline constexpr const char* kHealthBarName = "HealthBar";
inline constexpr const char* kHealthFillName = "HealthFill";
inline constexpr const char* kDamageOverlayName = "DamageOverlay";

struct PlayerHealthParts {
    PlayerHealth* health = nullptr;
    PlayerDamageEffect* effect = nullptr;
    /// The "HealthBar" object: a background with the filled image on it.
    engine::GameObject* healthBar = nullptr;
    engine::Image* healthFill = nullptr;
    /// The full-screen red overlay, inactive until a hit.
    engine::GameObject* damageOverlay = nullptr;
};

/// Adds PlayerHealth to `player` (its HealthPowerUp is the shared "HealthPowerUp" asset when
/// loaded) and, under `hudCanvas`, a full-screen "PlayerHealthHUD" element carrying the
/// PlayerDamageEffect, with the red "DamageOverlay" and the "HealthBar" at the top left. Call
/// while building the scene, before the enemies that look the player's IHealth up are created.
PlayerHealthParts AttachPlayerHealth(engine::GameObject& player, engine::RectTransform& hudCanvas);

}  // namespace game::player
