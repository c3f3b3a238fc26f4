// Navmesh bake and agents over small levels built in code.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <cmath>

namespace engine {
namespace {

// Bakes navmeshes from box colliders and checks the result against positions and distances that
// can be worked out by hand. A level is built first and baked second, since the bake reads the
// boxes that exist when it runs; a test then queries the mesh directly or puts an agent on it and
// steps the world. Boxes are centred on the given point and take full sizes, so a floor of height
// 1 at y = -0.5 has its top at y = 0. Later cases vary how a door is marked and how large the
// floor is.
GameObject* Box(const char* name, Transform* parent, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>(Vector3::zero, size);
    return go;
}

// A 20 × 20 floor split by a wall along z = 0 that leaves gaps only at its ends (|x| > 7).
class NavMeshTest : public test::WorldTest {
protected:
    void SetUp() override {
        level = GameObject::Create("level");
        Box("floor", &level->transform(), {0, -0.5f, 0}, {20, 1, 20});
        Box("wall", &level->transform(), {0, 1, 0}, {14, 2, 0.5f});
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to query a
        // mesh that was not baked.
        ASSERT_TRUE(NavMesh::Bake({}, &level->transform()));
    }
    GameObject* level = nullptr;
};

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start and end alone would be two corners; a third proves at least one bend.
    ASSERT_GE(path.corners.size(), 3u);
    // Going round an end of the wall at |x| = 7 costs about 2 * sqrt(49 + 25) = 17.2.
    EXPECT_GT(path.Length(), 14.0f);  // the straight line would be 10
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        // Segments that stay on one side of z = 0 cannot cross the wall. Skipping them also means
        // a.z and b.z differ below, so the division has a nonzero divisor.
        if ((a.z < 0) == (b.z < 0)) continue;
        // The fraction of the segment at which z reaches 0: from z = -5 to z = 5 it is -5 / -10 =
        // 0.5, and the same fraction of the x span gives the crossing point.
        const float t = a.z / (a.z - b.z);
        EXPECT_GT(std::fabs(a.x + (b.x - a.x) * t), 7.0f) << "segment " << i << " crosses the wall";
    }
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.1f);
}

TEST_F(NavMeshTest, SamplePositionFindsTheFloorOnlyWithinReach) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1.0f, -4}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    EXPECT_NEAR(hit.position.x, 3.0f, 0.05f);
    // The same hit is passed in again after a success, so the check below also shows that a failed
    // sample clears the flag.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 30, -4}, hit, 2.0f));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, AgentWalksToTheTargetAndStopsWithinStoppingDistance) {
    GameObject* enemy = GameObject::Create("enemy");
    enemy->transform().SetPosition({-3, 0.2f, -5});
    auto* agent = enemy->AddComponent<NavMeshAgent>();
    agent->speed = 4;
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->isOnNavMesh());
    // Without a destination the distance is infinite, so a caller testing for "close enough" does
    // not take an idle agent for one that has arrived.
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
    ASSERT_TRUE(agent->SetDestination({-3, 0, 5}));
    // The route is worked out within SetDestination itself, so the agent has a path before the
    // world takes a step.
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    float last = agent->remainingDistance();
    int rises = 0;
    // Twelve seconds of frames. The way round the wall is about 2 * sqrt(16 + 25) = 12.8 long, a
    // little over 3 seconds at speed 4, so the rest of the loop checks that the agent stays put
    // once it has stopped.
    for (int i = 0; i < 60 * 12; ++i) {
        world.Step(1);
        const float now = agent->remainingDistance();
        if (now > last + 1e-4f) ++rises;
        last = now;
    }
    EXPECT_EQ(rises, 0);
    EXPECT_LE(agent->remainingDistance(), 1.0f + 0.05f);
    // The lower bound catches an agent that brakes too late and runs on past its stopping
    // distance.
    EXPECT_GE(agent->remainingDistance(), 0.9f);
    EXPECT_NEAR(Vector3::Distance(enemy->transform().position(), {-3, 0, 5}), 1.0f, 0.15f);
    EXPECT_LT(agent->velocity().magnitude(), 1e-3f);
}

