// The first-person camera helpers: drag-to-look, head bob and the field-of-view kick.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraLook.h"
#include "engine/camera/FovKick.h"
#include "engine/camera/HeadBob.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks three camera helpers apart from each other. CameraLook reads its input through pointers
// to the two statics here, so a test makes a drag by writing them and sees from them whether the
// delta was consumed. Yaw is expected on the player and pitch on its child camera, so the two are
// read from different transforms. HeadBob is stepped directly with a frame time and needs no
// world, while FovKick runs as a component beside a Camera.
struct Look {
    static inline bool isLooking = false;
    static inline Vector2 lookDelta;
};

// Records the yaw its object has during the frame's updates.
class Watcher : public Component {
public:
    // The tests expect a yaw of 0, so starting at -1 exposes an update that never ran.
    float yawInUpdate = -1.0f;
    float yawInLateUpdate = -1.0f;

protected:
    void Update() override { yawInUpdate = transform().eulerAngles().y; }
    void LateUpdate() override { yawInLateUpdate = transform().eulerAngles().y; }
};

class CameraLookTest : public test::WorldTest {
public:
    void SetUp() override {
        // The statics keep their values from one test to the next, so each test starts by clearing
        // them.
        Look::isLooking = false;
        Look::lookDelta = Vector2::zero;
        player = world.Create("Player");
        camera = world.Create("Camera", &player->transform());
        look = player->AddComponent<CameraLook>();
        look->lookSource = {&Look::isLooking, &Look::lookDelta};
        look->pitchTarget = &camera->transform();
        // With a sensitivity of 1, one unit of drag is one degree, and the expected angles can be
        // read straight from the deltas.
        look->sensitivity = {1.0f, 1.0f};
        look->minPitch = -60.0f;
        look->maxPitch = 70.0f;
    }
    float Pitch() const {
        float x = camera->transform().localEulerAngles().x;
        // Brings an angle from the 0 to 360 range back to a signed one: looking up by 20 degrees
        // reads as 340, which becomes -20.
        return x > 180.0f ? x - 360.0f : x;
    }
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    CameraLook* look = nullptr;
};

TEST_F(CameraLookTest, ConsumesTheDeltaOnlyWhileLooking) {
    Look::lookDelta = {30, 0};
    world.Step();
    EXPECT_EQ(Look::lookDelta, Vector2(30, 0)) << "not looking: left alone";
    EXPECT_NEAR(player->transform().eulerAngles().y, 0.0f, 1e-4f);

    Look::isLooking = true;
    world.Step();
    EXPECT_EQ(Look::lookDelta, Vector2::zero);
    EXPECT_NEAR(player->transform().eulerAngles().y, 30.0f, 1e-3f);
    world.Step();
    EXPECT_NEAR(player->transform().eulerAngles().y, 30.0f, 1e-3f) << "each delta is used once";
}

TEST_F(CameraLookTest, TurnsAfterTheFramesUpdates) {
    auto* watcher = player->AddComponent<Watcher>();
    Look::isLooking = true;
    Look::lookDelta = {10, 0};
    // Both watcher readings belong to this same frame, so a yaw of 0 there and 10 afterwards
    // places the turn after the late updates.
    world.Step();
    EXPECT_NEAR(watcher->yawInUpdate, 0.0f, 1e-4f);
    EXPECT_NEAR(watcher->yawInLateUpdate, 0.0f, 1e-4f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(CameraLookTest, PitchIsClampedBothWays) {
    Look::isLooking = true;
    struct Drag {
        float dy;
        float expectedPitch;
    };
    // Dragging up (positive y) looks up, a negative pitch.
    for (const Drag& d : {Drag{20, -20}, Drag{100, -60}, Drag{5, -60}, Drag{-40, -20},
                          Drag{-500, 70}, Drag{10, 60}}) {
        // Each drag continues from the pitch the last one left. 100 would take -20 to -120 and
        // stops at -60. The excess is forgotten, so the later -40 gives -20 at once instead of
        // first working off the overshoot.
        Look::lookDelta = {0, d.dy};
        world.Step();
        EXPECT_NEAR(look->pitch(), d.expectedPitch, 1e-3f) << d.dy;
        EXPECT_NEAR(Pitch(), d.expectedPitch, 1e-2f) << d.dy;
    }
    EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-4f) << "the body never tilts";
}

TEST(HeadBob, DeltasAddUpAndItComesBackToRest) {
    HeadBob bob;
    bob.range = {0.1f, 0.2f, 0.0f};
    bob.Setup({0, 1.7f, 0});
    EXPECT_TRUE(bob.IsAtRest());
    // Adds up the per-frame deltas, which makes it the camera's offset from rest.
    Vector3 sum;
    float lowest = 0.0f;
    float widest = 0.0f;
    bool leftRest = false;
    int frames = 0;
    // Walk for a while, then keep stepping until the generator says it is home.
    for (; frames < 1000; ++frames) {
        sum += bob.DoHeadBob(1.5f, bob.range, 1.0f / 60.0f);
        lowest = std::min(lowest, sum.y);
        widest = std::max(widest, std::abs(sum.x));
        leftRest = leftRest || !bob.IsAtRest();
        // The first 50 frames are not tested for rest, so the loop cannot end before the walk is
        // under way. The limit of 1000 ends it if the bob never comes home.
        if (frames > 50 && bob.IsAtRest()) break;
    }
    EXPECT_TRUE(leftRest);
    EXPECT_TRUE(bob.IsAtRest());
    EXPECT_LT(frames, 1000);
    EXPECT_NEAR(sum.magnitude(), 0.0f, 1e-5f) << "the deltas bring the camera back exactly";
    EXPECT_NEAR(lowest, -0.2f, 0.01f) << "dips by the vertical range";
    EXPECT_NEAR(widest, 0.1f, 0.01f) << "sways by the sideways range";
    // Bobbing is handed out as deltas only and leaves the stored rest position as Setup received
    // it.
    EXPECT_EQ(bob.restLocalPosition(), Vector3(0, 1.7f, 0));
    EXPECT_EQ(bob.DoHeadBob(0.0f, bob.range, 0.1f), Vector3::zero) << "no speed, no bob";
}

TEST(FovKickTest, EasesTowardSprintAndCrouchTargets) {
    test::TestWorld world;
    GameObject* go = world.Create("Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    auto* kick = go->AddComponent<FovKick>();
    // A first step with nothing pressed lets the kick take 60 as its base, which the later targets
    // of 70 and 55 are measured from.
    world.Step();
    EXPECT_FLOAT_EQ(kick->baseFieldOfView(), 60.0f);

    kick->sprint = true;
    world.Step();
    const float first = cam->fieldOfView;
    EXPECT_GT(first, 60.0f);
    EXPECT_LT(first, 70.0f) << "eased, not snapped";
    // Two seconds are enough for the easing to arrive, and it has to land on the target, not just
    // come near it.
    world.Advance(2.0);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70.0f);

    kick->crouch = true;  // crouch wins over sprint
    world.Advance(2.0);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55.0f);

    kick->sprint = kick->crouch = false;
    world.Advance(2.0);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace engine
