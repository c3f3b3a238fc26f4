// The bag's capacity, counted in money: what the bag holds and how much it may hold. An asset,
// so the HUD's fill bar and the inventory read the same numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/ScriptableObject.h"
#include "game/core/IBagCapacity.h"

namespace BaseArchitecture::Variables {
class Int;
}

namespace game {

/// Asset type "BagCapacityManager". Each item takes as much capacity as its price.
class BagCapacityManager : public engine::ScriptableObject, public IBagCapacity {
public:
    static constexpr const char* kTypeName = "BagCapacityManager";

    /// Value of what the bag holds.
    std::int32_t CurrentBagCapacity = 0;
    /// The bag's limit.
    std::int32_t TotalBagCapacity = 0;
    /// Kept for the asset's shape; nothing in the bag logic reads it.
    std::shared_ptr<BaseArchitecture::Variables::Int> currentLevelScore;

    void ResetCurrentCapacity() { CurrentBagCapacity = 0; }
    /// After a deposit the bag is empty again.
    void OnDeposit() { CurrentBagCapacity = 0; }
    std::int32_t GetCurrentCapacity() const override { return CurrentBagCapacity; }
    std::int32_t GetTotalCapacity() const override { return TotalBagCapacity; }
    /// Replaces the limit.
    void SetTotalCapacity(std::int32_t capacity) { TotalBagCapacity = capacity; }
    /// Adds to the limit (the bag power-up).
    void SetTotalCapacityPowerUp(std::int32_t capacity) { TotalBagCapacity += capacity; }
    /// No bounds: the caller decides whether the item fits.
    void AddCapacity(std::int32_t amount) { CurrentBagCapacity += amount; }
    void ReduceCapacity(std::int32_t amount) { CurrentBagCapacity -= amount; }
    /// An item that fills the bag exactly still fits. Computed in 64 bits so a huge price
    /// cannot wrap round into "fits".
    bool CanBagHasCapacity(std::int32_t amount) const {
        return static_cast<std::int64_t>(TotalBagCapacity) >=
               static_cast<std::int64_t>(amount) + CurrentBagCapacity;
    }

    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
};

}  // namespace game