// An agent that first moves long after it came on (a far enemy called by the siren) finds its
// path's room already made.
TEST_F(NavMeshTest, AnAgentsFirstRouteTakesNothingFromTheHeap) {
    if (!test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    GameObject* enemy = GameObject::Create("enemy");
    enemy->transform().SetPosition({0, 0.2f, -5});
    auto* agent = enemy->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    // Counting starts after the agent has been added, so whatever room it reserves on coming on is
    // not charged to the route.
    test::CountAllocations counted;
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_EQ(counted.Count(), 0u);
    EXPECT_GE(agent->path().corners.size(), 3u) << "the route goes round the wall";
}

TEST_F(NavMeshTest, AgentTurnsTowardItsMotionAtItsAngularSpeed) {
    GameObject* enemy = GameObject::Create("enemy");
    enemy->transform().SetPosition({-3, 0, -5});
    auto* agent = enemy->AddComponent<NavMeshAgent>();
    agent->angularSpeed = 180;
    ASSERT_TRUE(agent->SetDestination({-3, 0, -9}));  // straight behind (forward is +Z)
    world.Step(30);                                   // half a second: at most 90 degrees
    const float turned = Quaternion::Angle(enemy->transform().rotation(), Quaternion::identity);
    // 180 degrees per second for half a second gives 90, halfway through the turn from +Z to -Z.
    EXPECT_NEAR(turned, 90.0f, 4.0f);
    // Two more seconds are ample for the remaining 90 degrees, which need half a second.
    world.Step(120);
    EXPECT_NEAR(Vector3::Dot(enemy->transform().forward(), Vector3::back), 1.0f, 1e-2f);
}

TEST_F(NavMeshTest, AgentFarOffTheMeshIsNotOnIt) {
    GameObject* enemy = GameObject::Create("lost");
    enemy->transform().SetPosition({50, 0, 50});
    auto* agent = enemy->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_FALSE(agent->hasPath());
    // Warp is the way back for an agent that came on too far from the floor: SetDestination was
    // refused above, while a warp to a point on the mesh puts it there.
    EXPECT_TRUE(agent->Warp({2, 0, 2}));
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshTest, DisabledAgentLeavesTheBodyToPhysics) {
    GameObject* enemy = GameObject::Create("enemy");
    enemy->transform().SetPosition({-3, 0, -5});
    enemy->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(0.6f, 1.8f, 0.6f));
    auto* rb = enemy->AddComponent<Rigidbody>();
    // While the agent moves the object the body is frozen, so that physics does not move it as
    // well. The constraints are switched again at each handover below.
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    auto* agent = enemy->AddComponent<NavMeshAgent>();
    world.Step(3);
    agent->SetEnabled(false);
    // Nothing can be sent while the agent is let go; callers that ask first log no error.
    EXPECT_FALSE(agent->isOnNavMesh());
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    rb->AddForce({0, 0, -5}, ForceMode::VelocityChange);
    world.Advance(0.5);
    // 5 units per second for half a second is at most about 2.5, from z = -5 to near -7.5, which
    // is still on the floor that ends at -10.
    EXPECT_LT(enemy->transform().position().z, -6.0f);
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    agent->SetEnabled(true);
    // The agent has to find the mesh again from where physics left the body, not from where it was
    // switched off.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({-3, 0, -2}));
    world.Advance(3.0);
    EXPECT_NEAR(enemy->transform().position().z, -2.0f, 0.2f);
}

// One way of marking the door and the path status it should lead to. The mark is a plain function
// pointer, so the lambdas in the table cannot capture.
struct DoorCase {
    const char* name;
    void (*mark)(GameObject& door);
    NavMeshPathStatus expected;
};

class DoorBake : public test::WorldTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorBake, DoorsDoNotBlockTheBakedMesh) {
    // A wall across the whole floor with one doorway (|x| < 0.8) closed by a door box.
    GameObject* level = GameObject::Create("level");
    Box("floor", &level->transform(), {0, -0.5f, 0}, {20, 1, 20});
    // Centre -5.4 and width 9.2 span x from -10 to -0.8, and the right wall mirrors it, so the
    // doorway is the sole way through.
    Box("wallLeft", &level->transform(), {-5.4f, 1, 0}, {9.2f, 2, 0.5f});
    Box("wallRight", &level->transform(), {5.4f, 1, 0}, {9.2f, 2, 0.5f});
    GameObject* door = Box("door", &level->transform(), {0, 1, 0}, {1.6f, 2, 0.2f});
    // The door is marked before the bake, because the mark decides whether its collider goes into
    // the mesh.
    GetParam().mark(*door);
    ASSERT_TRUE(NavMesh::Bake({}, &level->transform()));
    NavMeshPath path;
    NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path);
    EXPECT_EQ(path.status, GetParam().expected);
}

// The unmarked door is the control: it shows that this door does close the way, so the other two
// cases pass because of their marks.
INSTANTIATE_TEST_SUITE_P(
    Doors, DoorBake,
    ::testing::Values(
        DoorCase{"ObstacleMarker", [](GameObject& d) { d.AddComponent<NavMeshObstacle>(); },
                 NavMeshPathStatus::PathComplete},
        DoorCase{"CarveFlagOff",
                 [](GameObject& d) { d.GetComponent<BoxCollider>()->carve = false; },
                 NavMeshPathStatus::PathComplete},
        DoorCase{"UnmarkedDoorBlocks", [](GameObject&) {}, NavMeshPathStatus::PathPartial}),
    [](const auto& param) { return std::string(param.param.name); });


// Levels too large for Recast's grid (its sizes are ints and its vertices 16-bit) are refused
// with a message instead of wrapping the grid size or breaking the detail mesh.
struct OversizedCase {
    const char* name;
    Vector3 floorSize;
};

// Built on the plain world fixture, so no mesh baked in SetUp can make isBaked() true.
class NavMeshOversized : public test::WorldTest,
                         public ::testing::WithParamInterface<OversizedCase> {};

TEST_P(NavMeshOversized, BakeRefusesAndSaysWhy) {
    GameObject* level = GameObject::Create("level");
    Box("floor", &level->transform(), {0, -0.1f, 0}, GetParam().floorSize);
    Box("wall", &level->transform(), {0, 1, 0}, {2, 2, 0.2f});
    EXPECT_FALSE(NavMesh::Bake({}, &level->transform()));
    // A refused bake must leave no partly built mesh behind for later queries.
    EXPECT_FALSE(NavMesh::isBaked());
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "nothing was baked"));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, NavMeshOversized,
    ::testing::Values(OversizedCase{"FloatMaxFloor", {3.4e38f, 0.2f, 3.4e38f}},
                      OversizedCase{"FortyKilometreWall", {40000, 3, 0.2f}},
                      OversizedCase{"TooManyCells", {1000, 0.2f, 1000}}),
    [](const auto& param) { return std::string(param.param.name); });

// The counterpart to the refusals above: 800 long but 20 wide, so a long level is not turned away
// for its length alone. SetUp has already baked the small level, so this is a second bake in the
// same world.
TEST_F(NavMeshTest, LargestGridBelowTheLimitStillBakes) {
    GameObject* big = GameObject::Create("big");
    Box("floor", &big->transform(), {0, -0.1f, 0}, {800, 0.2f, 20});
    EXPECT_TRUE(NavMesh::Bake({}, &big->transform()));
}

}  // namespace
}  // namespace engine
