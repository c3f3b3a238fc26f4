// What the HUD reads of the bag's capacity: how much value the bag holds and how much it can
// hold. The bag-capacity asset implements it, so the HUD needs no reference to the inventory.
#pragma once

namespace game {

class IBagCapacity {
public:
    virtual ~IBagCapacity() = default;
    /// The value of what the bag holds.
    virtual int GetCurrentCapacity() const = 0;
    /// The bag's limit.
    virtual int GetTotalCapacity() const = 0;
};

}  // namespace game
