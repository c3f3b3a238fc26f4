// The shipped levels' loot and deposit machine, as the Gameplay scene builds them: every item
// is collectable at its catalogue price and the machine answers the deposit.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/objects/SceneManager.h"
#include "engine/render_model/TextMesh.h"
#include "game/GameplayScene.h"
#include "game/deposit/DepositBehaviours.h"
#include "game/deposit/DepositMachine.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/InventorySetup.h"
#include "game/items/CollectableItem.h"
#include "game/items/LootBehaviours.h"
#include "game/items/PickAndDropItem.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "tests/game/ai/ShippedContentTest.h"

namespace game {
namespace {

// The parameter is the number of the level to play. The test stores it as a preference, loads the
// real Gameplay scene and compares the loot and machine found there with the catalogue and the
// events that serve them.
class ShippedLootTest : public test::ShippedContentTest,
                        public ::testing::WithParamInterface<int> {
protected:
    // Asset types, behaviours and the scene are registered before the test loads the scene. Loot
    // or machines built without their registered behaviours would lack the components looked up
    // below.
    void SetUp() override {
        ShippedContentTest::SetUp();
        inventory::RegisterInventoryAssetTypes();
        items::RegisterLootBehaviours();
        deposit::RegisterDepositBehaviours();
        levels::GameplayScene::Register();
    }
};

TEST_P(ShippedLootTest, EveryItemIsCollectableAtItsPriceAndTheMachineIsWired) {
    // Level 0 is played with the tutorial still open and the others with it done. Both preferences
    // are set before LoadScene, because the scene builds the stored level.
    PreferenceHandler::SetIsTutorialComplete(GetParam() != 0);
    PreferenceHandler::SetLevelNumber(GetParam());
    engine::SceneManager::LoadScene(levels::GameplayScene::Name);
    world.Step(30);

    std::vector<PickAndDropItem*> loot;
    engine::SceneManager::FindObjectsOfType(loot);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(loot.empty());
    for (PickAndDropItem* item : loot) {
        auto* collectable = item->gameObject().GetComponent<CollectableItem>();
        ASSERT_NE(collectable, nullptr) << item->gameObject().name;
        // The data is asked for by id through the event, the same route the game uses, so this
        // also shows that the scene's inventory is answering.
        const ItemData* data = InteractionSystemEvent::InvokeOnGettingItemData(item->ItemId());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->ItemId, item->ItemId());
        EXPECT_EQ(collectable->PriceText->text(), CollectableItem::PriceLabel(data->ItemPrice));
        // The empty bag takes any single item of the catalogue.
        EXPECT_TRUE(InteractionSystemEvent::InvokeCanCollectItem(item->ItemId())) << item->ItemId();
    }
    auto* machine = engine::SceneManager::FindObjectOfType<DepositMachine>();
    ASSERT_NE(machine, nullptr);
    // The event must return the very transform this machine holds, which shows that the machine
    // itself is subscribed.
    EXPECT_EQ(GameEvents::InvokeGetDepositPoint(), machine->depositPoint.Get());
    EXPECT_NE(machine->depositLever.Get(), nullptr);
    EXPECT_NE(machine->depositAmount.Get(), nullptr);
    // The machine's own copy of the target must match the level being played.
    EXPECT_EQ(machine->target,
              engine::SceneManager::FindObjectOfType<LevelManager>()->GetCurrentLevelTarget());
    EXPECT_NE(engine::SceneManager::FindObjectOfType<ItemDepositTrigger>(), nullptr);
    EXPECT_NE(engine::SceneManager::FindObjectOfType<MachineActiveTrigger>(), nullptr);
    EXPECT_NE(GameEvents::InvokeGetBagPackPanel(), nullptr);
}

// One run with the tutorial open (0) and two in normal play (1 and 5).
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLootTest, ::testing::Values(0, 1, 5));

}  // namespace
}  // namespace game
