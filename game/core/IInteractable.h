// The contract of everything the crosshair or the stretch hand can act on: doors, cabinet
// doors, drawers and loot. Implemented by components, found with GetComponent<IInteractable>.
#pragma once

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class IInteractable {
public:
    virtual ~IInteractable() = default;

    /// The interactor's ray started resting on the object.
    virtual void OnHoverEnter() = 0;
    /// The ray left the object.
    virtual void OnHoverExit() = 0;
    /// The interact button was pressed while aiming at it. `bagPackTransform` is the HUD's bag
    /// icon; null when the scene has none. Valid for this call only.
    virtual void OnInteract(engine::RectTransform* bagPackTransform) = 0;
    /// The stretch hand touched it; `parentTransform` is the hand. Valid for this call only.
    virtual void OnTouch(engine::Transform* parentTransform) = 0;
};

}  // namespace game
