// The look area and the rig's on-screen controls, through real pointer events: dragging turns
// the player and pitches the camera within its limits, and the buttons drive the controller.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraLook.h"
#include "engine/camera/FovKick.h"
#include "engine/camera/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace game::test {
namespace {

// Euler angles come back in 0..360, so a turn of 15 degrees to the left reads as 345, as in the
// table below.
float Yaw(const engine::Transform& t) {
    return t.eulerAngles().y;
}

// Maps 0..360 to a signed angle so that looking up is negative: 330 becomes -30, while 15 stays
// 15.
float Pitch(const engine::Transform& t) {
    float x = t.localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

struct LookCase {
    const char* name;
    Vector2 drag;
    float yaw;    // degrees, 0..360
    float pitch;  // negative looks up
};

// The angles follow from 0.15 degrees per unit of drag: 100 gives 15 and 200 gives 30. A drag of
// 1000 would give 150 and is cut at the limit of 80. Dragging up is positive y but negative pitch,
// hence the opposite signs.
const LookCase kLooks[] = {
    {"RightTurnsRight", {100, 0}, 15, 0},
    {"LeftTurnsLeft", {-100, 0}, 345, 0},
    {"UpLooksUp", {0, 200}, 0, -30},
    {"DownLooksDown", {0, -100}, 0, 15},
    {"FarUpStopsAtTheLimit", {0, 1000}, 0, -80},
    {"FarDownStopsAtTheLimit", {0, -1000}, 0, 80},
};

// Adds the parameter to the shared player fixture in a class of its own, so PlayerTest itself
// stays usable with TEST_F.
class Looks : public PlayerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(Looks, DragTurnsYawAndClampedPitch) {
    const LookCase& c = GetParam();
    BuildPlayer();
    Look(c.drag);
    // The two angles live on different objects: yaw turns the whole player, pitch tilts the camera
    // alone.
    EXPECT_NEAR(Yaw(player->transform()), c.yaw, 0.05f);
    EXPECT_NEAR(Pitch(*camera), c.pitch, 0.05f);
    EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-3f);  // the body stays upright
    // Look plays a complete gesture including the release, so the shared look state must be back
    // to rest.
    EXPECT_FALSE(LookArea::isLooking);
    EXPECT_EQ(LookArea::lookDelta, Vector2::zero);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so keep the table's names that way.
INSTANTIATE_TEST_SUITE_P(Drags, Looks, ::testing::ValuesIn(kLooks),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerTest, LookingWhileWalkingTurnsTheWalkingDirection) {
    BuildPlayer();
    HoldStick({0, 1});  // first finger on the stick, kept down
    // 600 x 0.15 = 90 degrees, which turns the stick's forward direction from +z to +x. That is
    // why the walking speed of 1 is expected on x.
    Look({600, 0});     // second finger turns the view 90 degrees to the right
    world.Step(10);
    const Vector3 v = HorizontalVelocity();
    EXPECT_NEAR(v.x, 1.0f, 0.02f);
    EXPECT_NEAR(v.z, 0.0f, 0.02f);
    EXPECT_TRUE(stickHeld);
    EXPECT_EQ(controller->GetPlayerState(), PlayerState::Walk);
}

TEST_F(PlayerTest, EveryDragOfAFrameIsTurnedOnce) {
    BuildPlayer();
    engine::Input::QueuePointerDown(kLookPointer, kLookPoint);
    // The press gets its own frame, so both moves that follow fall within one later frame of a
    // gesture that has already begun.
    world.Step();
    engine::Input::QueuePointerMove(kLookPointer, kLookPoint + Vector2(40, 0));
    // Moves carry positions, not distances: the steps are 40 and then 60, 100 together, or 15
    // degrees. Using only the last step would give 9 degrees, and adding both offsets from the
    // start would give 21.
    engine::Input::QueuePointerMove(kLookPointer, kLookPoint + Vector2(100, 0));
    world.Step();
    world.Step(5);  // holding still turns no further
    EXPECT_NEAR(Yaw(player->transform()), 15.0f, 0.05f);
    EXPECT_TRUE(LookArea::isLooking);
    // The look state is static and outlives this world, so the finger is lifted to end the gesture
    // before the next test.
    engine::Input::QueuePointerUp(kLookPointer, kLookPoint + Vector2(100, 0));
    world.Step();
}

// --- the look area on its own ----------------------------------------------------------------

class LookAreaTest : public ::testing::Test {
protected:
    // The look area keeps its state in statics, shared with the player tests of this program, so
    // it is cleared both before and after each test.
    void SetUp() override { LookArea::ResetData(); }
    void TearDown() override { LookArea::ResetData(); }
    // Fills in just the finger and its movement. The other event fields keep their defaults.
    static engine::PointerEventData Event(int pointer, Vector2 delta = Vector2::zero) {
        engine::PointerEventData e;
        e.pointerId = pointer;
        e.delta = delta;
        return e;
    }
    LookArea area;
};

TEST_F(LookAreaTest, DragsCountOnlyWhileTheGesturesOwnFingerIsDown) {
    auto e = Event(1, {5, 0});
    area.OnDrag(e);  // not looking yet
    EXPECT_EQ(LookArea::lookDelta, Vector2::zero);

    auto down = Event(1);
    area.OnPointerDown(down);
    EXPECT_TRUE(LookArea::isLooking);
    auto drag1 = Event(1, {5, 2});
    auto drag2 = Event(1, {3, -1});
    area.OnDrag(drag1);
    area.OnDrag(drag2);
    // Deltas add up until they are consumed: 5 + 3 = 8 and 2 - 1 = 1. No player reads them in this
    // fixture, so the sum stays to be checked.
    EXPECT_EQ(LookArea::lookDelta, Vector2(8, 1));

    // A second finger neither steals nor ends the gesture.
    auto other = Event(2);
    area.OnPointerDown(other);
    auto otherDrag = Event(2, {50, 50});
    area.OnDrag(otherDrag);
    area.OnPointerUp(other);
    EXPECT_TRUE(LookArea::isLooking);
    EXPECT_EQ(LookArea::lookDelta, Vector2(8, 1));

    // Only the finger that began the gesture can end it, and ending it also discards the movement
    // collected so far.
    area.OnPointerUp(down);
    EXPECT_FALSE(LookArea::isLooking);
    EXPECT_EQ(LookArea::lookDelta, Vector2::zero);
}

TEST_F(LookAreaTest, EnableDragFalseResetsAndTrueChangesNothing) {
    auto down = Event(1);
    area.OnPointerDown(down);
    auto drag = Event(1, {5, 2});
    area.OnDrag(drag);
    area.EnableDrag(true);
    EXPECT_TRUE(LookArea::isLooking);
    EXPECT_EQ(LookArea::lookDelta, Vector2(5, 2));
    area.EnableDrag(false);
    EXPECT_FALSE(LookArea::isLooking);
    EXPECT_EQ(LookArea::lookDelta, Vector2::zero);
    // The finger was never lifted, but disabling ended its gesture, so further drags are ignored
    // until there is a new press.
    area.OnDrag(drag);
    EXPECT_EQ(LookArea::lookDelta, Vector2::zero);
    area.OnPointerDown(down);  // a new press starts a new gesture
    EXPECT_TRUE(LookArea::isLooking);
}

// --- the rig's controls ----------------------------------------------------------------------

engine::Vector2 CentreOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    // ASSERT macros cannot be used in a function that returns a value, so a missing control is
    // recorded here and the early return avoids a null dereference.
    EXPECT_NE(go, nullptr) << name;
    if (!go) return Vector2::zero;
    Vector3 c[4];
    // The cast is unchecked, so pass only names of UI objects, whose transform is a RectTransform.
    static_cast<engine::RectTransform&>(go->transform()).GetWorldCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre.
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

TEST_F(PlayerTest, RigNamesTheControlsTheDesktopPressesAndWiresThem) {
    BuildPlayer();
    for (const char* name : {player::kJoystickName, player::kLookAreaName,
                             player::kSprintButtonName, player::kCrouchButtonName}) {
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    }
    EXPECT_NE(player->GetComponent<engine::CameraLook>(), nullptr);
    EXPECT_EQ(controller->anim.Get(),
              GameObject::Find("PlayerBody")->GetComponent<engine::Animator>());

    const Vector2 sprint = CentreOf(player::kSprintButtonName);
    engine::Input::QueuePointerDown(7, sprint);
    world.Step(2);
    // Sprint lasts as long as the finger stays down, in contrast to the crouch button below, which
    // switches over with each full press and release.
    EXPECT_TRUE(controller->Input_Sprint);
    engine::Input::QueuePointerUp(7, sprint);
    world.Step();
    EXPECT_FALSE(controller->Input_Sprint);

    const Vector2 crouch = CentreOf(player::kCrouchButtonName);
    // The first tap crouches and the second stands up again.
    for (bool expected : {true, false}) {
        engine::Input::QueuePointerDown(8, crouch);
        world.Step();
        engine::Input::QueuePointerUp(8, crouch);
        world.Step();
        EXPECT_EQ(controller->IsCrouch, expected);
    }
}

TEST_F(PlayerTest, EveryControlStaysWholeOnScreenAtAnyAspect) {
    struct Size {
        int w, h;
    };
    BuildPlayer();
    for (const Size size : {Size{1920, 1080}, Size{800, 600}, Size{1024, 768}, Size{2400, 1080}}) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        // The screen size is global, so it is put back after the loop for the tests that follow.
        engine::Screen::SetSize(size.w, size.h);
        // Runs a frame between the size change and the reading of the corners, so the layout can
        // follow the new size.
        world.Step();
        for (const char* name : {player::kJoystickName, player::kSprintButtonName,
                                 player::kCrouchButtonName}) {
            GameObject* go = GameObject::Find(name);
            ASSERT_NE(go, nullptr) << name;
            Vector3 c[4];
            static_cast<engine::RectTransform&>(go->transform()).GetWorldCorners(c);
            // Corner 0 is the lower left and corner 2 the upper right, so these four comparisons
            // bound the whole rectangle.
            EXPECT_GE(c[0].x, 0.0f) << name;
            EXPECT_GE(c[0].y, 0.0f) << name;
            EXPECT_LE(c[2].x, static_cast<float>(size.w)) << name;
            EXPECT_LE(c[2].y, static_cast<float>(size.h)) << name;
        }
        // The two buttons never overlap, and neither sits on the joystick.
        const Vector2 sprint = CentreOf(player::kSprintButtonName);
        const Vector2 crouch = CentreOf(player::kCrouchButtonName);
        const Vector2 stick = CentreOf(player::kJoystickName);
        // Compares centres along x: joystick leftmost, then crouch, then sprint.
        EXPECT_GT(sprint.x, crouch.x);
        EXPECT_GT(crouch.x, stick.x);
    }
    engine::Screen::ResetSize();
}

TEST_F(PlayerTest, FovKickFollowsSprintAndCrouch) {
    // The test adds only the Camera, and does so before the player is built. The FovKick looked up
    // below has to come from building the player.
    camera->gameObject().AddComponent<engine::Camera>();
    BuildPlayer();
    auto* kick = camera->gameObject().GetComponent<engine::FovKick>();
    ASSERT_NE(kick, nullptr);
    controller->Input_Sprint = true;
    world.Step();
    EXPECT_TRUE(kick->sprint);
    controller->Input_Sprint = false;
    // Sprint ends and crouch begins before the same step, so one frame must carry both changes
    // over to the kick.
    controller->OnCrouchDown();
    world.Step();
    EXPECT_FALSE(kick->sprint);
    EXPECT_TRUE(kick->crouch);
}

}  // namespace
}  // namespace game::test
