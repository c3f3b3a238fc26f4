// Wires the interaction components onto level objects: room doors (through the start points'
// door binding and the "door" kind), cabinet doors and drawers.
#pragma once

namespace engine {
class GameObject;
}

namespace game {
class DoorHandling;
class InteractableItem;
class Interactor;
}  // namespace game

namespace game::interaction {

/// Child of a room door whose trigger lets enemies push it open.
inline constexpr const char* kEnemyPushTriggerName = "EnemyPushTrigger";

/// Registers the door binding and the behaviours of the "door", "cabinet" and "drawer" kinds.
/// Call once at boot, after the built-in prefabs are registered; calling again adds the kind
/// behaviours again.
void RegisterInteractionBehaviours();

/// Finds or adds the crosshair on the gameplay camera's object: it aims with that object's
/// camera and shares the "IsActionButtonPressed" flag asset with the hand and the beam.
Interactor* AttachInteractor(engine::GameObject& mainCamera);

/// Finds or adds the room-door interactable on `door` (facing Door, Interactable layer), enabled.
InteractableItem* AttachDoorInteractable(engine::GameObject& door);
/// Finds or adds the enemy door opener on `door`, with its push trigger, enabled.
DoorHandling* AttachDoorHandling(engine::GameObject& door);

}  // namespace game::interaction
