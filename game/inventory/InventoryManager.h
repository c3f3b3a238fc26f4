// The player's loot: what is in the bag and what is in the hands, the level cash kept in step
// with both, whether the bag can take another item, a bag item for a thief, and the deposit
// that empties everything into the machine and wins the level or lowers its target.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "errand/Errand.h"

namespace BaseArchitecture::Variables {
class Bool;
}

namespace game {

class BagCapacityManager;
class CurrencyManager;
class InventoryItemData;
class LevelManager;
class PickAndDropItem;
struct ItemData;

/// Fill the editor fields before the object is first activated. While enabled it answers the
/// interaction hub's catalogue, bag and capacity questions, the thief's request for a bag item
/// and the HUD's deposit button (and the H key).
class InventoryManager : public engine::Component {
public:
    // --- editor fields ----------------------------------------------------------------------
    std::shared_ptr<game::InventoryItemData> InventoryItemData;
    std::shared_ptr<game::BagCapacityManager> BagCapacityManager;
    engine::Handle<game::LevelManager> LevelManager;
    /// Set while the carried value meets the remaining target.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsLevelTargetMeet;
    /// The bag power-up bought before the level.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsBagPackPowerUp;
    /// The bag's base capacity, in money.
    std::int32_t TotalBagCapacity = 500;
    std::shared_ptr<game::CurrencyManager> CurrencyManager;
    /// The bag contents panel the HUD shows while the bag is open (provided through the hub).
    engine::Handle<engine::GameObject> BagPackPanel;

    // --- runtime ----------------------------------------------------------------------------
    /// Everything collected and still held, bag and hands, in collection order.
    std::vector<engine::Handle<PickAndDropItem>> allCollectableItems;
    std::vector<engine::Handle<PickAndDropItem>> HandsItem;
    std::vector<engine::Handle<PickAndDropItem>> BagItems;
    std::int32_t capacityForPowerUp = 0;
    /// True while the deposit routine runs.
    bool isDepositBtnPressed = false;

    void AddItem(PickAndDropItem* item, bool isHandItem);
    void DropItem(PickAndDropItem* item);
    void CheckLevelTarget();
    void IsTargetMeet();
    bool CheckItemByString(const std::string& id);
    ItemData* GetItemData(const std::string& id);
    /// The bag's items that still exist, oldest first.
    std::vector<PickAndDropItem*> GetCollectableItems() const;
    /// The oldest bag item, taken out of the bag for a thief; nullptr when there is none or a
    /// deposit is running.
    PickAndDropItem* GetBagItem();
    void BagPackPowerUps();
    /// The deposit button. A press while a deposit runs is ignored, so nothing is counted twice.
    void OnDepositButtonPressed();
    /// Fire-and-forget; its waits count game time.
    CORVID::Tasks::Errand DepositItems();
    void ClearAll();

    /// The catalogue price of `item`'s id (0 when the catalogue has none).
    std::int32_t PriceOf(const PickAndDropItem& item);

    engine::GameObject* GetBagPackPanel() const { return BagPackPanel.Get(); }

    static constexpr float kItemPrepareSeconds = 0.25f;
    static constexpr float kItemFlightSeconds = 0.5f;
    static constexpr float kMachineShowSeconds = 1.5f;
    static constexpr int kBagPowerUpPercent = 50;

    std::string TypeName() const override { return "InventoryManager"; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::int32_t LevelTarget() const;
    void AddCash(std::int32_t value);
    /// Subscribes (true) or unsubscribes every hub slot this manager answers.
    void Wire(bool on);
    bool subscribed_ = false;
};

}  // namespace game
