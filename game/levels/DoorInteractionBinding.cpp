// Slots for the door components a chosen start point enables.
#include "game/levels/DoorInteractionBinding.h"

namespace game {

// Holds two door callbacks in function-local statics, built on first use, so registration does not
// depend on the initialisation order of other files. Register replaces both together, and the
// attach calls forward the door to them.
DoorInteractionBinding::Attach& DoorInteractionBinding::InteractableSlot() {
    static Attach slot;
    return slot;
}

DoorInteractionBinding::Attach& DoorInteractionBinding::DoorHandlingSlot() {
    static Attach slot;
    return slot;
}

void DoorInteractionBinding::Register(Attach interactable, Attach doorHandling) {
    InteractableSlot() = std::move(interactable);
    DoorHandlingSlot() = std::move(doorHandling);
}

void DoorInteractionBinding::Clear() {
    // Empty functions test false, so both attach calls return null from here on.
    Register({}, {});
}

engine::Component* DoorInteractionBinding::AttachInteractable(engine::GameObject& door) {
    return InteractableSlot() ? InteractableSlot()(door) : nullptr;
}

engine::Component* DoorInteractionBinding::AttachDoorHandling(engine::GameObject& door) {
    return DoorHandlingSlot() ? DoorHandlingSlot()(door) : nullptr;
}

}  // namespace game
