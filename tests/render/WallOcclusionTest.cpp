// What a wall hides from an eye: only spheres wholly behind its face and inside the pyramid from
// the eye through the face's edges.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/render/WallOcclusion.h"

namespace engine::test {
namespace {

// A wall 10 m wide, 3 m tall and 0.2 m thick, its faces at z = 4.9 and z = 5.1.
const Matrix4x4 kWall = Matrix4x4::TRS({0, 1.5f, 5}, Quaternion::identity, {10, 3, 0.2f});

TEST(WallOcclusionTest, HidesOnlySpheresWhollyInTheWallsShadow) {
    struct Case {
        const char* what;
        Vector3 eye;
        Vector3 centre;
        float radius;
        bool hidden;
    };
    const Case cases[] = {
        {"a ball straight behind", {0, 1.5f, 0}, {0, 1.5f, 10}, 0.5f, true},
        {"the same seen from the far side", {0, 1.5f, 10}, {0, 1.5f, 0}, 0.5f, true},
        {"in front of the wall", {0, 1.5f, 0}, {0, 1.5f, 3}, 0.5f, false},
        {"poking through the face", {0, 1.5f, 0}, {0, 1.5f, 5.3f}, 0.5f, false},
        {"beside the wall's end", {0, 1.5f, 0}, {12, 1.5f, 10}, 0.5f, false},
        {"straddling the shadow's edge", {0, 1.5f, 0}, {10, 1.5f, 10}, 0.5f, false},
        {"showing over the top", {0, 1.5f, 0}, {0, 5.5f, 10}, 0.5f, false},
        {"too big for the shadow", {0, 1.5f, 0}, {0, 1.5f, 10}, 4.0f, false},
        {"far behind, low down", {0, 1.6f, 0}, {3, 0.3f, 20}, 0.2f, true},
        {"eye level with the wall's thickness", {8, 1.5f, 5}, {-8, 1.5f, 5}, 0.1f, false},
    };
    for (const Case& c : cases) {
        WallOcclusion occlusion;
        occlusion.Begin(c.eye);
        occlusion.AddBox(kWall);
        occlusion.Finish();
        EXPECT_EQ(occlusion.Hides(c.centre, c.radius), c.hidden) << c.what;
    }
}

TEST(WallOcclusionTest, BoxesAreHiddenByTheirCornersWhereTheirSpheresWouldShow) {
    struct Case {
        const char* what;
        Matrix4x4 box;
        bool hidden;
    };
    const Case cases[] = {
        // A side wall of the room beyond: its sphere reaches past the shadow, its corners do not.
        {"a long wall behind, running away", Matrix4x4::TRS({0, 1.5f, 9}, Quaternion::identity, {0.2f, 2.8f, 6}), true},
        {"the same, its end past the shadow's side",
         Matrix4x4::TRS({9, 1.5f, 9}, Quaternion::identity, {0.2f, 2.8f, 6}), false},
        {"a floor beyond, showing over the top", Matrix4x4::TRS({0, 6, 12}, Quaternion::identity, {4, 0.2f, 4}), false},
        {"the wall itself", kWall, false},
        {"a box sunk halfway into the face", Matrix4x4::TRS({0, 1.5f, 4.9f}, Quaternion::identity, {2, 2, 0.2f}), false},
        {"a box just behind the wall", Matrix4x4::TRS({0, 1.5f, 5.3f}, Quaternion::identity, {2, 2, 0.2f}), true},
    };
    for (const Case& c : cases) {
        WallOcclusion occlusion;
        occlusion.Begin({0, 1.5f, 0});
        occlusion.AddBox(kWall);
        occlusion.Finish();
        EXPECT_EQ(occlusion.HidesBox(c.box), c.hidden) << c.what;
    }
}

TEST(WallOcclusionTest, ATurnedWallCastsItsShadowWhereItFaces) {
    // The same wall turned a quarter about y: its faces now look along x.
    const Matrix4x4 turned = Matrix4x4::TRS({5, 1.5f, 0}, Quaternion::Euler(0, 90, 0), {10, 3, 0.2f});
    WallOcclusion occlusion;
    occlusion.Begin({0, 1.5f, 0});
    occlusion.AddBox(turned);
    occlusion.Finish();
    EXPECT_TRUE(occlusion.Hides({10, 1.5f, 0}, 0.5f));
    EXPECT_FALSE(occlusion.Hides({0, 1.5f, 10}, 0.5f));
}

TEST(WallOcclusionTest, KeepsTheNearestWallsWhenThereAreMoreThanItTests) {
    WallOcclusion occlusion;
    occlusion.Begin({0, 1.5f, 0});
    // Far walls first, the nearest one last: it must be among those kept.
    for (std::size_t i = 0; i < WallOcclusion::kMaxWalls + 8; ++i) {
        const float z = 100.0f - static_cast<float>(i);
        occlusion.AddBox(Matrix4x4::TRS({0, 1.5f, z}, Quaternion::identity, {10, 3, 0.2f}));
    }
    occlusion.AddBox(kWall);
    occlusion.Finish();
    EXPECT_EQ(occlusion.wallCount(), WallOcclusion::kMaxWalls);
    EXPECT_TRUE(occlusion.Hides({0, 1.5f, 10}, 0.5f));
}

}  // namespace
}  // namespace engine::test
