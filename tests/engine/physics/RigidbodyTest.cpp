// Rigid bodies: contacts on landing, kinematic toggling, impulses, constraints,
// continuous collision for fast bodies and colliders off the body's centre.
#include "engine/objects/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::MakeBall;
using test::MakeBox;
using test::MessageLog;

class RigidbodyTest : public test::WorldTest {
protected:
    void SetUp() override { floor = MakeBox("floor", {0, -0.5f, 0}, {20, 1, 20}); }
    GameObject* floor = nullptr;
};

TEST_F(RigidbodyTest, DroppedSphereReportsContactWithUpwardNormalAndComesToRest) {
    GameObject* ball = MakeBall("ball", {0, 2, 0});
    auto* ballLog = ball->AddComponent<MessageLog>();
    auto* floorLog = floor->AddComponent<MessageLog>();
    world.Advance(2.0);
    ASSERT_THAT(ballLog->lines, ::testing::ElementsAre("CollisionEnter:floor"));
    ASSERT_THAT(floorLog->lines, ::testing::ElementsAre("CollisionEnter:ball"));
    const Collision& hit = ballLog->collisions.front();
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-2f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 3.0f);  // seen from the ball, the floor rushed up
    EXPECT_NEAR(floorLog->collisions.front().GetContact(0).normal.y, -1.0f, 1e-2f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

// A pool's objects are switched off and on again, and whatever is switched on next may reuse
// what the last one left (a ball's body and shape for a box, a box's for a ball): each lands
// with its own size, and the floor hears each landing.
TEST_F(RigidbodyTest, BodiesSwitchedOffAndOnAgainLandWithTheirOwnShapes) {
    auto* floorLog = floor->AddComponent<MessageLog>();
    GameObject* ball = MakeBall("ball", {0, 2, 0}, 0.25f);
    GameObject* crate = MakeBox("crate", {3, 2, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    crate->SetActive(false);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ball->SetActive(round % 2 == 0);
        crate->SetActive(round % 2 == 1);
        GameObject* landing = round % 2 == 0 ? ball : crate;
        landing->transform().SetPosition({static_cast<float>(round), 2, 0});
        world.Advance(1.5);
        EXPECT_NEAR(landing->transform().position().y, round % 2 == 0 ? 0.25f : 0.5f, 0.05f);
        EXPECT_EQ(floorLog->lines.size(), static_cast<std::size_t>(2 * round + 1));
        EXPECT_EQ(floorLog->lines.back(), "CollisionEnter:" + landing->name);
        landing->SetActive(false);
        world.Step(2);
    }
}

TEST_F(RigidbodyTest, KinematicBodyHoldsStillAndFallsWhenReleased) {
    GameObject* ball = MakeBall("ball", {0, 3, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 3.0f);
    rb->SetKinematic(false);
    world.Advance(0.5);
    EXPECT_LT(ball->transform().position().y, 2.0f);
    // A kinematic body is still moved by its transform and MovePosition.
    rb->SetKinematic(true);
    rb->MovePosition({4, 2, 0});
    world.Step(2);
    EXPECT_NEAR(ball->transform().position().x, 4.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ImpulseMovesAFreeBodyAndFreezeAllBlocksIt) {
    GameObject* box = MakeBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    world.Step(2);
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);  // impulse / mass
    world.Advance(0.5);
    EXPECT_GT(box->transform().position().x, 0.5f);

    GameObject* pinned = MakeBox("pinned", {5, 0.5f, 0}, {1, 1, 1});
    auto* prb = pinned->AddComponent<Rigidbody>();
    prb->SetConstraints(RigidbodyConstraints::FreezeAll);
    world.Step(2);
    prb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    world.Advance(0.5);
    EXPECT_NEAR(pinned->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(pinned->transform().position().y, 0.5f, 1e-4f);  // gravity cannot move it either
}

TEST_F(RigidbodyTest, FreezeRotationKeepsOrientationUnderOffCentreHits) {
    GameObject* box = MakeBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    world.Step(2);
    rb->SetAngularVelocity({0, 5, 3});
    rb->AddForce({0, 0, 6}, ForceMode::Impulse);
    GameObject* hammer = MakeBall("hammer", {0.4f, 0.9f, -2});
    hammer->GetComponent<Rigidbody>()->SetVelocity({0, 0, 15});
    world.Advance(1.0);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::identity), 0.01f);
    EXPECT_GT(box->transform().position().z, 0.2f);
}

TEST_F(RigidbodyTest, ContinuousCollisionStopsAFastBodyAtAThinWall) {
    MakeBox("wall", {0, 1, 10}, {4, 4, 0.1f});
    GameObject* bullet = MakeBall("bullet", {0, 1, 0}, 0.05f);
    auto* rb = bullet->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto* log = bullet->AddComponent<MessageLog>();
    world.Step(2);
    rb->SetVelocity({0, 0, 300});  // 6 m per step, far more than the wall is thick
    world.Advance(0.3);
    EXPECT_LT(bullet->transform().position().z, 10.0f);
    EXPECT_THAT(log->lines, ::testing::Contains("CollisionEnter:wall"));
}

// A level's bodies, made ready while it is built, press together for the first time late in
// the run (a crowd at the player): one island of them all, more contacts than any step before.
// Bullet's island and solver lists were sized for what the level holds when it was built.
TEST_F(RigidbodyTest, BodiesPressingTogetherForTheFirstTimeStepWithoutTheHeap) {
    if (!test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    GameObject* level = GameObject::Create("level");
    level->SetActive(false);
    constexpr int kColumns = 8;
    constexpr int kRows = 4;
    std::vector<GameObject*> crowd;
    for (int i = 0; i < kRows * kColumns; ++i) {
        GameObject* ball = MakeBall("ball" + std::to_string(i), Vector3::zero);
        ball->transform().SetParent(&level->transform());
        crowd.push_back(ball);
    }
    const auto standAt = [&](float spacing) {
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            crowd[i]->transform().SetPosition({spacing * static_cast<float>(i % kColumns), 0.5f,
                                               spacing * static_cast<float>(i / kColumns)});
        }
    };
    standAt(2.0f);
    Physics::PrepareInactive(*level);
    level->SetActive(true);
    world.Step(10);  // apart, each on the floor
    standAt(3.0f);   // a long move first: the broadphase's traversal stacks are made
    world.Step(10);
    standAt(0.98f);  // each against its neighbours
    test::CountAllocations counted;
    world.Step(3);
    EXPECT_EQ(counted.Count(), 0u);
    const int neighbours = (kColumns - 1) * kRows + kColumns * (kRows - 1);
    EXPECT_GE(detail::PhysicsWorld::Get().world().getDispatcher()->getNumManifolds(),
              neighbours + static_cast<int>(crowd.size()))
        << "each ball touches the floor and its neighbours";
}

TEST_F(RigidbodyTest, GravityIsReadEveryStep) {
    GameObject* ball = MakeBall("ball", {0, 5, 0});
    Physics::gravity = Vector3(0, 0, 0);
    world.Advance(0.5);
    EXPECT_NEAR(ball->transform().position().y, 5.0f, 1e-4f);
    Physics::gravity = Vector3(0, 9.81f, 0);
    world.Advance(0.5);
    EXPECT_GT(ball->transform().position().y, 5.5f);
}

// A lone collider off the body's centre must sit, collide and be hit where its offset puts it,
// turned with the body.
struct OffCentreCase {
    const char* name;
    std::function<void(GameObject&, const Vector3& center)> add;
    float halfHeight;  // of the shape in the world, standing on the floor
};

class OffCentreColliderTest : public RigidbodyTest,
                              public ::testing::WithParamInterface<OffCentreCase> {};

TEST_P(OffCentreColliderTest, RestsAndIsHitWhereItsTurnedOffsetPutsIt) {
    const OffCentreCase& c = GetParam();
    GameObject* go = GameObject::Create("body");
    go->transform().SetPositionAndRotation({0, 3, 0}, Quaternion::Euler(0, 90, 0));
    c.add(*go, Vector3(0.5f, 1.0f, 0));  // turned, the offset points to (0, 1, -0.5)
    go->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* log = go->AddComponent<MessageLog>();
    world.Advance(2.0);

    EXPECT_THAT(log->lines, ::testing::ElementsAre("CollisionEnter:floor"));
    const Vector3 rest = go->transform().position();
    EXPECT_NEAR(rest.y, c.halfHeight - 1.0f, 0.05f);
    EXPECT_NEAR(rest.x, 0.0f, 0.05f);
    EXPECT_NEAR(rest.z, 0.0f, 0.05f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, -0.5f}, Vector3::down, hit, 10.0f));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name, "body");
    EXPECT_NEAR(hit.point.y, 2.0f * c.halfHeight, 0.05f);
    // Where the offset would be had it not turned with the body there is only floor.
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 0}, Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "floor");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OffCentreColliderTest,
    ::testing::Values(
        OffCentreCase{"Box",
                      [](GameObject& go, const Vector3& at) {
                          go.AddComponent<BoxCollider>(at, Vector3(0.6f, 0.6f, 0.6f));
                      },
                      0.3f},
        OffCentreCase{"Sphere",
                      [](GameObject& go, const Vector3& at) {
                          go.AddComponent<SphereCollider>(at, 0.3f);
                      },
                      0.3f},
        OffCentreCase{"UprightCapsule",
                      [](GameObject& go, const Vector3& at) {
                          go.AddComponent<CapsuleCollider>(at, 0.25f, 1.0f);
                      },
                      0.5f},
        OffCentreCase{"LyingCapsule",
                      [](GameObject& go, const Vector3& at) {
                          go.AddComponent<CapsuleCollider>(at, 0.2f, 1.2f, 0);
                      },
                      0.2f}),
    [](const ::testing::TestParamInfo<OffCentreCase>& param) { return param.param.name; });

}  // namespace
}  // namespace engine
