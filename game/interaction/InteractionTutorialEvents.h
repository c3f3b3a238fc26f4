// The tutorial's step hooks that doors, tutorial furniture, loot and the deposit raise. The tutorial manager
// subscribes its step handlers here, so furniture needs no reference to it.
#pragma once

#include "engine/events/StaticEvent.h"

namespace game {

/// Raising with nobody subscribed (no tutorial in the scene) does nothing.
class InteractionTutorialEvents {
public:
    InteractionTutorialEvents() = delete;

    /// The crosshair moved onto a room door.
    static inline engine::StaticEvent<> OnInteractDoor;
    /// A room door is opening.
    static inline engine::StaticEvent<> OnDoorOpen;
    /// The crosshair moved onto a collectable or onto furniture marked as a tutorial item.
    static inline engine::StaticEvent<> OnCrosshairItem;
    /// The stretch hand grabbed a piece of loot.
    static inline engine::StaticEvent<> OnItemCollected;
    /// The deposit button was pressed.
    static inline engine::StaticEvent<> OnDeposit;

    static void InvokeOnInteractDoor() { OnInteractDoor.Invoke(); }
    static void InvokeOnDoorOpen() { OnDoorOpen.Invoke(); }
    static void InvokeOnCrosshairItem() { OnCrosshairItem.Invoke(); }
    static void InvokeOnItemCollected() { OnItemCollected.Invoke(); }
    static void InvokeOnDeposit() { OnDeposit.Invoke(); }

    static void ClearAll() {
        OnInteractDoor.Clear();
        OnDoorOpen.Clear();
        OnCrosshairItem.Clear();
        OnItemCollected.Clear();
        OnDeposit.Clear();
    }
};

}  // namespace game
