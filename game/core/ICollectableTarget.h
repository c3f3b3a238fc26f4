// What the interactor needs to know of a piece of loot under the crosshair: that it is loot,
// and whether it is already collected (then the enemy ray decides the crosshair).
#pragma once

#include "game/core/IInteractable.h"

namespace game {

/// Implemented by the collectable side of loot, beside IInteractable's callbacks.
class ICollectableTarget : public IInteractable {
public:
    /// True once the item sits in the bag or in the hand.
    virtual bool IsCollected() const = 0;
};

}  // namespace game
