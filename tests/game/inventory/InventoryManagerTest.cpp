// The bag counted in money, hand and bag items, drops, the target flag, the thief's share and
// the deposit that wins the level or lowers what remains of its target.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/system/Log.h"
#include "engine/objects/Time.h"
#include "engine/input/Input.h"
#include "game/core/GameEvents.h"
#include "tests/game/items/LootFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using loot_test::LootFixture;

// --- capacity in money --------------------------------------------------------------------

struct CapacityCase {
    const char* name;
    int total;
    // Room already used before the item is offered, in money.
    int current;
    int price;
    bool fits;
};

void PrintTo(const CapacityCase& c, std::ostream* os) {
    *os << c.name;
}

// The capacity rule needs no game world, so the manager is built directly and this suite does
// without the loot fixture.
class BagCapacityTest : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(BagCapacityTest, AnItemTakesAsMuchRoomAsItsPrice) {
    const CapacityCase& c = GetParam();
    BagCapacityManager bag;
    bag.SetTotalCapacity(c.total);
    // AddCapacity raises the room in use and leaves the total alone. With a total of 100 and 60 in
    // use, a price of 40 fits exactly and 41 does not.
    bag.AddCapacity(c.current);
    EXPECT_EQ(bag.CanBagHasCapacity(c.price), c.fits);
}

// In the last row 60 + 2147483647 is more than a 32-bit int can hold. A sum that wrapped to a
// negative number would look as if it fitted, so the rule has to hold without relying on that sum.
const CapacityCase kCapacityCases[] = {
    {"ExactFitFits", 100, 60, 40, true},
    {"OneOverIsRefused", 100, 60, 41, false},
    {"EmptyBagTakesItsWholeCapacity", 100, 0, 100, true},
    {"FullBagTakesAFreeItem", 100, 100, 0, true},
    {"AHugePriceDoesNotWrapIntoFitting", 100, 60, 2147483647, false},
};
INSTANTIATE_TEST_SUITE_P(Rules, BagCapacityTest, ::testing::ValuesIn(kCapacityCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Starts each test with an inventory whose bag holds 100. The steps let it start before the first
// item event is raised.
class InventoryTest : public LootFixture {
protected:
    void SetUp() override {
        LootFixture::SetUp();
        AddInventory(100);
        world.Step(2);
    }
};

TEST_F(InventoryTest, BagItemsFillTheBagHandItemsDoNotAndBothAreCash) {
    PickAndDropItem* box = Loot("Box", {0, 0, 5});    // 60
    PickAndDropItem* lamp = Loot("Lamp", {1, 0, 5});  // 40
    PickAndDropItem* vase = Loot("Vase", {2, 0, 5});  // 120, carried in the hand
    // The flag tells where the item goes: false puts it in the bag, true in the hand. Box and vase
    // together give 60 + 120 = 180 in cash, but only the box's 60 counts against the bag.
    InteractionSystemEvent::InvokeOnCollected(box, false);
    InteractionSystemEvent::InvokeOnCollected(vase, true);
    EXPECT_EQ(bag->GetCurrentCapacity(), 60);
    EXPECT_EQ(Cash(), 180);
    EXPECT_TRUE(InteractionSystemEvent::InvokeCanCollectItem("Lamp"));    // 60 + 40 = 100
    EXPECT_FALSE(InteractionSystemEvent::InvokeCanCollectItem("Globe"));  // 60 + 41 > 100
    InteractionSystemEvent::InvokeOnCollected(lamp, false);
    EXPECT_EQ(bag->GetCurrentCapacity(), 100);
    EXPECT_EQ(inventoryManager->BagItems.size(), 2u);
    EXPECT_EQ(inventoryManager->HandsItem.size(), 1u);
    EXPECT_EQ(inventoryManager->allCollectableItems.size(), 3u);
    const auto listed = InteractionSystemEvent::InvokeOnGettingBagColectedItems();
    ASSERT_TRUE(listed.has_value());
    // The provider lists the bag items alone, in the order they were collected; the vase in the
    // hand is left out.
    EXPECT_EQ(*listed, (std::vector<PickAndDropItem*>{box, lamp}));
}

// Collecting does not enforce the capacity. Box and Globe come to 60 + 41 = 101 in a bag of 100,
// so the used room stays at 60 while the list and the cash take both items. A caller that wants to
// refuse the item has to ask InvokeCanCollectItem beforehand.
TEST_F(InventoryTest, ABagItemBeyondCapacityIsLoggedAndKeptWithoutFillingTheBag) {
    InteractionSystemEvent::InvokeOnCollected(Loot("Box", {0, 0, 5}), false);
    InteractionSystemEvent::InvokeOnCollected(Loot("Globe", {1, 0, 5}), false);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "not enough capacity"));
    EXPECT_EQ(bag->GetCurrentCapacity(), 60);
    EXPECT_EQ(inventoryManager->BagItems.size(), 2u);
    EXPECT_EQ(Cash(), 101);
}

