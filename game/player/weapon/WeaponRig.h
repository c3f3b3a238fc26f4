// Puts the player's gun together in code: the gun under the camera with its muzzle and flash,
// the weapon on the player, and the fire button's handler and meter.
#pragma once

namespace engine {
class GameObject;
class OnScreenButton;
class Transform;
}  // namespace engine

namespace game {
class ShootUiHandler;
class Weapon;
}  // namespace game

namespace game::player {

inline constexpr const char* kGunName = "Gun";
inline constexpr const char* kMuzzleName = "Muzzle";
inline constexpr const char* kFireButtonName = "FireButton";
inline constexpr const char* kShootFillName = "ShootFill";

/// Adds the Weapon to `player` (it animates the first animator among the player's children,
/// the body) and the gun with its muzzle to the lower right of `camera`'s view. Call while
/// building the scene, after the player rig; the bullet pool must exist by the weapon's
/// creation.
Weapon* AttachWeapon(engine::GameObject& player, engine::Transform& camera);

/// Makes `button` the fire button: its press goes to a ShootUiHandler with a radial meter
/// drawn over the button.
ShootUiHandler* AttachFireButton(engine::OnScreenButton& button);

/// A fire button of its own on `canvas`, for a scene whose HUD has none.
engine::OnScreenButton* BuildFireButton(engine::Transform& canvas);

}  // namespace game::player
