// The swarmer of the level that introduces it takes the first item out of the player's bag,
// runs to its patrol point farthest from the player and vanishes there; the item drops, cheaper,
// and the level cash has lost the item's price.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/states/IdleState.h"
#include "game/ai/states/PatrolState.h"
#include "game/ai/swarmer/SwarmerEnemy.h"
#include "game/ai/swarmer/SwarmerPickUpState.h"
#include "game/ai/states/DieState.h"
#include "engine/ui/Text.h"
#include "game/hud/HudBuilder.h"
#include "game/items/CollectableItem.h"
#include "game/items/PickAndDropItem.h"
#include "game/persistence/variables/Int.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using SwarmerScenario = GameplayScenario;

// Follows one item through the theft. Price and cash are noted while it is in the bag, compared at
// the step the swarmer is first seen carrying it, and the item is checked again once the swarmer
// has vanished.
TEST_F(SwarmerScenario, SwarmerStealsTheFirstBagItemFleesToTheFarthestPointAndDropsItCheaper) {
    StartLevel(3);
    const auto swarmers = All<SwarmerEnemy>();
    ASSERT_EQ(swarmers.size(), 1u);
    SwarmerEnemy* swarmer = swarmers[0];
    const auto loot = All<PickAndDropItem>();
    ASSERT_FALSE(loot.empty());
    PickAndDropItem* item = loot[0];
    auto* collectable = item->GetComponent<CollectableItem>();
    ASSERT_NE(collectable, nullptr);
    auto cash = engine::Assets::Get<BaseArchitecture::Variables::Int>("CurrentCurrency");
    ASSERT_NE(cash, nullptr);

    // The item comes back with the hand and goes into the bag.
    item->ItemCollected();
    item->AddItemInInventory(false);
    world.Step(2);
    ASSERT_FALSE(item->gameObject().activeSelf()) << "in the bag";
    const int price = collectable->GetItemPrice();
    // With a price of zero the cash check below would pass without anything having been taken off.
    ASSERT_GT(price, 0);
    const int cashWithItem = cash->Value;
    int vanished = 0;
    DieState::OnEnemyDied.Subscribe({this, "vanish", [&](engine::GameObject* go, Enemy*) {
                                         if (go == &swarmer->gameObject()) ++vanished;
                                     }});

    // Once it is calm, the player steps into plain view a few metres ahead of it.
    bool placed = false;
    // Up to 40 seconds at 60 steps a second, trying again after each step until the swarmer is
    // calm and has free space ahead.
    for (int i = 0; i < 60 * 40 && !placed; ++i) {
        world.Step();
        if (!swarmer->IsInState<IdleState>() && !swarmer->IsInState<PatrolState>()) continue;
        const engine::Vector3 eyes = swarmer->transform().position() + engine::Vector3(0, 1.0f, 0);
        const engine::Vector3 ahead = swarmer->transform().forward();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(eyes, ahead, hit, 3.5f,
                                     engine::LayerMask::Of(engine::Layers::Default))) {
            continue;
        }
        // The spot lies within the 3.5 units the ray found clear, so nothing on the Default layer
        // stands between the two at that height. The yaw faces the swarmer: for ahead at (0, 0,
        // -1), atan2(0, 1) is 0, which looks along +z.
        PlacePlayer(swarmer->transform().position() + ahead * 2.6f,
                    std::atan2(-ahead.x, -ahead.z) * 57.29578f);
        placed = true;
    }
    ASSERT_TRUE(placed);

    bool carried = false;
    for (int i = 0; i < 60 * 20 && !carried; ++i) {
        world.Step();
        // Both parts are needed: the pick-up state alone would not show that it holds this item.
        // The loop ends on the first step where both hold, so the checks below see the start of
        // the flight.
        carried = swarmer->IsInState<SwarmerPickUpState>() && swarmer->swarmerPickUp->Item() == item;
    }
    ASSERT_TRUE(carried) << "the swarmer never stole the item";
    EXPECT_EQ(cash->Value, cashWithItem - price) << "the stolen price leaves the level cash";
    {
        engine::GameObject* counter = engine::GameObject::Find(hud::kCoinTargetTextName);
        ASSERT_NE(counter, nullptr);
        const std::string shown = counter->GetComponent<engine::Text>()->text();
        // Only the part before the slash is the cash: "150/1000" gives "150". Without a slash the
        // whole text is compared.
        EXPECT_EQ(shown.substr(0, shown.find('/')), std::to_string(cashWithItem - price))
            << "the HUD counter shows the loss: " << shown;
    }
    EXPECT_TRUE(item->transform().IsChildOf(swarmer->transform())) << "carried off";
    const int target = swarmer->swarmerPickUp->currentIndex;
    // Compared in the same step as the theft, because the farthest point depends on where the
    // player is and could change later.
    EXPECT_EQ(target, swarmer->swarmerPickUp->GetFarthestPointIndex());
    const engine::Vector3 goal = swarmer->swarmerPickUp->patrolPoints[static_cast<std::size_t>(target)];

    EXPECT_LT((swarmer->agent.Get()->destination() - goal).magnitude(), 0.5f) << "runs for it";
    // Measured at the start of the flight, for comparison with where it ends: from 6 units away it
    // must finish less than 5 from the goal.
    const float startDistance = (swarmer->transform().position() - goal).magnitude();
    // Stops on the step that reports the vanishing, so the positions read next are those of that
    // moment.
    for (int i = 0; i < 60 * 20 && vanished == 0; ++i) world.Step();
    ASSERT_EQ(vanished, 1);
    EXPECT_FALSE(swarmer->gameObject().activeSelf());
    // It vanishes at the point and the item drops where it vanished.
    const engine::Vector3 gone = swarmer->transform().position();
    EXPECT_LT((gone - goal).magnitude(), startDistance - 1.0f) << "it ran towards the point";
    EXPECT_LT(engine::Vector3(gone.x - goal.x, 0, gone.z - goal.z).magnitude(), 1.0f)
        << "it vanished at the farthest point";
    const engine::Vector3 at = item->transform().position();
    EXPECT_LT(engine::Vector3(at.x - gone.x, 0, at.z - gone.z).magnitude(), 1.0f)
        << "dropped where the swarmer vanished";
    EXPECT_TRUE(item->gameObject().activeSelf()) << "loose again";
    // activeSelf says nothing about the parent, so this also checks that the item no longer hangs
    // under the inactive swarmer.
    EXPECT_FALSE(item->transform().IsChildOf(swarmer->transform()));
    // A tenth comes off in whole numbers, with the cut rounded down: 155 loses 1550 / 100 = 15 and
    // becomes 140. A price below 10 would lose nothing.
    EXPECT_EQ(collectable->GetItemPrice(), price - price * 10 / 100);
    DieState::OnEnemyDied.Clear();
}

}  // namespace
}  // namespace game::test