TEST_F(InventoryTest, DroppingGivesTheRoomAndTheCashBackAndTheItemCanBeCollectedAgain) {
    PickAndDropItem* box = Loot("Box", {0, 0, 5});
    PickAndDropItem* vase = Loot("Vase", {1, 0, 5});
    InteractionSystemEvent::InvokeOnCollected(box, false);
    InteractionSystemEvent::InvokeOnCollected(vase, true);
    // Dropping the box frees its 60 in the bag and takes 60 off the cash, leaving the vase's 120.
    // The vase never used bag room, so dropping it changes the cash alone.
    InteractionSystemEvent::InvokeOnDropped(box);
    EXPECT_EQ(bag->GetCurrentCapacity(), 0);
    EXPECT_EQ(Cash(), 120);
    InteractionSystemEvent::InvokeOnDropped(vase);
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(inventoryManager->allCollectableItems.empty());
    // A second drop of an item that is no longer held changes nothing.
    InteractionSystemEvent::InvokeOnDropped(box);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(bag->GetCurrentCapacity(), 0);

    InteractionSystemEvent::InvokeOnCollected(box, false);
    EXPECT_EQ(bag->GetCurrentCapacity(), 60);
    EXPECT_EQ(Cash(), 60);
}

// Reaching the target exactly is enough, and items in the hand count: 60 in the bag and 40 in the
// hand meet 100. After the lamp is dropped 60 remains, so the flag goes back to false.
TEST_F(InventoryTest, TheTargetFlagFollowsTheCarriedCashAndADropChecksTheBag) {
    level->levelTarget = 100;
    int completions = 0;
    GameEvents::OnTargetComplete.Subscribe(
        engine::Delegate<void()>(this, "done", [&completions] { ++completions; }));
    PickAndDropItem* box = Loot("Box", {0, 0, 5});
    PickAndDropItem* lamp = Loot("Lamp", {1, 0, 5});
    InteractionSystemEvent::InvokeOnCollected(box, false);
    EXPECT_FALSE(targetMet->Value);
    EXPECT_EQ(completions, 0);
    InteractionSystemEvent::InvokeOnCollected(lamp, true);  // 60 + 40 reaches 100
    EXPECT_TRUE(targetMet->Value);
    EXPECT_EQ(completions, 1);
    InteractionSystemEvent::InvokeOnDropped(lamp);  // the bag holds 60 of 100
    EXPECT_FALSE(targetMet->Value);
}

TEST_F(InventoryTest, TheThiefGetsTheOldestBagItemButNothingDuringADeposit) {
    PickAndDropItem* box = Loot("Box", {0, 0, 5});
    PickAndDropItem* lamp = Loot("Lamp", {1, 0, 5});
    InteractionSystemEvent::InvokeOnCollected(box, false);
    InteractionSystemEvent::InvokeOnCollected(lamp, false);
    // Items in the bag are inactive. Setting this by hand lets the test see that giving the box
    // away switches it on again.
    box->gameObject().SetActive(false);  // in the bag
    // The box was collected first and so is taken first. It leaves the bag completely: used room
    // and cash both fall from 100 to 40.
    EXPECT_EQ(GameEvents::InvokeGetBagPackItem(), box);
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_EQ(bag->GetCurrentCapacity(), 40);
    EXPECT_EQ(Cash(), 40);
    EXPECT_EQ(inventoryManager->BagItems.size(), 1u);

    inventoryManager->OnDepositButtonPressed();
    // The lamp was still in the bag when the button was pressed, so the null answer comes from the
    // running deposit and not from an empty bag.
    EXPECT_EQ(GameEvents::InvokeGetBagPackItem(), nullptr);
}

