// Puts the stretch hand together on the player in code: the arm, the flying hand with its trigger
// and noise volume, the launcher with its line, and the shared "hand is out" flag.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class HandCollisionHandler;
class StretchHandUI;
}  // namespace game

namespace game::hand {

/// What AttachStretchHand built; the pointers are valid for the caller's frame only.
struct StretchHandParts {
    StretchHandUI* launcher = nullptr;
    HandCollisionHandler* handler = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* noise = nullptr;
    engine::Transform* origin = nullptr;
};

/// Object names, for lookups from the HUD and the tutorial.
inline constexpr const char* kHandArmName = "HandArm";
inline constexpr const char* kHandOriginName = "HandOrigin";
inline constexpr const char* kHandName = "StretchHand";
inline constexpr const char* kHandNoiseName = "HandNoise";
inline constexpr const char* kLauncherName = "StretchHandLauncher";
/// Tag of the noise volume: one enemy hearing reacts to.
inline constexpr const char* kNoiseTag = "Object";

/// Builds the hand under `player`: the arm hangs from the rig's "PlayerBody/PlayerHand" when
/// there is one (its animator pauses during the arm shake), else from `camera`, to the lower
/// right of the view. The launcher aims with the Camera on `camera`, or the main camera. Call
/// while building the scene, after the player rig.
StretchHandParts AttachStretchHand(engine::GameObject& player, engine::Transform& camera);

}  // namespace game::hand
