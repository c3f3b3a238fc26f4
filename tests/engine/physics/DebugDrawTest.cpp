// The debug-line hooks: collider outlines, forwarded rays and navmesh polygons reach the sink.
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class LineRecorder : public PhysicsDebugDraw {
public:
    int lines = 0;
    Vector3 lastTo;
    void DrawLine(const Vector3&, const Vector3& to, const Color&) override {
        ++lines;
        lastTo = to;
    }
};

TEST(DebugDrawTest, CollidersRaysAndNavmeshReachTheSink) {
    test::TestWorld world;
    GameObject* floor = test::MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    world.Step(2);
    LineRecorder colliders;
    Physics::DrawColliders(colliders);
    EXPECT_GE(colliders.lines, 12);  // at least a box's edges

    LineRecorder rays;
    Physics::DrawRay({0, 1, 0}, {0, 0, 5}, Color::red);  // no sink yet: dropped
    Physics::SetDebugDraw(&rays);
    Physics::DrawRay({0, 1, 0}, {0, 0, 5}, Color::red);
    EXPECT_EQ(rays.lines, 1);
    EXPECT_EQ(rays.lastTo, Vector3(0, 1, 5));

    ASSERT_TRUE(NavMesh::Bake({}, &floor->transform()));
    LineRecorder mesh;
    NavMesh::DrawDebug(mesh);
    EXPECT_GE(mesh.lines, 3);
}

}  // namespace
}  // namespace engine