TEST_F(InventoryTest, TheBagPowerUpAddsHalfTheBaseCapacityOncePerGameplayStart) {
    // The base capacity and the bag's current total are separate values, so both are set to 75 to
    // start from a known state.
    inventoryManager->TotalBagCapacity = 75;
    bag->SetTotalCapacity(75);
    bagPowerUp->SetValue(true);
    GameManager::onGameplay.Invoke();
    // Half of 75 is 37.5, which is cut to 37, giving 75 + 37 = 112.
    EXPECT_EQ(bag->GetTotalCapacity(), 112);
    bagPowerUp->SetValue(false);
    GameManager::onGameplay.Invoke();
    // Starting gameplay again without the power-up neither adds another 37 nor takes the first one
    // back.
    EXPECT_EQ(bag->GetTotalCapacity(), 112);
}

TEST_F(InventoryTest, CatalogueLookupsWarnAboutUnknownAndDuplicateIds) {
    // An unknown id logs a warning but still returns an entry, here the one for Vase. A non-null
    // answer is therefore no proof that the id exists; compare ItemId to find out.
    const ItemData* unknown = InteractionSystemEvent::InvokeOnGettingItemData("Sofa");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->ItemId, "Vase");
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "Key Not Found"));

    catalogue->Inventories.push_back({"Clock", 999, nullptr});
    // The added entry is noticed when the catalogue is refreshed. The first Clock keeps its price
    // of 45 and the duplicate's 999 is ignored.
    inventoryManager->InventoryItemData->Refresh();
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "Duplicate item name detected: Clock"));
    EXPECT_EQ(InteractionSystemEvent::InvokeOnGettingItemData("Clock")->ItemPrice, 45);
}

// --- the deposit ----------------------------------------------------------------------------

struct DepositCase {
    const char* name;
    int target;
    std::vector<const char*> items;  // collected into the hand, so the bag never refuses
    bool wins;
    // The target left on the level afterwards. A win leaves it as it was; otherwise it is the
    // target minus the cash carried.
    int targetAfter;
};

void PrintTo(const DepositCase& c, std::ostream* os) {
    *os << c.name;
}

class DepositTest : public InventoryTest, public ::testing::WithParamInterface<DepositCase> {};

TEST_P(DepositTest, ADepositWinsWhenItCoversWhatRemainsOfTheTargetElseLowersIt) {
    const DepositCase& c = GetParam();
    level->levelTarget = c.target;
    GameObject* point = world.Create("DepositPoint");
    point->transform().SetPosition({0, 2, 0});
    GameEvents::GetDepositPoint.Register(engine::Delegate<engine::Transform*()>(
        this, "point", [point] { return &point->transform(); }));
    int machineRuns = 0;
    std::size_t machineItems = 0;
    // Takes the place of the machine and records how often it was started and with how many items.
    // Both providers are registered before the press, because the deposit asks for them while it
    // runs.
    GameEvents::StartMachine.Register(engine::Delegate<void(std::vector<PickAndDropItem*>)>(
        this, "machine", [&](const std::vector<PickAndDropItem*>& items) {
            ++machineRuns;
            machineItems = items.size();
        }));
    int coinUpdates = 0;
    float x = 0.0f;
    for (const char* id : c.items) {
        InteractionSystemEvent::InvokeOnCollected(Loot(id, {x, 0.2f, 5}), true);
        x += 1.0f;
    }
    // Read before the press, since the deposit brings the carried cash down to 0 and the score is
    // compared with this value.
    const int carried = Cash();
    // Subscribed after collecting, so that only coin updates from the deposit onwards are counted.
    GameEvents::OnCoinUpdate.Subscribe(
        engine::Delegate<void()>(this, "coins", [&coinUpdates] { ++coinUpdates; }));

    inventoryManager->OnDepositButtonPressed();
    inventoryManager->OnDepositButtonPressed();  // a second press while it runs is ignored
    // The time allowed grows with the load: one item gets 0.75 + 2.5 = 3.25 seconds and four get
    // 5.5.
    world.Advance(0.75 * static_cast<double>(c.items.size()) + 2.5);

    EXPECT_EQ(machineRuns, 1);
    EXPECT_EQ(machineItems, c.items.size());
    EXPECT_EQ(score->Value, carried);
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(inventoryManager->allCollectableItems.empty());
    EXPECT_FALSE(inventoryManager->isDepositBtnPressed);
    EXPECT_EQ(bag->GetCurrentCapacity(), 0);
    EXPECT_EQ(level->levelTarget, c.targetAfter) << "carried " << carried;
    if (c.wins) {
        EXPECT_EQ(states, (std::vector<GameState>{GameState::LevelWin}));
    } else {
        EXPECT_TRUE(states.empty());
        EXPECT_GE(coinUpdates, 1);
    }
}

