// Price tags on the side of an item that faces the camera, and the scanner that shows the tags
// and outlines of items in its screen area unless something stands in the way.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/math/Ray.h"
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

// Items a few pixels inside each edge of the scan area are shown, those a few pixels outside are
// not: the edges are the area's own, wherever the camera looks.
TEST_F(ScannerTest, TheAreasEdgesAreExact) {
    // Looking down at the floor, so every edge of the area falls on it.
    camObject->transform().SetEulerAngles({40, 0, 0});
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The area spans 20-80 % of the width and 15-85 % of the height (AddItemScannerToScene).
    struct Edge {
        const char* name;
        engine::Vector2 onEdge;
        engine::Vector2 outward;
        engine::Vector2 along;  // the two items stand apart along the edge, not to touch
    };
    const Edge edges[] = {{"left", {0.2f * w, 0.5f * h}, {-1, 0}, {0, 0.1f * h}},
                          {"right", {0.8f * w, 0.5f * h}, {1, 0}, {0, 0.1f * h}},
                          {"bottom", {0.5f * w, 0.15f * h}, {0, -1}, {0.1f * w, 0}},
                          {"top", {0.5f * w, 0.85f * h}, {0, 1}, {0.1f * w, 0}}};
    const float kPixels = 4.0f;
    // Where the ray through a screen point meets the floor at an item's resting height.
    const auto onTheFloor = [this](engine::Vector2 point) {
        const engine::Ray ray = camera->ScreenPointToRay({point.x, point.y, 0});
        const float t = (0.15f - ray.origin.y) / ray.direction.y;
        return ray.origin + ray.direction * t;
    };
    std::vector<std::pair<PickAndDropItem*, PickAndDropItem*>> items;
    for (const Edge& e : edges) {
        items.emplace_back(Loot("Vase", onTheFloor(e.onEdge - e.outward * kPixels - e.along)),
                           Loot("Clock", onTheFloor(e.onEdge + e.outward * kPixels + e.along)));
    }
    StartScanner();
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(edges[i].name);
        EXPECT_TRUE(Highlighted(*items[i].first));
        EXPECT_FALSE(Highlighted(*items[i].second));
    }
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
