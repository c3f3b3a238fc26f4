// Carried loot: where a drop lands, the drop sound, the crosshair's bag flight and its refusal,
// the thief's price cut, deposit offsets, and an item that keeps its size through all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/physics/Rigidbody.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/Outline.h"
#include "engine/render_model/TextMesh.h"
#include "tests/game/items/LootFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using loot_test::LootFixture;

// Tests here share one scene: a bag with room for 100, the camera at eye height (0, 1.6, 0) with
// no rotation, so it looks along +z, and a bag icon as the goal of the crosshair flight. A test
// places loot, steps the world so the item is set up, calls the item or its CollectableItem
// directly, then advances time and reads the fixture's recorded sounds, toasts and collected
// events.
class CarriedItemTest : public LootFixture {
protected:
    // The base SetUp must run first, because AddInventory needs the level manager and bag it
    // makes, and camObject is null until then.
    void SetUp() override {
        LootFixture::SetUp();
        AddInventory(100);
        camObject->transform().SetPosition({0, 1.6f, 0});
        bagIcon = MakeBagIcon();
    }

    // The rendered size of an item: its drawn cube's world scale.
    static Vector3 DrawnSize(const PickAndDropItem& item) {
        // The scale is read on the drawn mesh rather than on the item's root, so a shrink applied
        // anywhere above the mesh shows up in the result.
        const auto* mesh =
            item.gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
        return mesh != nullptr ? mesh->transform().lossyScale() : Vector3::zero;
    }

    engine::RectTransform* MakeBagIcon() {
        GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Hud");
        GameObject* icon = GameObject::CreateWith<engine::RectTransform>("BagIcon",
                                                                         &canvas->transform());
        // The cast is valid because CreateWith<RectTransform> gave the object a RectTransform as
        // its transform.
        return static_cast<engine::RectTransform*>(&icon->transform());
    }

    // Belongs to its scene object, not to the test. It is passed to OnInteract, where a null icon
    // means that no flight starts.
    engine::RectTransform* bagIcon = nullptr;
};

