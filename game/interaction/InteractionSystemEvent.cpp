// Raise operations of the interaction hub: thin calls, so an empty slot costs one atomic load.
#include "game/interaction/InteractionSystemEvent.h"

namespace game {

// Forwards each call to the matching static slot, so senders and receivers know only this hub.
// Event calls return nothing, while the provider calls turn a missing answer into a value the
// caller can test.
void InteractionSystemEvent::InvokeOnCollected(PickAndDropItem* item, bool isHandItem) {
    OnCollected.Invoke(item, isHandItem);
}
void InteractionSystemEvent::InvokeOnDropped(PickAndDropItem* item) {
    OnDropped.Invoke(item);
}
void InteractionSystemEvent::InvokeOnInteractButton(bool status) {
    OnInteractButton.Invoke(status);
}
void InteractionSystemEvent::InvokeOnInteractCrossHair(bool status) {
    OnInteractCrossHair.Invoke(status);
}
void InteractionSystemEvent::InvokeOnDeposit() {
    OnDeposit.Invoke();
}

std::optional<std::vector<PickAndDropItem*>>
InteractionSystemEvent::InvokeOnGettingBagColectedItems() {
    // The optional is passed on untouched, so callers can tell a missing inventory (none) from an
    // empty bag (an empty vector).
    return GetBagCollectedItems.Invoke();
}
ItemData* InteractionSystemEvent::InvokeOnGettingItemData(const std::string& id) {
    return OnGetItemData.Invoke(id).value_or(nullptr);
}
bool InteractionSystemEvent::InvokeCanCollectItem(const std::string& id) {
    return CanCollect.Invoke(id).value_or(false);
}

// Providers go as well as subscribers: afterwards InvokeCanCollectItem answers false until an
// inventory registers again.
void InteractionSystemEvent::ClearAll() {
    OnCollected.Clear();
    OnDropped.Clear();
    OnInteractButton.Clear();
    OnInteractCrossHair.Clear();
    OnDeposit.Clear();
    GetBagCollectedItems.Clear();
    CanCollect.Clear();
    OnGetItemData.Clear();
}

}  // namespace game
