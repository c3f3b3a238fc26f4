// Lets enemies push a room door open: a touch from an object tagged "Ai" swings the door away
// from it and marks it open.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class InteractableItem;

class DoorHandling : public engine::Component {
public:
    /// The door's interactable on the same object, found at creation.
    engine::Handle<InteractableItem> interactableItem;

    void OnCollisionEnter(const engine::Collision& collision) override;
    /// Enemies and doors are both kinematic, and kinematic solids pass through each other
    /// without reporting; a trigger child of the door ("EnemyPushTrigger") hears them instead.
    void OnTriggerEnter(engine::Collider& other) override;

    std::string TypeName() const override { return "DoorHandling"; }

protected:
    void Awake() override;

private:
    void PushedBy(engine::GameObject& other);
};

}  // namespace game
