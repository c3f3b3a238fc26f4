// Price tags on the side of an item that faces the camera, and the scanner that shows the tags
// and outlines of items in its screen area unless something stands in the way.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render_model/Outline.h"
#include "engine/render_model/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/items/ItemHeighlight.h"
#include "game/items/ItemScannerManager.h"
#include "tests/game/items/LootFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using loot_test::LootFixture;

struct SideCase {
    const char* name;
    Vector3 local;
    Vector3 side;
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

class TagSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(TagSideTest, TheLargestAxisWinsAndTiesGoToTheLaterAxis) {
    EXPECT_EQ(ItemHeighlight::ChooseSide(GetParam().local), GetParam().side);
}

const SideCase kSideCases[] = {
    {"Right", {0.9f, 0.1f, 0.3f}, {1, 0, 0}},
    {"Left", {-0.9f, 0.1f, 0.3f}, {-1, 0, 0}},
    {"Up", {0.2f, 0.8f, -0.3f}, {0, 1, 0}},
    {"Back", {0.2f, 0.1f, -0.9f}, {0, 0, -1}},
    {"TieXYGoesToY", {0.7f, 0.7f, 0.0f}, {0, 1, 0}},
    {"TieYZGoesToZ", {0.0f, 0.7f, 0.7f}, {0, 0, 1}},
    {"TieXZGoesToZ", {0.7f, 0.0f, -0.7f}, {0, 0, -1}},
    {"ZeroCountsAsNegative", {0.0f, 0.0f, 0.0f}, {0, 0, -1}},
};
INSTANTIATE_TEST_SUITE_P(Rules, TagSideTest, ::testing::ValuesIn(kSideCases),
                         [](const auto& param) { return std::string(param.param.name); });

class ScannerTest : public LootFixture {
protected:
    void SetUp() override {
        LootFixture::SetUp();
        AddInventory();
        Wall({0, -0.5f, 0}, {40, 1, 40}, "Floor");
        camObject->transform().SetPosition({0, 1.6f, 0});
    }
    // The loot scanner of the shipped scene, its list taken 2 s after it starts.
    void StartScanner() {
        items::AddItemScannerToScene();
        world.Advance(ItemScannerManager::kTakeListSeconds + 0.2);
    }
    static bool Highlighted(PickAndDropItem& item) {
        auto* c = item.gameObject().GetComponent<CollectableItem>();
        return c->outline->enabled() && c->PriceText->gameObject().activeInHierarchy();
    }
};

TEST_F(ScannerTest, AnItemInTheOpenIsShownAndOneBehindAWallIsNot) {
    PickAndDropItem* open = Loot("Vase", {-1, 0.15f, 6});
    PickAndDropItem* hidden = Loot("Clock", {1, 0.15f, 6});
    Wall({1, 1, 4}, {1, 2, 0.2f});
    StartScanner();
    EXPECT_TRUE(Highlighted(*open));
    EXPECT_FALSE(Highlighted(*hidden));
}

TEST_F(ScannerTest, ItemsBehindTheCameraOrOutsideTheAreaAreHidden) {
    PickAndDropItem* behind = Loot("Vase", {0, 0.15f, -6});
    PickAndDropItem* aside = Loot("Clock", {6, 0.15f, 2});  // on screen, near its right edge
    PickAndDropItem* ahead = Loot("Box", {0, 0.15f, 6});
    StartScanner();
    EXPECT_FALSE(Highlighted(*behind));
    EXPECT_FALSE(Highlighted(*aside));
    EXPECT_TRUE(Highlighted(*ahead));
    // Turning away hides what was shown.
    camObject->transform().SetEulerAngles({0, 180, 0});
    world.Step(2);
    EXPECT_FALSE(Highlighted(*ahead));
    EXPECT_TRUE(Highlighted(*behind));
}

TEST_F(ScannerTest, TheTagSitsOnTheItemsSideFacingTheCamera) {
    PickAndDropItem* item = Loot("Vase", {0, 0.15f, 6});
    StartScanner();
    world.Advance(2.0);  // the tag eases into place
    auto* tag = item->gameObject().GetComponentInChildren<ItemHeighlight>(true);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->currentSide, Vector3(0, 0, -1));
    EXPECT_NEAR(tag->transform().position().z, 6.0f - tag->offsetDistance, 0.01f);
    // It looks away from the camera, so its face is towards it.
    EXPECT_GT(tag->transform().forward().z, 0.9f);
}

}  // namespace
}  // namespace game
