// What the HUD reads of the bag's capacity: how much value the bag holds and how much it can
// hold. The bag-capacity asset implements it, so the HUD needs no reference to the inventory.
#pragma once

#include <cstdint>

namespace game {

class IBagCapacity {
public:
    virtual ~IBagCapacity() = default;
    /// The value of what the bag holds.
    virtual std::int32_t GetCurrentCapacity() const = 0;
    /// The bag's limit.
    virtual std::int32_t GetTotalCapacity() const = 0;
};

}  // namespace game
