// The interaction subsystem's one registration: the door binding used by start points and the
// kind behaviours that make doors, cabinet doors and drawers interactable.
#include "game/interaction/InteractionBehaviours.h"

#include "engine/camera/Camera.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/system/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/interaction/DoorHandling.h"
#include "game/interaction/InteractableItem.h"
#include "game/interaction/Interactor.h"
#include "game/levels/DoorInteractionBinding.h"
#include "game/levels/PrefabRegistry.h"
#include "game/persistence/variables/Bool.h"

namespace game::interaction {

namespace {

// How far the push trigger reaches out of each face of the door panel: an enemy capsule
// (radius 0.35) overlaps it before its centre reaches the panel.
constexpr float kPushReach = 0.3f;

// Sets up the objects through which the player and enemies use level furniture.
// RegisterInteractionBehaviours hands callbacks to the start points' door binding and the prefab
// registry; these end in FindOrAddInteractable, which configures the component, and for room doors
// also in AttachDoorHandling, which adds the enemy opener and its trigger. The attach functions
// look for an existing component before adding one, so running them again on an object
// reconfigures what is there. A room door needs its interactable attached before its handling,
// because the handling links to it.
InteractableItem* FindOrAddInteractable(engine::GameObject& object, FacingType facing) {
    auto* item = object.GetComponent<InteractableItem>();
    if (item == nullptr) item = object.AddComponent<InteractableItem>();
    item->facingType = facing;
    item->SetLayer();
    item->SetEnabled(true);
    return item;
}

void AddPushTrigger(engine::GameObject& door) {
    // The child's name marks a finished door, so a door reached through both the start-point
    // binding and the "door" kind gets a single trigger.
    if (door.transform().Find(kEnemyPushTriggerName) != nullptr) return;
    auto* panel = door.GetComponent<engine::BoxCollider>();
    if (panel == nullptr) {
        engine::Log::Warning("Door " + door.name + " has no box collider; enemies cannot push it");
        return;
    }
    engine::GameObject* trigger =
        engine::GameObject::Create(kEnemyPushTriggerName, &door.transform());
    trigger->SetLayer(engine::Layers::EnemyPush);
    const engine::Vector3 size = panel->size();
    // Only the depth grows, by kPushReach on both faces: a panel 0.1 deep gets a trigger 0.1 + 2 *
    // 0.3 = 0.7 deep. The shared centre keeps the reach equal on either side, so the door can be
    // pushed from both.
    auto* box = trigger->AddComponent<engine::BoxCollider>(
        panel->center(), engine::Vector3(size.x, size.y, size.z + 2.0f * kPushReach));
    box->isTrigger = true;
    box->carve = false;
}

// Furniture's moving part is a named child of the placed object.
void AttachFurniture(engine::GameObject& object, const char* childName, FacingType facing,
                     const levels::LevelPlacement& placement) {
    engine::Transform* child = object.transform().Find(childName);
    if (child == nullptr) {
        engine::Log::Error("Furniture " + object.name + " has no " + childName + " child (" +
                           placement.pointer + ")");
        return;
    }
    // The component goes on the moving child, not the placed root, because Interactor::Update asks
    // the object of the collider it hit for its IInteractable.
    InteractableItem* item = FindOrAddInteractable(child->gameObject(), facing);
    item->direction = placement.side;
    item->IsTutorialItem = placement.tutorialItem;
}

}  // namespace

Interactor* AttachInteractor(engine::GameObject& mainCamera) {
    auto* interactor = mainCamera.GetComponent<Interactor>();
    if (interactor == nullptr) interactor = mainCamera.AddComponent<Interactor>();
    // A camera that is already set is kept. If none is found here either, Interactor::Start falls
    // back to the main camera.
    if (!interactor->cam) interactor->cam = mainCamera.GetComponent<engine::Camera>();
    if (!interactor->IsActionButtonPressed) {
        interactor->IsActionButtonPressed =
            engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsActionButtonPressed");
    }
    return interactor;
}

InteractableItem* AttachDoorInteractable(engine::GameObject& door) {
    return FindOrAddInteractable(door, FacingType::Door);
}

DoorHandling* AttachDoorHandling(engine::GameObject& door) {
    auto* handling = door.GetComponent<DoorHandling>();
    if (handling == nullptr) handling = door.AddComponent<DoorHandling>();
    // Found at creation, but the interactable may have been added after this component.
    if (!handling->interactableItem) {
        // Nothing is added here: on a door without an InteractableItem the link stays unset until
        // a later call finds one.
        handling->interactableItem = door.GetComponent<InteractableItem>();
    }
    AddPushTrigger(door);
    handling->SetEnabled(true);
    return handling;
}

void RegisterInteractionBehaviours() {
    DoorInteractionBinding::Register(
        [](engine::GameObject& door) -> engine::Component* { return AttachDoorInteractable(door); },
        [](engine::GameObject& door) -> engine::Component* { return AttachDoorHandling(door); });

    using levels::LevelPlacement;
    using levels::PrefabRegistry;
    PrefabRegistry::AddBehaviour("door", [](engine::GameObject& door, const LevelPlacement& p) {
        // The interactable comes first so that AttachDoorHandling on the next line can find and
        // link it.
        AttachDoorInteractable(door)->IsTutorialItem = p.tutorialItem;
        AttachDoorHandling(door);
    });
    PrefabRegistry::AddBehaviour(
        "cabinet", [](engine::GameObject& cabinet, const LevelPlacement& p) {
            AttachFurniture(cabinet, "CabinetDoor", FacingType::Vertical, p);
        });
    PrefabRegistry::AddBehaviour("drawer", [](engine::GameObject& chest, const LevelPlacement& p) {
        AttachFurniture(chest, "Drawer", FacingType::Horizontal, p);
    });
}

}  // namespace game::interaction
