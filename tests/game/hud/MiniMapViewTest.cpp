// The map joins boxes that meet along a whole side, and only those: the drawn shape stays the same.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Bounds.h"
#include "game/hud/MiniMapView.h"

namespace game::test {
namespace {

using engine::Bounds;
using engine::Vector3;

/// A box from its x/z corners, a tenth of a unit high.
Bounds Box(float x0, float z0, float x1, float z1) {
    // Takes the corners lower first and turns them into a centre and a full size: Box(2, 0, 5, 1)
    // becomes centre (3.5, 0.05, 0.5) and size (3, 0.1, 1).
    return Bounds({(x0 + x1) * 0.5f, 0.05f, (z0 + z1) * 0.5f}, {x1 - x0, 0.1f, z1 - z0});
}

// Two boxes may join when they share a whole side or overlap within the same span; anything else
// would draw an area that neither covered, as joining the corner pair into (0, 0, 2, 2) would.
TEST(MiniMapViewTest, BoxesMeetingAlongAWholeSideJoinAndOthersStayApart) {
    const struct {
        const char* name;
        std::vector<Bounds> boxes;
        std::vector<Bounds> drawn;
    } cases[] = {
        {"side by side along x", {Box(0, 0, 2, 1), Box(2, 0, 5, 1)}, {Box(0, 0, 5, 1)}},
        {"one above the other along z", {Box(0, 0, 1, 2), Box(0, 2, 1, 3)}, {Box(0, 0, 1, 3)}},
        {"a row of three in any order", {Box(4, 0, 6, 1), Box(0, 0, 2, 1), Box(2, 0, 4, 1)}, {Box(0, 0, 6, 1)}},
        {"overlapping walls of one thickness", {Box(0, 0, 3, 0.2f), Box(2, 0, 6, 0.2f)}, {Box(0, 0, 6, 0.2f)}},
        {"sides of different spans", {Box(0, 0, 2, 1), Box(2, 0, 4, 2)}, {Box(0, 0, 2, 1), Box(2, 0, 4, 2)}},
        {"a gap between", {Box(0, 0, 2, 1), Box(2.5f, 0, 4, 1)}, {Box(0, 0, 2, 1), Box(2.5f, 0, 4, 1)}},
        {"touching at a corner only", {Box(0, 0, 1, 1), Box(1, 1, 2, 2)}, {Box(0, 0, 1, 1), Box(1, 1, 2, 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The join edits its list in place and the case is const, so it works on a copy.
        std::vector<Bounds> boxes = c.boxes;
        MiniMapView::JoinAlongSides(boxes);
        // Stops here on a mismatch, because the loop uses one index for both lists. Boxes are
        // compared by position, so the drawn lists also fix the order of the result.
        ASSERT_EQ(boxes.size(), c.drawn.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].min().x, c.drawn[i].min().x, 1e-4f);
            EXPECT_NEAR(boxes[i].min().z, c.drawn[i].min().z, 1e-4f);
            EXPECT_NEAR(boxes[i].max().x, c.drawn[i].max().x, 1e-4f);
            EXPECT_NEAR(boxes[i].max().z, c.drawn[i].max().z, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace game::test
