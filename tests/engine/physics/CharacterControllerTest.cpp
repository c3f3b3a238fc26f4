// The capsule mover: ground, walls, ceilings, steps, crouching, and triggers.
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace engine {
namespace {

using test::MakeBox;
using test::MessageLog;

class CharacterControllerTest : public test::WorldTest {
protected:
    void SetUp() override {
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        player = GameObject::Create("player");
        player->transform().SetPosition({0, 0.05f, 0});
        cc = player->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});  // feet at the transform, 2 units tall
        world.Step(2);
    }
    // Moves like a game frame does: a constant velocity plus a small downward push.
    CollisionFlags Walk(const Vector3& velocity, int frames) {
        CollisionFlags all = CollisionFlags::None;
        for (int i = 0; i < frames; ++i) {
            all = all | cc->Move((velocity + Vector3(0, -1, 0)) * (1.0f / 60.0f));
            world.Step(1);
        }
        return all;
    }

    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(CharacterControllerTest, FallsOntoTheFloorAndIsGrounded) {
    player->transform().SetPosition({0, 1.5f, 0});
    world.Step(1);
    for (int i = 0; i < 120 && !cc->isGrounded(); ++i) cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().y, 0.0f, cc->skinWidth() + 0.01f);
    Walk({2, 0, 0}, 30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().x, 1.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().x, 2.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallHitAtAnAngle) {
    MakeBox("wall", {0, 1.5f, 3}, {20, 3, 1});  // face at z = 2.5
    world.Step(1);
    const CollisionFlags flags = Walk({2, 0, 4}, 90);  // 45-ish degrees into the wall
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    const Vector3 p = player->transform().position();
    EXPECT_LE(p.z, 2.5f - cc->radius() + 1e-3f);  // never inside the wall
    EXPECT_GT(p.z, 1.8f);                         // pressed up against it
    EXPECT_GT(p.x, 2.5f);                         // and slid along it
}

// A body that walks into the player (an enemy pressing in) pushes it out of its way, but
// walls come first: squeezed into a corner, the player overlaps the body instead.
TEST_F(CharacterControllerTest, AKinematicBodyPressingIntoACornerNeverPushesItIntoTheWalls) {
    MakeBox("wallX", {3, 1.5f, 0}, {1, 3, 20});  // face at x = 2.5
    MakeBox("wallZ", {0, 1.5f, 3}, {20, 3, 1});  // face at z = 2.5
    player->transform().SetPosition({1.9f, 0.05f, 1.9f});
    GameObject* pusher = GameObject::Create("pusher");
    pusher->transform().SetPosition({0.6f, 0.05f, 0.6f});
    pusher->AddComponent<CapsuleCollider>(Vector3(0, 1, 0), 0.5f, 2.0f);
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    world.Step(1);
    const float limit = 2.5f - cc->radius() + 1e-3f;
    for (int frame = 0; frame < 60; ++frame) {
        Vector3 p = pusher->transform().position();
        p += Vector3(1, 0, 1) * (0.02f * std::min(frame, 40));
        pusher->transform().SetPosition({std::min(p.x, 1.8f), p.y, std::min(p.z, 1.8f)});
        world.Step(1);
        Walk({0, 0, 0}, 1);
        const Vector3 at = player->transform().position();
        ASSERT_LE(at.x, limit) << "frame " << frame;
        ASSERT_LE(at.z, limit) << "frame " << frame;
    }
    // Not pushed out of the corner the other way either.
    EXPECT_GT(player->transform().position().x, 1.5f);
    EXPECT_GT(player->transform().position().z, 1.5f);
}

// An enemy walks its route to a thin wall straight through the player standing against it:
// however deep the overlap grows, the player stays on its own side of the wall.
TEST_F(CharacterControllerTest, ABodyWalkingThroughThePlayerNeverShovesItAcrossAThinWall) {
    MakeBox("thinWall", {2.5f, 1.5f, 0}, {0.2f, 3, 20});  // faces at x = 2.4 and 2.6
    const float limit = 2.4f - cc->radius() + 1e-3f;
    player->transform().SetPosition({limit - 1e-3f, 0.05f, 0});
    GameObject* pusher = GameObject::Create("pusher");
    pusher->transform().SetPosition({0.5f, 0.05f, 0});
    pusher->AddComponent<CapsuleCollider>(Vector3(0, 1, 0), 0.35f, 2.0f);
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    world.Step(1);
    for (int frame = 0; frame < 60; ++frame) {
        Vector3 p = pusher->transform().position();
        p.x = std::min(p.x + 0.06f, 2.4f - 0.35f);  // stops a radius short of the wall
        pusher->transform().SetPosition(p);
        world.Step(1);
        Walk({0, 0, 0}, 1);
        ASSERT_LE(player->transform().position().x, limit) << "frame " << frame;
    }
}

// Whatever stands across the way stops the capsule at its face, however the blocker was made
// and however far one move goes, and never lets it inside.
struct BlockerCase {
    const char* name;
    void (*build)(test::TestWorld& world);
    bool oneLongMove;
};

void PrintTo(const BlockerCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterControllerBlockerTest : public CharacterControllerTest,
                                       public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(CharacterControllerBlockerTest, StopsTheCapsuleAtItsFace) {
    GetParam().build(world);
    world.Step(1);
    if (GetParam().oneLongMove) {
        EXPECT_TRUE(HasFlag(cc->Move({0, -0.02f, 6.0f}), CollisionFlags::Sides));
    } else {
        EXPECT_TRUE(HasFlag(Walk({0, 0, 3}, 90), CollisionFlags::Sides));
    }
    const float z = player->transform().position().z;
    EXPECT_LE(z, 2.5f - cc->radius() + 1e-3f);  // the face is at z = 2.5
    EXPECT_GT(z, 2.5f - cc->radius() - cc->skinWidth() - 0.01f);
    EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-3f);
}

void StaticWall(test::TestWorld&) {
    MakeBox("wall", {0, 1.5f, 3}, {20, 3, 1});
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, CharacterControllerBlockerTest,
    ::testing::Values(BlockerCase{"StaticWall", StaticWall, false},
                      BlockerCase{"WallTurnedAboutY",
                                  [](test::TestWorld&) {
                                      GameObject* wall = MakeBox("wall", {0, 1.5f, 3}, {1, 3, 20});
                                      wall->transform().SetRotation(Quaternion::Euler(0, 90, 0));
                                  },
                                  false},
                      BlockerCase{
                          "KinematicBody",
                          [](test::TestWorld&) {
                              GameObject* crate = MakeBox("crate", {0, 1.5f, 3}, {20, 3, 1});
                              crate->AddComponent<Rigidbody>()->SetKinematic(true);
                          },
                          false},
                      BlockerCase{"WallMovedInAfterTheStart",
                                  [](test::TestWorld& world) {
                                      GameObject* wall = MakeBox("wall", {30, 1.5f, 3}, {20, 3, 1});
                                      world.Step(1);
                                      wall->transform().SetPosition({0, 1.5f, 3});
                                  },
                                  false},
                      BlockerCase{"OneLongMove", StaticWall, true}),
    [](const ::testing::TestParamInfo<BlockerCase>& param) {
        return std::string(param.param.name);
    });

// A door as the levels build it: a kinematic panel on a frame at its hinge. Shut, it stops the
// capsule; swung open a quarter turn about the hinge, the doorway lets it through.
TEST_F(CharacterControllerTest, ADoorBlocksWhileShutAndLetsThroughOnceOpen) {
    MakeBox("wallLeft", {-2.0f, 1.5f, 3}, {2, 3, 0.2f});
    MakeBox("wallRight", {2.5f, 1.5f, 3}, {3, 3, 0.2f});
    GameObject* frame = GameObject::Create("DoorFrame");
    frame->transform().SetPosition({-1.0f, 0, 3});
    GameObject* door = GameObject::Create("Door", &frame->transform());
    door->AddComponent<BoxCollider>(Vector3(1.0f, 1.25f, 0), Vector3(2.0f, 2.5f, 0.1f));
    door->AddComponent<Rigidbody>()->SetKinematic(true);
    world.Step(1);
    Walk({0, 0, 3}, 60);
    EXPECT_LE(player->transform().position().z, 2.95f - cc->radius() + 1e-3f);

    frame->transform().SetRotation(Quaternion::Euler(0, -90, 0));
    world.Step(1);
    Walk({0, 0, 3}, 60);
    EXPECT_GT(player->transform().position().z, 4.0f);
    EXPECT_NEAR(player->transform().position().x, 0.0f, 0.05f);
}

// A ramp within the slope limit is walked up with the capsule on its surface.
TEST_F(CharacterControllerTest, WalksUpARampOnItsSurface) {
    // Its top face rises along +z from the floor at z = 2.
    const float degrees = 25.0f;
    const float tilt = degrees * Mathf::Deg2Rad;
    const float halfLength = 3.0f;
    const float halfThickness = 0.1f;
    const Vector3 centre(0, halfLength * std::sin(tilt) - halfThickness * std::cos(tilt),
                         2.0f + halfLength * std::cos(tilt) + halfThickness * std::sin(tilt));
    GameObject* ramp = MakeBox("ramp", centre, {4, 2 * halfThickness, 2 * halfLength});
    ramp->transform().SetRotation(Quaternion::Euler(-degrees, 0, 0));
    world.Step(1);
    Walk({0, 0, 2}, 120);
    const Vector3 p = player->transform().position();
    EXPECT_GT(p.y, 0.5f);
    EXPECT_TRUE(cc->isGrounded());
    // The capsule's round bottom touches the slope a little uphill of its feet.
    const float surface = (p.z - 2.0f) * std::tan(tilt);
    const float roundness = cc->radius() * (1.0f / std::cos(tilt) - 1.0f);
    EXPECT_NEAR(p.y, surface + roundness, cc->skinWidth() + 0.02f);
}

TEST_F(CharacterControllerTest, HitsALowCeilingWhenMovingUp) {
    MakeBox("ceiling", {0, 2.6f, 0}, {4, 0.2f, 4});  // underside at 2.5
    world.Step(1);
    const CollisionFlags flags = cc->Move({0, 1.0f, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_LT(player->transform().position().y + 2.0f, 2.5f + 1e-3f);
}

TEST_F(CharacterControllerTest, ClimbsALowStepButNotATallOne) {
    MakeBox("step", {0, 0.1f, 3.5f}, {4, 0.2f, 4});  // 0.2 high, below stepOffset 0.3
    MakeBox("ledge", {6, 0.4f, 2}, {4, 0.8f, 1});
    world.Step(1);
    Walk({0, 0, 2}, 90);
    EXPECT_NEAR(player->transform().position().y, 0.2f, 0.05f);
    EXPECT_GT(player->transform().position().z, 1.9f);

    player->transform().SetPosition({6, 0.05f, 0});
    world.Step(1);
    Walk({0, 0, 2}, 60);
    EXPECT_LT(player->transform().position().y, 0.1f);
    EXPECT_LT(player->transform().position().z, 1.5f - cc->radius() + 0.01f);
}

TEST_F(CharacterControllerTest, ShrinkingTheCapsuleLetsItPassUnderAnObstacle) {
    MakeBox("beam", {0, 1.75f, 3}, {6, 1.5f, 1});  // 1.0 .. 2.5 above the floor
    world.Step(1);
    Walk({0, 0, 2}, 60);
    EXPECT_LT(player->transform().position().z, 2.5f - cc->radius());
    cc->SetHeight(0.82f);
    cc->SetRadius(0.4f);
    cc->SetCenter({0, 0.41f, 0});
    Walk({0, 0, 2}, 90);
    EXPECT_GT(player->transform().position().z, 4.0f);
}

TEST_F(CharacterControllerTest, EntersTriggerVolumesLikeABody) {
    GameObject* zone = MakeBox("deposit", {0, 1, 3}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<MessageLog>();
    world.Step(1);
    Walk({0, 0, 3}, 40);
    Walk({0, 0, 3}, 80);
    EXPECT_THAT(log->lines, ::testing::ElementsAre("TriggerEnter:player", "TriggerExit:player"));
}

TEST_F(CharacterControllerTest, IgnoresItsOwnChildrenAndTriggers) {
    GameObject* hand = GameObject::Create("hand", &player->transform());
    hand->transform().SetLocalPosition({0, 1, 0.8f});
    hand->AddComponent<BoxCollider>(Vector3::zero, Vector3(0.3f, 0.3f, 0.3f));
    MakeBox("volume", {0, 1, 2}, {2, 2, 1}, true);
    world.Step(1);
    Walk({0, 0, 2}, 60);
    EXPECT_GT(player->transform().position().z, 1.8f);
}

}  // namespace
}  // namespace engine
