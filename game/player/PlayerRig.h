// Puts the first-person player together in code: the movement controller with the mover,
// look, audio and colliders it works with, the body and hand animators, and the on-screen
// controls (joystick, look area, sprint and crouch buttons) that drive it.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class MovementController;
}

namespace game::player {

/// Editor values of the player; the controller's own defaults are for a bare component.
struct PlayerRigSettings {
    float walkSpeed = 3.5f;  // the body plays "walk" at exactly this speed, "Run" otherwise
    float runSpeed = 6.0f;
    float crouchSpeed = 1.5f;
    float acceleration = 14.0f;
    float bobSpeed = 1.8f;
    float jumpForce = 4.0f;
    float gravity = 20.0f;
    float landMomentum = 2.0f;
    /// The standing capsule, feet at the player's origin.
    float capsuleRadius = 0.4f;
    float capsuleHeight = 1.8f;
    /// Degrees per dragged pixel, and the pitch limits (negative looks up).
    float lookSensitivity = 0.15f;
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
};

/// Object names the desktop front end presses for keys, and the tutorial looks up.
inline constexpr const char* kJoystickName = "Joystick";
inline constexpr const char* kLookAreaName = "LookArea";
inline constexpr const char* kSprintButtonName = "SprintButton";
inline constexpr const char* kCrouchButtonName = "CrouchButton";
inline constexpr const char* kControlsCanvasName = "PlayerControls";

/// Adds the controller to `player` (with a CharacterController, BoxCollider, AudioSource and
/// CameraLook, each reused when already there) and a body and hand rig among its children.
/// `camera` is the player's camera, a child of `player`: it pitches, bobs and gets a FovKick
/// when it carries a Camera. Call while building the scene, before the player first runs.
MovementController* BuildPlayerRig(engine::GameObject& player, engine::Transform& camera,
                                   const PlayerRigSettings& settings = {});

/// A screen-space canvas named "PlayerControls" wired to `controller`: the joystick at the
/// bottom left, the look area over the right half, the sprint (held) and crouch (toggle)
/// buttons at the bottom right. Returns the canvas object.
engine::GameObject* BuildPlayerControls(MovementController& controller);

}  // namespace game::player
