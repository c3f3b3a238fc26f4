// The facade's single instance.
#include "game/services/ads/MediationHandler.h"

#include "engine/objects/SceneManager.h"

namespace game {
namespace {

// Keeps one live MediationHandler reachable from anywhere: Claim stores it in the slot, Instance
// reads it and Release empties it.
engine::Handle<MediationHandler>& InstanceSlot() {
    static engine::Handle<MediationHandler> instance;
    return instance;
}

}  // namespace

MediationHandler* MediationHandler::Instance() {
    return InstanceSlot().Get();
}

bool MediationHandler::Claim() {
    MediationHandler* live = Instance();
    if (live != nullptr && live != this) return false;
    InstanceSlot() = engine::Handle<MediationHandler>(this);
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    return true;
}

void MediationHandler::Release() {
    // Only the holder may empty the slot, so a handler refused by Claim cannot drop the live one.
    if (Instance() == this) InstanceSlot().Reset();
}

}  // namespace game