// One view from the eye at (0, 1.6, 0): whether a wall stands in front of it, and the drop point
// expected. The name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
struct DropCase {
    const char* name;
    bool wall;
    Vector3 expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DropCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropTargetTest : public CarriedItemTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTargetTest, ADropLandsJustAboveWhatTheViewHitsOrThreeUnitsAhead) {
    const DropCase& c = GetParam();
    if (c.wall) Wall({0, 1.6f, 1.05f}, {4, 4, 0.1f});  // its face 1 unit ahead of the eye
    // Placed well off the line of sight, so the view ray can meet the wall but not the item
    // itself.
    PickAndDropItem* item = Loot("Vase", {5, 0.2f, 5});
    world.Step(3);
    const Vector3 target = item->GetTargetPosition();
    EXPECT_NEAR(target.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(target.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(target.z, c.expected.z, 1e-3f);
}

// With the wall the ray hits (0, 1.6, 1.0) and the target is raised by 0.2 to y = 1.8. With
// nothing to hit, the target is the eye plus 3 units forward, with no lift: (0, 1.6, 3.0).
const DropCase kDropCases[] = {
    {"WallOneUnitAhead", true, {0, 1.8f, 1.0f}},
    {"NothingWithinReach", false, {0, 1.6f, 3.0f}},
};
INSTANTIATE_TEST_SUITE_P(Rules, DropTargetTest, ::testing::ValuesIn(kDropCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CarriedItemTest, ADroppedItemFallsLoosePlaysDropOnceAndKeepsItsSize) {
    // The box is 1 unit high and centred at y = -0.5, so its top is at y = 0. The 0.3 high item at
    // y = 0.15 therefore starts out resting on it.
    Wall({0, -0.5f, 0}, {20, 1, 20}, "Floor");
    // Three different side lengths, so a restore that mixed up axes or applied one uniform size
    // would fail the checks below.
    PickAndDropItem* item = Loot("Vase", {0, 0.15f, 2}, {0.4f, 0.3f, 0.2f});
    world.Step(3);
    // Taken before the flight begins, since the shrink changes the scale that the later reading is
    // compared with.
    const Vector3 size = DrawnSize(*item);
    // Grabbed, shrunk by a bag flight that was cut short, then dropped from the hand.
    auto* collectable = item->gameObject().GetComponent<CollectableItem>();
    collectable->OnInteract(bagIcon);
    world.Step(5);
    item->ItemCollected();
    item->DropItem();
    world.Advance(2.0);

    EXPECT_FALSE(item->IsCollected());
    EXPECT_FALSE(collectable->isCollected);
    EXPECT_FALSE(item->gameObject().GetComponent<engine::Rigidbody>()->isKinematic());
    // Counted rather than searched for, so a second "drop" from the same fall fails the test.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "drop"), 1);
    const Vector3 after = DrawnSize(*item);
    EXPECT_NEAR(after.x, size.x, 1e-4f);
    EXPECT_NEAR(after.y, size.y, 1e-4f);
    EXPECT_NEAR(after.z, size.z, 1e-4f);
    EXPECT_LT(item->transform().position().y, 1.0f);  // resting on the floor, not in the air
}

TEST_F(CarriedItemTest, TheCrosshairFliesAnItemIntoTheBagAsAHandItem) {
    PickAndDropItem* item = Loot("Box", {0, 1.6f, 2});
    world.Step(3);
    auto* collectable = item->gameObject().GetComponent<CollectableItem>();
    collectable->OnInteract(bagIcon);
    // Waits for the shrink and then the flight, which run one after the other, plus 0.1 s of slack
    // for frame rounding.
    world.Advance(item->TimeToShrink + PickAndDropItem::kBagFlightSeconds + 0.1);

    EXPECT_FALSE(item->gameObject().activeSelf());
    // Fatal on failure, because the next lines index the first entry.
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].item, item);
    EXPECT_TRUE(collected[0].hand);
    EXPECT_TRUE(collectable->isCollected);
    // Box costs 60, and its price reaches the cash at once, without passing through the deposit
    // machine.
    EXPECT_EQ(Cash(), 60);
    EXPECT_EQ(bag->GetCurrentCapacity(), 0);  // crosshair loot takes no bag room
    for (const char* sound : {"ItemShrink", "Whoosh"}) {
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), sound), sounds.end()) << sound;
    }
}