// A Pin is worth 9, a Lamp 40, a Clock 45 and a Vase 120. Vase and Clock equal 165 and win on the
// exact amount. Pin and Lamp make 49, leaving 100 - 49 = 51, and four Pins make 36, leaving 64.
const DepositCase kDepositCases[] = {
    {"EqualToTheTargetWins", 165, {"Vase", "Clock"}, true, 165},
    {"AboveTheTargetWins", 100, {"Vase"}, true, 100},
    {"ShortLowersTheTarget", 100, {"Pin", "Lamp"}, false, 51},
    {"ThirtySixAgainstAHundredLeavesSixtyFour", 100, {"Pin", "Pin", "Pin", "Pin"}, false, 64},
};
INSTANTIATE_TEST_SUITE_P(Rules, DepositTest, ::testing::ValuesIn(kDepositCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(InventoryTest, TheDepositWaitsCountGameTimeSoAPauseHoldsIt) {
    level->levelTarget = 100;
    InteractionSystemEvent::InvokeOnCollected(Loot("Vase", {0, 0.2f, 5}), true);
    // With the time scale at 0, five seconds of advancing are no game time at all. The deposit has
    // begun, as its flag shows, but gets no further until the scale is back at 1; then 2.5 seconds
    // are enough to win.
    engine::Time::SetTimeScale(0.0f);
    inventoryManager->OnDepositButtonPressed();
    world.Advance(5.0);
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(inventoryManager->isDepositBtnPressed);
    engine::Time::SetTimeScale(1.0f);
    world.Advance(2.5);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::LevelWin}));
}

TEST_F(InventoryTest, TheHKeyDeposits) {
    level->levelTarget = 100;
    InteractionSystemEvent::InvokeOnCollected(Loot("Vase", {0, 0.2f, 5}), true);
    // The key press is only queued here and takes effect on the next step. The release is queued
    // after that step, so the press is seen on its own frame.
    engine::Input::QueueKeyDown(engine::KeyCode::H);
    world.Step(1);
    engine::Input::QueueKeyUp(engine::KeyCode::H);
    EXPECT_TRUE(inventoryManager->isDepositBtnPressed);
    world.Advance(2.5);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::LevelWin}));
}

TEST_F(InventoryTest, TheHudsDepositPressReachesTheInventory) {
    InteractionSystemEvent::InvokeOnCollected(Loot("Vase", {0, 0.2f, 5}), true);
    // Goes through the game event instead of calling the manager, which shows that the inventory
    // is subscribed to it.
    GameEvents::InvokeOnDepositPressed();
    EXPECT_TRUE(inventoryManager->isDepositBtnPressed);
    EXPECT_EQ(GameEvents::InvokeGetBagPackPanel(), inventoryManager->BagPackPanel.Get());
}

}  // namespace
}  // namespace game
