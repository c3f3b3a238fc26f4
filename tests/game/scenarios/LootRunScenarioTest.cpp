// A whole level won through the on-screen controls: walk to the entrance with the joystick and
// open its door with the interact button, grab two items with the hand, open a cabinet and be
// refused its goblet because the bag is full, open an inner door, fly a candlestick in with
// the crosshair, walk into the deposit area, press deposit and win: the game manager reaches
// its win state, the stored level number grows by one and analytics holds the progression.
// On the way the bag bar follows the bag and the bag button opens the one panel listing it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UiManager.h"
#include "game/inventory/InventoryPanel.h"
#include "game/items/PickAndDropItem.h"
#include "game/player/PlayerRig.h"
#include "tests/game/scenarios/WalkingScenario.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class LootRunScenario : public WalkingScenario {};

TEST_F(LootRunScenario, OpenLootRefusedDepositAndWinLevelOne) {
    // The way in through the south door.
    engine::Random::InitState(2);  // a seed whose level start is the south entrance
    StartLevel(1);
    const Vector3 spawn = player->transform().position();
    ASSERT_NEAR(spawn.x, -4.0f, 0.1f) << "the seed no longer starts at the south entrance";
    ASSERT_NEAR(spawn.z, -9.0f, 0.1f);

    // The entrance door, opened with the interact button.
    ASSERT_NO_FATAL_FAILURE(WalkTo(-4.0f, -8.2f));
    ASSERT_NO_FATAL_FAILURE(Interact({-4.0f, 1.1f, -7.0f}));
    world.Advance(0.8);
    ASSERT_NO_FATAL_FAILURE(WalkTo(-4.0f, -6.0f));

    // The ring, grabbed with the hand: it lands in the bag.
    PickAndDropItem* ring = Item("Ring");
    ASSERT_NE(ring, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkTo(-3.6f, -4.2f));
    AimAt(ring->transform().position());
    Tap(hud::kHandButtonName);
    world.Advance(2.0);
    EXPECT_TRUE(ring->IsCollected());
    EXPECT_FALSE(ring->gameObject().activeSelf());
    EXPECT_NEAR(BagFill(), 250.0f / 500.0f, 1e-4f);

    // The watch next door, the same way.
    PickAndDropItem* watch = Item("Watch");
    ASSERT_NE(watch, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkTo(-1.0f, -3.5f));
    ASSERT_NO_FATAL_FAILURE(WalkTo(1.5f, -3.5f));
    world.Advance(4.0);  // the hand's meter refills
    AimAt(watch->transform().position());
    Tap(hud::kHandButtonName);
    world.Advance(2.0);
    EXPECT_TRUE(watch->IsCollected());
    EXPECT_NEAR(BagFill(), 430.0f / 500.0f, 1e-4f);

    // The bag button opens the HUD's own bag panel, holding the list of both.
    auto* ui = engine::SceneManager::FindObjectOfType<UiManager>();
    ASSERT_NE(ui, nullptr);
    GameObject* panel = ui->BagPackPanel.Get();
    ASSERT_NE(panel, nullptr);
    // Not a second panel on another canvas: the one that sits beside the bag button.
    EXPECT_EQ(panel->transform().parent(),
              GameObject::Find(hud::kBagPackButtonName)->transform().parent());
    auto* list = panel->GetComponent<InventoryPanel>();
    ASSERT_NE(list, nullptr);
    Tap(hud::kBagPackButtonName);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(All<InventoryPanel>().size(), 1u);
    EXPECT_EQ(list->collectedItems.size(), 2u);
    Tap(hud::kBagPackButtonName);
    EXPECT_FALSE(panel->activeInHierarchy());

    // The cabinet opens; its goblet does not fit in the bag (250 + 180 + 90 > 500).
    ASSERT_NO_FATAL_FAILURE(WalkTo(6.0f, -2.2f));
    ASSERT_NO_FATAL_FAILURE(Interact({6.0f, 0.9f, -0.75f}));
    world.Advance(0.8);
    PickAndDropItem* goblet = Item("Goblet");
    ASSERT_NE(goblet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Interact(goblet->transform().position()));
    world.Step(5);
    GameObject* toast = GameObject::Find(hud::kToastTextName);
    ASSERT_NE(toast, nullptr) << "no toast shown";
    EXPECT_EQ(toast->GetComponent<engine::Text>()->text(), "There is no space left for this item");
    EXPECT_FALSE(goblet->IsCollected());
    EXPECT_TRUE(goblet->gameObject().activeSelf());

    // Through the inner door to the candlestick, flown in with the crosshair.
    ASSERT_NO_FATAL_FAILURE(WalkTo(4.0f, -1.4f));
    ASSERT_NO_FATAL_FAILURE(Interact({4.0f, 1.1f, 0.0f}));
    world.Advance(0.8);
    ASSERT_NO_FATAL_FAILURE(WalkTo(4.0f, 1.0f));
    PickAndDropItem* candlestick = Item("Candlestick");
    ASSERT_NE(candlestick, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkTo(3.4f, 1.6f));
    ASSERT_NO_FATAL_FAILURE(Interact(candlestick->transform().position()));
    world.Advance(1.5);
    // Crosshair loot counts as cash but, carried like a hand item, leaves the bag's room alone.
    EXPECT_FALSE(candlestick->gameObject().activeSelf());
    EXPECT_EQ(GameObject::Find(hud::kCoinTargetTextName)->GetComponent<engine::Text>()->text(),
              "490/400");
    EXPECT_NEAR(BagFill(), 430.0f / 500.0f, 1e-4f);

    // Into the deposit area: the deposit button shows and wins the level.
    ASSERT_NO_FATAL_FAILURE(WalkTo(6.2f, 2.4f));
    world.Step(5);
    ASSERT_TRUE(Shown(hud::kDepositButtonName));
    Tap(hud::kDepositButtonName);
    world.Advance(6.0);

    auto* manager = engine::SceneManager::FindObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameState, GameState::LevelWin);
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 2);
    int completed = 0;
    for (const auto& event : AnalyticsEvents()) {
        if (event.value("event", "") == "progression" && event.value("status", "") == "Complete") {
            ++completed;
            EXPECT_EQ(event.value("level", ""), "1");
        }
    }
    EXPECT_EQ(completed, 1);
    world.Advance(3.0);
    EXPECT_TRUE(Shown(hud::kLevelCompleteCanvasName));
}

TEST_F(LootRunScenario, HandButtonTakesLootAimedLowOnItsSide) {
    // The laptop on level 3, seen from a step away with the crosshair low on its near side:
    // the hand lands touching the carpet too, and must still bring the laptop back.
    StartLevel(3);
    PickAndDropItem* laptop = Item("Laptop");
    ASSERT_NE(laptop, nullptr);
    const Vector3 at = laptop->transform().position();
    PlacePlayer({at.x + 2.2f, 0.0f, at.z}, -90.0f);
    world.Step(3);
    AimAt({at.x + 0.15f, 0.04f, at.z});
    world.Step(3);
    ASSERT_TRUE(Shown(hud::kInteractButtonName)) << "the crosshair is not on the laptop";
    Tap(hud::kHandButtonName);
    world.Advance(2.0);
    EXPECT_TRUE(laptop->IsCollected());
    EXPECT_FALSE(laptop->gameObject().activeSelf()) << "in the bag";
    EXPECT_GT(BagFill(), 0.0f);
}

}  // namespace
}  // namespace game::test
