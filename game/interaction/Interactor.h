// The crosshair: a ray from the screen centre every frame decides whether the player looks at
// loot, at furniture or at an enemy, tells the HUD, and drives the hover and interact callbacks.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "engine/math/Vector3.h"

namespace BaseArchitecture::Variables {
class Bool;
}

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace game {

class IInteractable;

class Interactor : public engine::Component {
public:
    /// Length of both rays, in world units from the camera's near plane.
    float interactRange = 5.0f;
    /// Layers the interaction ray can hit: walls block it, furniture and loot answer it.
    engine::LayerMask NotInteractLayer = engine::LayerMask::Of(engine::Layers::Default) |
                                         engine::LayerMask::Of(engine::Layers::Interactable) |
                                         engine::LayerMask::Of(engine::Layers::Item);
    /// The HUD's bag icon, passed to OnInteract; asked from GameEvents::GetBagPackIcon when unset.
    engine::Handle<engine::RectTransform> BagPackTransform;
    engine::LayerMask EnemyLayer = engine::LayerMask::Of(engine::Layers::Enemy);
    /// The pick-up particle, switched off whenever the target is lost.
    engine::Handle<engine::ParticleSystem> PickableParticle;
    /// True while the stretch hand or the beam is active.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsActionButtonPressed;
    /// The main camera at start unless set.
    engine::Handle<engine::Camera> cam;
    /// The component under the crosshair; it implements IInteractable.
    engine::Handle<engine::Component> currentTarget;
    /// The ray's screen point: the screen centre (integer halving) taken at creation.
    engine::Vector3 centerPoint;
    /// The target is furniture rather than loot.
    bool isInteractableItem = false;

    /// Whether an object the enemy ray hit is an enemy. The enemy subsystem answers it; with
    /// nobody registered, an object counts as an enemy when it or an ancestor is tagged "Ai".
    static inline engine::ProviderSlot<bool(engine::GameObject*)> IsEnemyObject;

    /// The current target, or null (none, or destroyed since).
    IInteractable* CurrentTarget() const;

    /// Bound to the HUD's interact button.
    void OnInteractableButtonPressed();
    void InteractableButtonHandler(bool status);
    void ClearCurrentTarget();
    /// Switches the pick-up particle off unless the hand or beam is active.
    void OnResetPickableParticle();
    void DisablePickableParticle();

    std::string TypeName() const override { return "Interactor"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool IsEnemy(engine::GameObject& object);
    void SetTarget(IInteractable& target, engine::Component& component);
    bool subscribed_ = false;
};

}  // namespace game
