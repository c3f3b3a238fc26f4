// The interaction hub: how the hand, the crosshair and the loot reach the inventory, the deposit
// flow and the HUD without holding references to them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/events/StaticEvent.h"
#include "game/persistence/ItemData.h"

namespace game {

class PickAndDropItem;

/// Five events (subscribe / unsubscribe on the slot itself, raise through Invoke...) and three
/// provider slots answered by the inventory. Every slot starts empty: raising an empty event does
/// nothing and asking an empty provider answers none. Main thread only.
class InteractionSystemEvent {
public:
    InteractionSystemEvent() = delete;

    // --- events -------------------------------------------------------------------------
    /// An item grabbed by the hand or flown in from the crosshair; isHandItem: it stays in the
    /// hand instead of the bag.
    static inline engine::StaticEvent<PickAndDropItem*, bool> OnCollected;
    static inline engine::StaticEvent<PickAndDropItem*> OnDropped;
    /// Show (true) or hide the HUD's interact button.
    static inline engine::StaticEvent<bool> OnInteractButton;
    /// true: the crosshair rests on a valuable target (loot, furniture, an enemy).
    static inline engine::StaticEvent<bool> OnInteractCrossHair;
    static inline engine::StaticEvent<> OnDeposit;

    // --- provider slots -----------------------------------------------------------------
    /// The items in the bag; the pointers are valid for the caller's frame only.
    static inline engine::ProviderSlot<std::vector<PickAndDropItem*>()> GetBagCollectedItems;
    /// Whether the bag can take the item's price.
    static inline engine::ProviderSlot<bool(std::string)> CanCollect;
    /// The catalogue entry of an item id; an unknown id gets the catalogue's first entry, an
    /// empty catalogue nullptr. The entry belongs to the catalogue and is shared by every item
    /// with that id (a price written into it holds for all of them); do not keep the pointer
    /// beyond the call.
    static inline engine::ProviderSlot<ItemData*(std::string)> OnGetItemData;

    // --- raise operations ---------------------------------------------------------------
    static void InvokeOnCollected(PickAndDropItem* item, bool isHandItem);
    static void InvokeOnDropped(PickAndDropItem* item);
    static void InvokeOnInteractButton(bool status);
    static void InvokeOnInteractCrossHair(bool status);
    static void InvokeOnDeposit();
    /// None when no inventory is there to ask.
    static std::optional<std::vector<PickAndDropItem*>> InvokeOnGettingBagColectedItems();
    /// Nullptr when no inventory is there or its catalogue is empty.
    static ItemData* InvokeOnGettingItemData(const std::string& id);
    /// The inventory's answer. With no inventory nothing could take the item, so the answer is
    /// false: the item stays where it is instead of vanishing into a bag that does not exist.
    static bool InvokeCanCollectItem(const std::string& id);

    /// Empties every slot (engine resets between tests; a game never needs it).
    static void ClearAll();
};

}  // namespace game