// The bag holds 100 and Box takes 60, which leaves 40. Globe needs 41, so it misses by one: 60 +
// 41 = 101.
TEST_F(CarriedItemTest, AFullBagRefusesTheCrosshairItemWithAToastAndTheItemStays) {
    // Raising the event with hand = false puts Box in the bag directly. The fixture records this
    // event too, which is why one entry is expected at the end.
    InteractionSystemEvent::InvokeOnCollected(Loot("Box", {3, 0.2f, 3}), false);  // 60 of 100
    // The shelf's top is at 1.4 + 0.05 = 1.45, exactly the underside of the 0.3 high item centred
    // at 1.6. Without it the item would fall and the position check would fail.
    Wall({0, 1.4f, 2}, {1, 0.1f, 1});                                             // a shelf
    PickAndDropItem* item = Loot("Globe", {0, 1.6f, 2});                          // 41
    world.Step(3);
    const Vector3 before = item->transform().position();
    auto* collectable = item->gameObject().GetComponent<CollectableItem>();
    collectable->OnInteract(bagIcon);
    world.Advance(1.0);

    // Comparing the whole list also rules out a repeated toast.
    EXPECT_EQ(toasts, (std::vector<std::string>{"There is no space left for this item"}));
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_FALSE(collectable->isCollected);
    EXPECT_TRUE(collectable->isInteract);
    // The tolerance of 0.05 leaves room for the body to settle on the shelf.
    EXPECT_NEAR((item->transform().position() - before).magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(collected.size(), 1u);  // only the bag item
}

// A null icon must end the call quietly: the item stays, nothing is collected, and the refusal
// toast of a full bag does not appear either.
TEST_F(CarriedItemTest, WithoutABagIconTheCrosshairDoesNothing) {
    PickAndDropItem* item = Loot("Box", {0, 1.6f, 2});
    world.Step(3);
    item->gameObject().GetComponent<CollectableItem>()->OnInteract(nullptr);
    world.Advance(1.0);
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_TRUE(collected.empty());
    EXPECT_TRUE(toasts.empty());
}

// The catalogue price of an item before and after one drop by a thief. The id also serves as the
// test's name, so an id can appear in the table just once.
struct PriceCutCase {
    const char* id;
    int before;
    int after;
};

class ThiefPriceTest : public CarriedItemTest, public ::testing::WithParamInterface<PriceCutCase> {
};

TEST_P(ThiefPriceTest, AnItemAThiefDropsLosesTenPercentTruncated) {
    const PriceCutCase& c = GetParam();
    PickAndDropItem* item = Loot(c.id, {0, 0.2f, 2});
    world.Step(3);
    auto* collectable = item->gameObject().GetComponent<CollectableItem>();
    ASSERT_EQ(collectable->GetItemPrice(), c.before);
    GameObject* hand = world.Create("EnemyHand");
    // Picking up parents the item to the given hand and marks it collected. EnemyDropItem must
    // undo both, as well as cut the price.
    item->PickItem(&hand->transform());
    EXPECT_TRUE(collectable->isCollected);
    EXPECT_EQ(item->transform().parent(), &hand->transform());
    item->EnemyDropItem();
    EXPECT_EQ(item->transform().parent(), nullptr);
    EXPECT_FALSE(collectable->isCollected);
    EXPECT_EQ(collectable->GetItemPrice(), c.after);
    // The cut has to reach the catalogue entry, which is looked up by id, and not just the price
    // the item itself reports.
    EXPECT_EQ(InteractionSystemEvent::InvokeOnGettingItemData(c.id)->ItemPrice, c.after);
}

// The tenth is truncated before it is subtracted: 55 loses 5 (from 5.5) and gives 50, 9 loses 0
// (from 0.9) and stays 9, 120 loses 12 and gives 108. Truncating the reduced price instead would
// give 49 and 8 for the first two.
const PriceCutCase kPriceCuts[] = {{"Perfume", 55, 50}, {"Pin", 9, 9}, {"Vase", 120, 108}};
INSTANTIATE_TEST_SUITE_P(Rules, ThiefPriceTest, ::testing::ValuesIn(kPriceCuts),
                         [](const auto& param) { return std::string(param.param.id); });

// Sofa is not in the catalogue. A lookup that fell back to the first entry would overwrite the
// price of Vase, so that entry must still read 120.
TEST_F(CarriedItemTest, APriceChangeOfAnUnknownItemLeavesTheCatalogueAlone) {
    PickAndDropItem* item = Loot("Sofa", {0, 0.2f, 2});
    world.Step(3);
    item->gameObject().GetComponent<CollectableItem>()->UpdateItemPrice(1);
    EXPECT_EQ(catalogue->Inventories.front().ItemPrice, 120);
}

// DepositOffsetFor is static and takes its random draws as arguments, so no world is needed. Draws
// 2 to 5 give steps of 0.5, 0.333, 0.25 and 0.2.
TEST(DepositOffsetTest, OffsetsAreOneOverTheDrawWithIndependentSigns) {
    for (int a = 2; a <= 5; ++a) {
        const float step = 1.0f / static_cast<float>(a);
        EXPECT_EQ(PickAndDropItem::DepositOffsetFor(a, 0.2f, 0.7f), Vector3(step, 0, -step));
        // Below 0.5 the sign is plus, and 0.5 itself already counts as minus. The pair 0.5 and
        // 0.49 pins that boundary from both sides.
        EXPECT_EQ(PickAndDropItem::DepositOffsetFor(a, 0.5f, 0.49f), Vector3(-step, 0, step));
    }
}

TEST_F(CarriedItemTest, ADepositedItemLandsOnTheHopperRisesAndHides) {
    // The machine's top is at y = 1.0, and the hopper's trigger fills the 0.1 above it. A trigger
    // does not hold a body up, so it is this solid box that stops the fall.
    GameObject* machine = Wall({0, 0.5f, 4}, {1, 1, 1});
    GameObject* hopper = world.Create("Hopper");
    hopper->transform().SetPosition({0, 1.05f, 4});
    hopper->tag = "Floor";
    hopper->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3(1.2f, 0.1f, 1.2f))->isTrigger =
        true;
    (void)machine;
    PickAndDropItem* item = Loot("Vase", {3, 0.2f, 0});
    world.Step(3);
    item->gameObject().SetActive(false);  // in the bag
    // OnDeposit comes before DepositItem, while the item is still inactive. DepositItem then has
    // to bring it back into view above the hopper.
    item->OnDeposit();
    item->DepositItem({0, 1.6f, 4});
    // At 0.4 s the item must still be visible. By 2.4 s in total it must be hidden again, so the
    // two checks bracket the moment it disappears.
    world.Advance(0.4);
    EXPECT_TRUE(item->gameObject().activeSelf());
    world.Advance(2.0);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "ItemDropDeposit"), sounds.end());
    EXPECT_TRUE(item->gameObject().GetComponent<CollectableItem>()->IsDeposit());
}

