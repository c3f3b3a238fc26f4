// Level furniture the player opens and closes: room doors that swing away from the opener,
// cabinet doors that swing to a fixed side, and drawers that slide out.
#pragma once

#include <functional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/GameEnums.h"
#include "game/core/IInteractable.h"

namespace engine {
class Collider;
class Outline;
}  // namespace engine

namespace game {

class InteractableItem : public engine::Component, public IInteractable {
public:
    /// Seconds of every open or close animation.
    static constexpr float kAnimationTime = 0.5f;
    /// Local X of an open drawer (absolute, not an offset).
    static constexpr float kDrawerOpenX = -0.5f;

    /// Horizontal: sliding drawer; Vertical: cabinet door; Door: room door.
    FacingType facingType = FacingType::Door;
    /// Side of a cabinet door.
    Direction direction = Direction::Left;
    bool IsOpen = false;
    /// Hovering it advances the tutorial.
    bool IsTutorialItem = false;
    engine::Handle<engine::Outline> outline;
    /// Closed local position (drawers) and closed local Euler angles in 0..360 (doors).
    engine::Vector3 initialPosition;
    engine::Vector3 initialRotation;
    bool isLeft = false;
    engine::Vector3 horizontalOpenPos;
    engine::Vector3 VerticalLeftRot{0.0f, 90.0f, 0.0f};
    engine::Vector3 VerticalRightRot{0.0f, -90.0f, 0.0f};
    engine::Handle<engine::Collider> collider;
    /// The running open/close animation; a new one replaces it.
    engine::tween::TweenHandle itemSequence;
    /// The last swing computation.
    engine::Vector3 doorForward;
    engine::Vector3 toPlayer;
    /// The player, taken when the player opens a door.
    engine::Handle<engine::Transform> player;

    // --- IInteractable ------------------------------------------------------------------
    void OnHoverEnter() override;
    void OnHoverExit() override {}
    void OnInteract(engine::RectTransform* bagPackTransform) override;
    void OnTouch(engine::Transform* parentTransform) override;

    /// Toggles open/closed with the animation (and sound, for room doors) of the facing type.
    void HandleInteraction();
    /// Swings the door away from `character` (nothing when null). Does not touch IsOpen: the
    /// enemies' door opener sets it afterwards.
    void CalculateDotProduct(engine::Transform* character);
    /// Marks the door open without animating (an enemy pushed it).
    void AiDoorOpen() { IsOpen = true; }
    void CloseItem();
    void ToggleOpen(const std::function<void()>& animateAction = {});
    /// Turns the local rotation to the Euler angles `target` in kAnimationTime.
    void RotateItem(const engine::Vector3& target);
    /// Moves the local position to `target` in kAnimationTime.
    void AnimateItem(const engine::Vector3& target);
    bool GetItemStatus() const { return IsOpen; }
    /// Switches the collider on or off (the tutorial closes a cabinet for good this way).
    void ColliderHandler(bool status);
    void PlaySfx(const std::string& name);
    /// Saves the current local pose as the closed pose.
    void SetValues();
    /// SetValues, then the open poses that derive from it.
    void SaveValues();
    /// Keeps the outline's thickness fixed in world units.
    void SetOutline();
    /// Moves the object to the Interactable layer.
    void SetLayer();

    std::string TypeName() const override { return "InteractableItem"; }

protected:
    void Start() override;
};

}  // namespace game
