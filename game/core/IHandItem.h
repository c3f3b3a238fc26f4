// What the stretch hand needs of a piece of carried loot: the carried-item component implements
// it beside its own behaviour, so the hand can grab, keep, hand over and drop it.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace game {

class PickAndDropItem;

/// Implemented by a component on the loot's object; the hand finds it with GetComponent.
class IHandItem {
public:
    virtual ~IHandItem() = default;

    /// True once the item sits in the bag or in a hand, or an enemy took it.
    virtual bool IsCollected() const = 0;
    virtual void SetCollected(bool collected) = 0;
    /// The item's id in the catalogue (what the bag is asked about).
    virtual std::string ItemId() const = 0;
    /// The item stays in the hand instead of going into the bag.
    virtual bool IsHandItem() const = 0;
    /// The hand arrived back with the item.
    virtual void ItemCollected() = 0;
    /// Raises the hub's collected event and hides a bag item.
    virtual void AddItemInInventory(bool isHandItem) = 0;
    /// Lets go of the item where the hand is.
    virtual void DropItem() = 0;
    /// The item as the interaction hub's events carry it; may be null.
    virtual PickAndDropItem* AsPickAndDropItem() = 0;
    /// The transform scaled when the item is kept in the hand.
    virtual engine::Transform& ItemTransform() = 0;
};

}  // namespace game