TEST_F(CarriedItemTest, TheLabelShowsTheCataloguePrice) {
    PickAndDropItem* item = Loot("Vase", {0, 0.2f, 2});
    world.Step(3);
    auto* collectable = item->gameObject().GetComponent<CollectableItem>();
    ASSERT_NE(collectable->PriceText.Get(), nullptr);
    EXPECT_EQ(collectable->PriceText->text(), "$ 120");
    EXPECT_EQ(collectable->PriceText->gameObject().layer(), engine::Layers::PriceTag);
}

TEST_F(CarriedItemTest, HoveringADepositedOrCollectedItemNeitherOutlinesNorAdvancesTheTutorial) {
    // The fixture marks the tutorial complete, so it has to be reopened here for hovering to count
    // as a step.
    PreferenceHandler::SetIsTutorialComplete(false);
    int tutorialSteps = 0;
    // The lambda refers to a local counter, so the event must not fire once the test body has
    // returned. TearDown clears the tutorial events.
    InteractionTutorialEvents::OnCrosshairItem.Subscribe(
        engine::Delegate<void()>(this, "step", [&tutorialSteps] { ++tutorialSteps; }));
    PickAndDropItem* deposited = Loot("Vase", {0, 0.2f, 2});
    PickAndDropItem* held = Loot("Clock", {1, 0.2f, 2});
    PickAndDropItem* loose = Loot("Box", {2, 0.2f, 2});
    world.Step(3);
    auto collectable = [](PickAndDropItem* i) {
        return i->gameObject().GetComponent<CollectableItem>();
    };
    collectable(deposited)->SetDepositStatus();
    collectable(held)->isCollected = true;
    for (PickAndDropItem* i : {deposited, held}) {
        collectable(i)->OnHoverEnter();
        EXPECT_FALSE(collectable(i)->outline->enabled());
    }
    EXPECT_EQ(tutorialSteps, 0);
    // The loose item is the control: it shows that the outline and the subscription do work, so
    // the zero above comes from the other items' state.
    collectable(loose)->OnHoverEnter();
    EXPECT_TRUE(collectable(loose)->outline->enabled());
    EXPECT_EQ(tutorialSteps, 1);
}

}  // namespace
}  // namespace game
