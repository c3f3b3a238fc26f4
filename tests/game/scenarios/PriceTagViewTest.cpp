// A floor item's price tag, seen through the player's eyes on a shipped level, shows beside the
// item on screen instead of over it: from close above, from across the room and across a corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/content/Sprite.h"
#include "engine/render_model/SpriteRenderer.h"
#include "game/items/ItemHeighlight.h"
#include "tests/game/scenarios/WalkingScenario.h"

namespace game::test {
namespace {

using engine::Vector3;

// One case of the test: where the player's feet stand, with a name that ends up in the test's
// name. The item is the same in all cases, so only the viewing angle and distance change.
struct Standpoint {
    const char* name;
    Vector3 feet;  // level 3's laptop lies at (8.5, 0.15, -8)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Standpoint. Without it a failing case would be printed as raw bytes.
void PrintTo(const Standpoint& s, std::ostream* os) { *os << s.name; }

// An axis-aligned box in screen coordinates that ignores depth. It starts inside out, so the first
// Add sets all four edges, and a box with no points contains nothing. Points on an edge count as
// inside.
struct ScreenRect {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void Add(const Vector3& p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    bool Contains(const Vector3& p) const {
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    }
};

class PriceTagView : public WalkingScenario, public ::testing::WithParamInterface<Standpoint> {};

TEST_P(PriceTagView, TheTagOfAFloorItemLeavesTheItemInSight) {
    StartLevel(3);
    PickAndDropItem* laptop = Item("Laptop");
    ASSERT_NE(laptop, nullptr);
    const Vector3 item = laptop->transform().position();
    PlacePlayer(GetParam().feet, 0.0f);
    world.Step(2);
    AimAt(item);
    world.Advance(2.0);  // the tag eases into place
    auto* tag = laptop->gameObject().GetComponentInChildren<ItemHeighlight>(true);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(tag->gameObject().activeInHierarchy()) << "the tag shows for the item aimed at";
    const engine::Sprite* sprite = tag->spriteRenderer.Get()->sprite.get();
    ASSERT_NE(sprite, nullptr);

    const engine::Camera& eye = *engine::Camera::main();
    // Pixels divided by pixels per unit give local units: a sprite 200 pixels wide at 100 per unit
    // would reach 1 unit to either side.
    const float halfW = 0.5f * static_cast<float>(sprite->width) / sprite->pixelsPerUnit;
    const float halfH = 0.5f * static_cast<float>(sprite->height) / sprite->pixelsPerUnit;
    ScreenRect onScreen;
    for (const float x : {-halfW, halfW}) {
        for (const float y : {-halfH, halfH}) {
            // TransformPoint brings in the tag's own position, rotation and scale before
            // projection. If the tag looks tilted on screen, the box around its corners is larger
            // than the tag, which makes the checks below stricter.
            onScreen.Add(eye.WorldToScreenPoint(tag->transform().TransformPoint({x, y, 0.0f})));
        }
    }
    const float half = 0.15f;  // the laptop is a 0.3 box
    EXPECT_FALSE(onScreen.Contains(eye.WorldToScreenPoint(item))) << "the item's middle is hidden";
    EXPECT_FALSE(onScreen.Contains(eye.WorldToScreenPoint(item + Vector3(0, half, 0))))
        << "the item's top is hidden";
    // A unit vector from the item to the camera; scaled by half it gives a point 0.15 from the
    // item's middle on the player's side.
    const Vector3 toEye = (eye.transform().position() - item).normalized();
    EXPECT_FALSE(onScreen.Contains(eye.WorldToScreenPoint(item + toEye * half)))
        << "the face towards the player is hidden";
}

// On the floor plan these stand 0.65, 3.5 and about 2.7 units from the laptop.
const Standpoint kStandpoints[] = {
    {"CloseAbove", {8.5f, 0.0f, -8.65f}},
    {"AcrossTheRoom", {5.0f, 0.0f, -8.0f}},
    {"AcrossACorner", {10.4f, 0.0f, -6.1f}},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Level3Laptop, PriceTagView, ::testing::ValuesIn(kStandpoints),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game::test
