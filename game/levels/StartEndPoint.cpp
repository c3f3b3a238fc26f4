// Start point: the chosen one readies its door; the others (destroyed) show their cross and
// take the interaction off their door.
#include "game/levels/StartEndPoint.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "game/levels/DoorInteractionBinding.h"

namespace game {

void StartEndPoint::OnEnable() {
    armed_ = false;
    engine::GameObject* d = door.Get();
    engine::GameObject* c = cross.Get();
    if (d == nullptr || c == nullptr) {
        engine::Log::Error("StartEndPoint on " + gameObject().name + " is missing references!");
        SetEnabled(false);
        return;
    }
    armed_ = true;
    d->SetActive(true);
    c->SetActive(false);
    interactableItem = DoorInteractionBinding::AttachInteractable(*d);
    doorHandling = DoorInteractionBinding::AttachDoorHandling(*d);
}

void StartEndPoint::OnDisable() {
    if (!armed_) return;
    armed_ = false;
    if (engine::GameObject* c = cross.Get()) c->SetActive(true);
    if (engine::Component* i = interactableItem.Get()) engine::Object::Destroy(i);
    if (engine::Component* h = doorHandling.Get()) engine::Object::Destroy(h);
    interactableItem.Reset();
    doorHandling.Reset();
}

}  // namespace game
