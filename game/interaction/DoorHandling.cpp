// Enemy-opened doors: only objects tagged "Ai" push; their detection and hearing volumes (untagged
// children) do not.
#include "game/interaction/DoorHandling.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/interaction/InteractableItem.h"

namespace game {

void DoorHandling::Awake() {
    interactableItem = gameObject().GetComponent<InteractableItem>();
}

void DoorHandling::OnCollisionEnter(const engine::Collision& collision) {
    if (engine::GameObject* other = collision.gameObject()) PushedBy(*other);
}

void DoorHandling::OnTriggerEnter(engine::Collider& other) {
    PushedBy(other.gameObject());
}

void DoorHandling::PushedBy(engine::GameObject& other) {
    if (other.tag != "Ai") return;
    InteractableItem* item = interactableItem.Get();
    if (item == nullptr) return;
    item->CalculateDotProduct(&other.transform());
    item->IsOpen = true;
}

}  // namespace game
