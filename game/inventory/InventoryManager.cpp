// Bag and hands bookkeeping. Items are kept by handle: an item destroyed with its level drops
// out of every list instead of dangling.
#include "game/inventory/InventoryManager.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Transform.h"
#include "engine/input/Input.h"
#include "game/core/GameEnums.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/interaction/InteractionTutorialEvents.h"
#include "game/inventory/BagCapacityManager.h"
#include "game/inventory/InventoryItemData.h"
#include "game/items/PickAndDropItem.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"

namespace game {

namespace {

using CORVID::Tasks::Errand;
using ItemList = std::vector<engine::Handle<PickAndDropItem>>;

// Compares resolved pointers. A handle whose object is gone resolves to null, so a null `item`
// would match such an entry; callers rule out null before they get here.
bool Contains(const ItemList& list, const PickAndDropItem* item) {
    return std::any_of(list.begin(), list.end(),
                       [item](const auto& h) { return h.Get() == item; });
}

// Erases the first match and keeps the order of the rest, which GetBagItem relies on when it takes
// the front entry as the oldest. The result tells the caller whether the item was really listed,
// so that money and capacity are given back only for something that was counted.
bool Remove(ItemList& list, const PickAndDropItem* item) {
    const auto found =
        std::find_if(list.begin(), list.end(), [item](const auto& h) { return h.Get() == item; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// Lets one call site serve both kinds of hub slot: those with Subscribe/Unsubscribe and those with
// Register/Unregister. The choice is made at compile time, so a slot needs just one of the two
// pairs. Removal gets a freshly built delegate, not the one that was added, so it depends on
// delegates for the same object and method comparing equal.
template <class Slot, class D>
void Connect(Slot& slot, const D& delegate, bool on) {
    if constexpr (requires { slot.Subscribe(delegate); }) {
        if (on) {
            slot.Subscribe(delegate);
        } else {
            slot.Unsubscribe(delegate);
        }
    } else {
        if (on) {
            slot.Register(delegate);
        } else {
            slot.Unregister(delegate);
        }
    }
}

}  // namespace

void InventoryManager::Awake() {
    if (BagCapacityManager) BagCapacityManager->SetTotalCapacity(TotalBagCapacity);
}

void InventoryManager::Start() {
    // The catalogue is read when the game manager starts, which may be after this asset was
    // enabled.
    if (InventoryItemData) InventoryItemData->Refresh();
}

void InventoryManager::OnEnable() {
    // Runs on each enable, even when the slots are already wired and the next line returns.
    if (BagCapacityManager) BagCapacityManager->ResetCurrentCapacity();
    if (subscribed_) return;
    subscribed_ = true;
    Wire(true);
}

void InventoryManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    Wire(false);
}

// One list serves both directions, so a slot added here is also released on disable. The delegates
// hold a raw `this`; a slot left connected after the manager is destroyed would call into freed
// memory.
void InventoryManager::Wire(bool on) {
    using engine::Delegate;
    using Self = InventoryManager;
    Connect(InteractionSystemEvent::OnCollected,
            Delegate<void(PickAndDropItem*, bool)>::From<&Self::AddItem>(this), on);
    Connect(InteractionSystemEvent::OnDropped,
            Delegate<void(PickAndDropItem*)>::From<&Self::DropItem>(this), on);
    Connect(InteractionSystemEvent::GetBagCollectedItems,
            Delegate<std::vector<PickAndDropItem*>()>::From<&Self::GetCollectableItems>(this), on);
    Connect(InteractionSystemEvent::CanCollect,
            Delegate<bool(std::string)>::From<&Self::CheckItemByString>(this), on);
    Connect(InteractionSystemEvent::OnGetItemData,
            Delegate<ItemData*(std::string)>::From<&Self::GetItemData>(this), on);
    Connect(GameManager::onGameplay, Delegate<void()>::From<&Self::BagPackPowerUps>(this), on);
    Connect(GameEvents::GetBagPackItem, Delegate<PickAndDropItem*()>::From<&Self::GetBagItem>(this),
            on);
    Connect(GameEvents::OnDepositPressed,
            Delegate<void()>::From<&Self::OnDepositButtonPressed>(this), on);
    Connect(GameEvents::GetBagPackPanel,
            Delegate<engine::GameObject*()>::From<&Self::GetBagPackPanel>(this), on);
}

void InventoryManager::Update() {
    // Goes through the button's handler rather than straight to DepositItems, so the
    // running-deposit guard covers the key as well.
    if (engine::Input::GetKeyDown(engine::KeyCode::H)) OnDepositButtonPressed();
}

ItemData* InventoryManager::GetItemData(const std::string& id) {
    return InventoryItemData ? InventoryItemData->GetItemData(id) : nullptr;
}

// Looked up afresh at each call instead of being stored with the item, so a price that
// CollectableItem::UpdateItemPrice writes into the catalogue entry counts from the next call on.
std::int32_t InventoryManager::PriceOf(const PickAndDropItem& item) {
    const ItemData* data = GetItemData(item.ItemId());
    return data != nullptr ? data->ItemPrice : 0;
}

std::int32_t InventoryManager::LevelTarget() const {
    const game::LevelManager* levels = LevelManager.Get();
    // Without a level manager the target is 0, which any cash of 0 or more meets.
    return levels != nullptr ? levels->GetCurrentLevelTarget() : 0;
}

// A negative value takes money away. With no currency asset nothing is booked, but the coin event
// is still raised for its listeners.
void InventoryManager::AddCash(std::int32_t value) {
    if (CurrencyManager) {
        CurrencyManager->AddCurrency(value);
    } else {
        GameEvents::InvokeOnCoinUpdate();
    }
}

void InventoryManager::AddItem(PickAndDropItem* item, bool isHandItem) {
    if (item == nullptr) return;
    // The same item reported twice (grabbed again after a drop that was never reported) would
    // count its price twice.
    if (Contains(allCollectableItems, item)) return;
    const std::int32_t price = PriceOf(*item);
    if (isHandItem) {
        // Hand items take no bag capacity. A hand item priced 120 raises the cash by 120 and
        // leaves the bag's load alone.
        HandsItem.emplace_back(*item);
    } else {
        if (BagCapacityManager && BagCapacityManager->CanBagHasCapacity(price)) {
            BagCapacityManager->AddCapacity(price);
        } else {
            engine::Log::Info("not enough capacity");
        }
        BagItems.emplace_back(*item);
    }
    allCollectableItems.emplace_back(*item);
    AddCash(price);
    // Must follow AddCash, because the check reads the current currency.
    CheckLevelTarget();
}

void InventoryManager::DropItem(PickAndDropItem* item) {
    if (item == nullptr) return;
    const std::int32_t price = PriceOf(*item);
    // The caller doesn't say where the item was, so both lists are tried. Capacity is returned
    // only for an item found in the bag, since hand items never took any.
    if (Remove(BagItems, item)) {
        if (BagCapacityManager) BagCapacityManager->ReduceCapacity(price);
    }
    Remove(HandsItem, item);
    // An item that was never counted, or was already removed, costs no cash here.
    if (Remove(allCollectableItems, item)) {
        AddCash(-price);
        IsTargetMeet();
    }
    // Comes after IsTargetMeet on purpose or not, the order matters: that call may clear the flag
    // from the bag's load, and this one sets it again when the cash still reaches the target.
    CheckLevelTarget();
}

// Only ever raises the flag; clearing it is left to IsTargetMeet. The completion event goes out on
// each call that finds the target reached, so listeners can hear it repeatedly. Cash equal to the
// target counts: 500 against 500 passes.
void InventoryManager::CheckLevelTarget() {
    if (!CurrencyManager) return;
    if (CurrencyManager->GetCurrentCurrency() >= LevelTarget()) {
        if (IsLevelTargetMeet) IsLevelTargetMeet->SetValue(true);
        GameEvents::InvokeOnTargetComplete();
    }
}

// Writes the flag in both directions despite the question in its name, and compares the bag's
// current capacity, not the cash. Call it after ReduceCapacity, or it judges the old load.
void InventoryManager::IsTargetMeet() {
    if (!IsLevelTargetMeet || !BagCapacityManager) return;
    IsLevelTargetMeet->SetValue(BagCapacityManager->GetCurrentCapacity() >= LevelTarget());
}

bool InventoryManager::CheckItemByString(const std::string& id) {
    if (!BagCapacityManager) return false;
    const ItemData* data = GetItemData(id);
    // An id without catalogue data is tested as price 0.
    return BagCapacityManager->CanBagHasCapacity(data != nullptr ? data->ItemPrice : 0);
}

std::vector<PickAndDropItem*> InventoryManager::GetCollectableItems() const {
    std::vector<PickAndDropItem*> items;
    items.reserve(BagItems.size());
    for (const auto& handle : BagItems) {
        // Entries whose item is gone are skipped but stay in the list, as this method is const.
        // The raw pointers returned are for immediate use; they don't follow an item that is
        // destroyed later.
        if (PickAndDropItem* item = handle.Get()) items.push_back(item);
    }
    return items;
}

PickAndDropItem* InventoryManager::GetBagItem() {
    // Refused during a deposit because DepositItems works from a snapshot and subtracts each
    // item's price itself; an item handed out meanwhile would be subtracted twice.
    if (BagItems.empty() || isDepositBtnPressed) return nullptr;
    PickAndDropItem* item = BagItems.front().Get();
    if (item == nullptr) {
        // Gone with its scene object: nothing to steal, and nothing left to count.
        BagItems.erase(BagItems.begin());
        return nullptr;
    }
    const std::int32_t price = PriceOf(*item);
    if (BagCapacityManager) BagCapacityManager->ReduceCapacity(price);
    AddCash(-price);
    Remove(BagItems, item);
    Remove(allCollectableItems, item);
    IsTargetMeet();
    item->gameObject().SetActive(true);
    return item;
}

void InventoryManager::BagPackPowerUps() {
    if (!IsBagPackPowerUp || !IsBagPackPowerUp->Value || !BagCapacityManager) return;
    // Multiplying before dividing keeps the integer result: 500 * 50 / 100 is 250, while 50 / 100
    // alone would be 0. The value handed on is this share, not the sum of 750.
    capacityForPowerUp = TotalBagCapacity * kBagPowerUpPercent / 100;
    BagCapacityManager->SetTotalCapacityPowerUp(capacityForPowerUp);
}

void InventoryManager::OnDepositButtonPressed() {
    if (isDepositBtnPressed) return;
    if (!PreferenceHandler::IsTutorialComplete()) InteractionTutorialEvents::InvokeOnDeposit();
    // Set before the routine starts, so a press that arrives during its waits is turned away.
    isDepositBtnPressed = true;
    DepositItems();
    InteractionSystemEvent::InvokeOnDeposit();
}

// Each snapshot entry takes 0.25 + 0.5 seconds and the machine another 1.5, so three items need
// 3.75 seconds. The manager can be destroyed during any wait, which is why `self` is checked after
// each one before a member is touched.
Errand InventoryManager::DepositItems() {
    const engine::Handle<InventoryManager> self(*this);
    // Read before the loop, which takes the cash back item by item. With items of 200 and 150 the
    // amount is 350, while the currency has dropped by 350 when the result is decided.
    const std::int32_t amount = CurrencyManager ? CurrencyManager->GetCurrentCurrency() : 0;
    if (CurrencyManager) CurrencyManager->UpdateCollectedStatus();

    // A snapshot: the lists may change while the items fly (an item destroyed on the way).
    const ItemList items = allCollectableItems;
    for (const auto& handle : items) {
        if (PickAndDropItem* item = handle.Get()) {
            const std::int32_t price = PriceOf(*item);
            item->gameObject().SetActive(true);
            item->OnDeposit();
            AddCash(-price);
        }
        co_await Errand::Delay(kItemPrepareSeconds);
        if (!self) co_return;
        // Resolved again because the item may have been destroyed during the wait. Without a
        // deposit point it is simply hidden.
        if (PickAndDropItem* item = handle.Get()) {
            if (engine::Transform* point = GameEvents::InvokeGetDepositPoint()) {
                item->DepositItem(point->position());
            } else {
                item->gameObject().SetActive(false);
            }
        }
        co_await Errand::Delay(kItemFlightSeconds);
        if (!self) co_return;
    }

    std::vector<PickAndDropItem*> deposited;
    deposited.reserve(items.size());
    for (const auto& handle : items) {
        // Only items that survived reach the machine; one lost on the way is still part of
        // `amount`.
        if (PickAndDropItem* item = handle.Get()) deposited.push_back(item);
    }
    GameEvents::InvokeStartMachine(deposited);
    co_await Errand::Delay(kMachineShowSeconds);
    InventoryManager* manager = self.Get();
    if (manager == nullptr) co_return;
    manager->ClearAll();
    // With a target of 500, an amount of 500 wins, while 350 is passed to DecreaseTarget and play
    // goes on.
    if (amount >= manager->LevelTarget()) {
        GameManager::InvokeChangeGameState(GameState::LevelWin);
    } else {
        if (game::LevelManager* levels = manager->LevelManager.Get()) levels->DecreaseTarget(amount);
        if (manager->BagCapacityManager) manager->BagCapacityManager->OnDeposit();
        GameEvents::InvokeOnCoinUpdate();
    }
    // The only place that reopens the button, so presses are ignored through the machine's wait
    // too.
    manager->isDepositBtnPressed = false;
}

// Empties the lists and nothing else; cash and bag capacity are the caller's business.
void InventoryManager::ClearAll() {
    allCollectableItems.clear();
    HandsItem.clear();
    BagItems.clear();
}

}  // namespace game
