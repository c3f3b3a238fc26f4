// The player's locomotion driven through the on-screen stick: speeds and directions, landing,
// crouching and its ceiling check, chase speed-ups, noise state, animations and head bob.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/objects/Object.h"
#include "engine/math/Quaternion.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace game::test {
namespace {

// --- walking, running, direction -------------------------------------------------------------

struct SpeedCase {
    const char* name;
    float yaw;      // player's facing, degrees
    // A zero stick means that it is never touched, not that it is held at its centre.
    Vector2 stick;  // (0, 0): released
    bool sprint;
    bool crouch;       // through the crouch control
    Vector3 velocity;  // expected world velocity, x and z
    PlayerState state;
};

// The speeds are 1 walking, 3 sprinting and 0.5 crouched, scaled by how far the stick is pushed.
// Directions turn with the player: at yaw 90 forward +z becomes +x, at 180 right +x becomes -x.
// The state follows the stick and the crouch rather than the speed, so sprinting without a stick
// moves at 3 yet reports Idle.
const SpeedCase kSpeeds[] = {
    {"WalkForward", 0, {0, 1}, false, false, {0, 0, 1}, PlayerState::Walk},
    {"ForwardIsTheView", 90, {0, 1}, false, false, {1, 0, 0}, PlayerState::Walk},
    {"StrafeRightWhileFacingBack", 180, {1, 0}, false, false, {-1, 0, 0}, PlayerState::Walk},
    {"HalfStickHalfSpeed", 0, {-0.5f, 0}, false, false, {-0.5f, 0, 0}, PlayerState::Walk},
    {"SprintRunsStillPublishesWalk", 0, {0, 1}, true, false, {0, 0, 3}, PlayerState::Walk},
    {"SprintWithoutStickRunsAhead", 90, {0, 0}, true, false, {3, 0, 0}, PlayerState::Idle},
    {"CrouchedWalksSlowly", 0, {0, 1}, false, true, {0, 0, 0.5f}, PlayerState::Crouch},
    {"ReleasedStandsStill", 0, {0, 0}, false, false, {0, 0, 0}, PlayerState::Idle},
    {"ReleasedCrouched", 0, {0, 0}, false, true, {0, 0, 0}, PlayerState::Crouch},
};

class Speeds : public PlayerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, VelocityFollowsTheStickInTheViewAndTheStateFollows) {
    const SpeedCase& c = GetParam();
    BuildPlayer();
    // Turned after building and before any input, so the stick is read against this facing from
    // the first step.
    player->transform().SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
    if (c.crouch) controller->OnCrouchDown();
    controller->Input_Sprint = c.sprint;
    // Lets the player come to rest on the floor, at crouched size where the case asks for it,
    // before the stick is moved.
    world.Step(20);
    if (c.stick != Vector2::zero) HoldStick(c.stick);
    world.Step(20);
    const Vector3 v = HorizontalVelocity();
    EXPECT_NEAR(v.x, c.velocity.x, 0.02f);
    EXPECT_NEAR(v.z, c.velocity.z, 0.02f);
    EXPECT_NEAR(mover->velocity().y, 0.0f, 0.05f);  // stays on the floor
    EXPECT_EQ(controller->GetPlayerState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(Moves, Speeds, ::testing::ValuesIn(kSpeeds),
                         [](const auto& p) { return std::string(p.param.name); });

// At 1 unit/s², half a second gives 0.5. After 1.5 s the sum would be 1.5, but it stops at the
// target of 1.
TEST_F(PlayerTest, SpeedRampsByTheAccelerationBothWaysRatherThanJumping) {
    BuildPlayer(1.0f);  // 1 unit/s² up to the walking speed of 1
    HoldStick({0, 1});
    world.Advance(0.5);
    EXPECT_NEAR(controller->m_MovementDirection.z, 0.5f, 0.03f);
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(controller->m_MovementDirection.z, 1.0f);  // reached, and held exactly
    EXPECT_NEAR(controller->m_MovementVelocity(), 1.0f, 0.02f);

    ReleaseStick();
    // The published state drops to Idle as soon as the stick is released, while the velocity still
    // runs down. Code that needs actual movement must look at the velocity.
    EXPECT_EQ(controller->GetPlayerState(), PlayerState::Idle);
    world.Advance(0.5);
    EXPECT_NEAR(controller->m_MovementDirection.z, 0.5f, 0.03f);  // still gliding
    EXPECT_TRUE(controller->m_IsWalking());
    // 1.1 s since the release, past the 1 s needed to lose a speed of 1, so the ramp must end at
    // exactly 0 without overshooting into reverse.
    world.Advance(0.6);
    EXPECT_EQ(controller->m_MovementDirection.z, 0.0f);
}

TEST_F(PlayerTest, WithoutAJoystickThePlayerStandsIdle) {
    BuildPlayer();
    // Removed after building, so HoldStick still sends its pointer events but the controller has
    // nothing to read them from. It must treat that as no input.
    controller->m_Joystick = nullptr;
    HoldStick({0, 1});
    EXPECT_EQ(controller->Input_Movement(), Vector2::zero);
    EXPECT_EQ(controller->m_speed(), 0.0f);
    EXPECT_EQ(controller->GetPlayerState(), PlayerState::Idle);
    EXPECT_NEAR(controller->m_MovementVelocity(), 0.0f, 1e-4f);
}

// --- air and landing -------------------------------------------------------------------------

TEST_F(PlayerTest, AHardLandingPlaysTheLandSoundAndFreezesMovementThatRecoversOverTwoSeconds) {
    BuildPlayer();
    auto land = std::make_shared<engine::AudioClip>("Land", std::vector<float>(4410, 0.1f));
    controller->m_LandSound = land;
    player->transform().SetPosition({0, 9, 0});  // about 13 units/s at the floor
    HoldStick({0, 1});
    bool landed = false;
    // Tests before stepping and stops at the first sign of impact, so the checks below see the
    // landing frame itself. The limit of 200 steps keeps a failed landing from looping forever.
    for (int i = 0; i < 200 && !landed; ++i) {
        landed = controller->m_LandMomentum < controller->m_OriginalLandMomentum;
        if (!landed) world.Step();
    }
    ASSERT_TRUE(landed);
    auto* audio = player->GetComponent<engine::AudioSource>();
    EXPECT_EQ(audio->clip, land);
    EXPECT_TRUE(audio->isPlaying());
    // The impact sets the momentum to nearly 0. It then recovers by 1 per second: about 1 after
    // the first second, and capped at its original 2 after 2.1 s.
    EXPECT_LT(controller->m_LandMomentum, 0.05f);

    world.Step();
    EXPECT_LT(controller->m_MovementVelocity(), 0.05f);  // frozen after the impact
    world.Advance(1.0);
    EXPECT_NEAR(controller->m_LandMomentum, 1.0f, 0.05f);
    world.Advance(1.1);
    EXPECT_FLOAT_EQ(controller->m_LandMomentum, 2.0f);
    // The stick has been held all along, so walking resumes without any new input.
    EXPECT_NEAR(controller->m_MovementVelocity(), 1.0f, 0.02f);
}

TEST_F(PlayerTest, ASoftDropIsNoHardLanding) {
    BuildPlayer();
    controller->m_LandSound =
        std::make_shared<engine::AudioClip>("Land", std::vector<float>(4410, 0.1f));
    // Impact speed grows with the square root of the height: about 13 x sqrt(1.5 / 9), or 5
    // units/s. That has to stay below the hard-landing threshold, so neither the momentum nor the
    // sound changes.
    player->transform().SetPosition({0, 1.5f, 0});
    world.Advance(1.5);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_FLOAT_EQ(controller->m_LandMomentum, 2.0f);
    EXPECT_FALSE(player->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(PlayerTest, JumpLeavesTheGroundAndComesBack) {
    BuildPlayer();
    controller->m_JumpForce = 4.0f;
    controller->Input_Jump = true;
    world.Step(2);
    // Cleared while in the air, so that landing does not start another jump.
    controller->Input_Jump = false;
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_TRUE(controller->m_IsFloating);
    world.Step(10);
    EXPECT_GT(player->transform().position().y, 0.3f);
    world.Advance(1.5);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_FALSE(controller->m_IsFloating);
    // On the ground the vertical component is not zero but this constant, which takes over again
    // once the jump is finished.
    EXPECT_EQ(controller->m_MovementDirection.y, MovementController::m_StickToGround);
}

// --- crouching -------------------------------------------------------------------------------

TEST_F(PlayerTest, CrouchShrinksTheCapsuleAndColliderLowersTheBodyAndStandingRestoresThem) {
    BuildPlayer();
    auto* box = player->GetComponent<engine::BoxCollider>();
    // Taken before crouching, since standing up has to bring back these very values.
    const Vector3 standingBox = box->size();
    const float standingCenter = box->center().y;

    controller->OnCrouchDown();
    EXPECT_TRUE(controller->IsCrouch);
    EXPECT_FLOAT_EQ(mover->height(), 0.82f);
    EXPECT_FLOAT_EQ(mover->radius(), 0.54f);
    EXPECT_FLOAT_EQ(box->center().y, 1.1f);
    // Only the height changes. Width and depth stay as they were.
    EXPECT_EQ(box->size(), Vector3(standingBox.x, 1.0f, standingBox.z));
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, controller->m_CrouchSpeed);
    world.Advance(0.1);
    const float bodyY = controller->m_PlayerBody->localPosition().y;
    EXPECT_GT(bodyY, 1.24f);  // on its way down over 0.2 s
    EXPECT_LT(bodyY, 1.9f);
    world.Advance(0.5);
    EXPECT_NEAR(controller->m_PlayerBody->localPosition().y, 1.24f, 1e-4f);
    const float crouchedCameraY = camera->position().y;
    EXPECT_LT(crouchedCameraY, 1.3f);  // the smaller capsule settled on the floor

    HoldStick({0, 1});
    // The hand's animation slows to 0.5 while crouched, and the body shows Idle even though the
    // stick is held.
    EXPECT_FLOAT_EQ(controller->m_PlayerHand->speed(), 0.5f);
    EXPECT_TRUE(BodyPlays(*controller, "Idle"));

    // There is nothing overhead in this test, so standing up takes effect within the call and the
    // sizes can be checked without a step. Only the body's height still needs time to move.
    controller->OnCrouchUp();
    EXPECT_FALSE(controller->IsCrouch);
    EXPECT_FLOAT_EQ(mover->height(), 1.8f);
    EXPECT_FLOAT_EQ(mover->radius(), 0.4f);
    EXPECT_FLOAT_EQ(box->center().y, standingCenter);
    EXPECT_EQ(box->size(), standingBox);
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
    world.Advance(0.5);
    EXPECT_NEAR(controller->m_PlayerBody->localPosition().y, 1.9f, 1e-4f);
    EXPECT_GT(camera->position().y, crouchedCameraY + 0.3f);
    // The stick is still held from the crouched part, so the state goes straight to Walk and not
    // to Idle.
    EXPECT_EQ(controller->GetPlayerState(), PlayerState::Walk);
}

TEST_F(PlayerTest, RepeatedCrouchControlsKeepTheStandingSizes) {
    BuildPlayer();
    controller->OnCrouchUp();  // never crouched: nothing to restore
    EXPECT_FLOAT_EQ(mover->height(), 1.8f);
    controller->OnCrouchDown();
    // A second crouch must not save the crouched values as the standing ones. Otherwise the cached
    // walking speed would be 0.5 and the player would stay slow and small after standing up.
    controller->OnCrouchDown();
    EXPECT_FLOAT_EQ(controller->walkSpeedCache, 1.0f);
    controller->OnCrouchUp();
    EXPECT_FLOAT_EQ(mover->height(), 1.8f);
    EXPECT_FLOAT_EQ(mover->radius(), 0.4f);
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
}

TEST_F(PlayerTest, StandingUpUnderALowCeilingWaitsUntilTheHeadIsClear) {
    BuildPlayer();
    controller->OnCrouchDown();
    world.Advance(0.5);
    // Its underside is above the crouched head and below the standing one.
    GameObject* ceiling = MakeStaticBox("Table", {0, 1.5f, 0}, {3, 0.4f, 3});
    world.Step();

    controller->OnCrouchUp();
    EXPECT_TRUE(controller->IsCrouch);
    // The request is remembered rather than refused: the controller stays crouched and keeps
    // checking the space above.
    EXPECT_TRUE(controller->standUpPending());
    world.Step(10);
    EXPECT_FLOAT_EQ(mover->height(), 0.82f);

    engine::Object::Destroy(ceiling);
    // No second OnCrouchUp is sent. The waiting request must complete by itself once the box is
    // gone.
    world.Step(3);
    EXPECT_FALSE(controller->IsCrouch);
    EXPECT_FALSE(controller->standUpPending());
    EXPECT_FLOAT_EQ(mover->height(), 1.8f);
}

TEST_F(PlayerTest, CrouchingAgainCancelsAWaitingStandUp) {
    BuildPlayer();
    controller->OnCrouchDown();
    world.Advance(0.5);
    GameObject* ceiling = MakeStaticBox("Table", {0, 1.5f, 0}, {3, 0.4f, 3});
    world.Step();
    controller->OnCrouchUp();
    // Withdraws the waiting request. Were it still pending, the player would stand up as soon as
    // the box disappears.
    controller->OnCrouchDown();
    engine::Object::Destroy(ceiling);
    world.Step(3);
    EXPECT_TRUE(controller->IsCrouch);
    EXPECT_FLOAT_EQ(mover->height(), 0.82f);
}

// Input_Crouch works differently from OnCrouchDown: it scales the player's transform over time
// instead of resizing the capsule at once.
TEST_F(PlayerTest, ScaleCrouchShrinksOverTheDelayAndCannotStandUpUnderAnObstacle) {
    BuildPlayer();
    const float target = controller->m_CrouchHeight / mover->height();  // 1 / 1.8
    controller->Input_Crouch = true;
    // Half of the 0.5 s transition. The target scale is 1 / 1.8, about 0.556, so the halfway value
    // is about 0.778.
    world.Advance(0.25);
    const float halfway = player->transform().localScale().y;
    EXPECT_NEAR(halfway, (1.0f + target) * 0.5f, 0.03f);
    world.Advance(0.4);
    EXPECT_FLOAT_EQ(player->transform().localScale().y, target);
    EXPECT_EQ(player->transform().localScale().x, 1.0f);

    // A raised floor: the head check is measured from the feet, wherever they stand.
    player->transform().SetPosition({10, 2.02f, 0});
    // Its top is at 1.5 + 0.5 = 2, just under the player placed at 2.02. The box above has its
    // underside at 3.3, leaving 1.3 above the feet. A check measured from the world origin would
    // wrongly find room here.
    MakeStaticBox("Step", {10, 1.5f, 0}, {3, 1, 3});
    GameObject* ceiling = MakeStaticBox("Table", {10, 3.5f, 0}, {3, 0.4f, 3});
    world.Step(5);
    controller->Input_Crouch = false;
    world.Step(10);
    EXPECT_TRUE(controller->Input_Crouch);  // forced back on
    EXPECT_FLOAT_EQ(player->transform().localScale().y, target);

    engine::Object::Destroy(ceiling);
    // The box has to be gone before the input is released, or the check would still find it and
    // force the crouch back on.
    world.Step();
    controller->Input_Crouch = false;
    world.Advance(0.6);
    EXPECT_FALSE(controller->Input_Crouch);
    EXPECT_FLOAT_EQ(player->transform().localScale().y, 1.0f);
}

// --- chases and the shoot priority -----------------------------------------------------------

class ChaseTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Both events are static and outlive each test, so listeners left by an earlier one are
        // removed first.
        chase.Clear();
        shootPriority.Clear();
        // Bound before BuildPlayer so that the controller finds the sources when it is created and
        // subscribes to them.
        MovementController::BindEventSources(&chase, &shootPriority);
        BuildPlayer();
    }
    // Every call passes the same null enemy, so these tests rely on chases being counted by their
    // start and end events and not by who is chasing.
    void Raise(bool started) { chase.Invoke(enemy, started); }

    static inline MovementController::ChaseEvent chase;
    static inline MovementController::ShootPriorityEvent shootPriority;
    GameObject* enemy = nullptr;
};

TEST_F(ChaseTest, AChaseRaisesWalkAndBobSpeedUntilTheLastChaserGivesUp) {
    Raise(true);
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 3.0f);
    EXPECT_FLOAT_EQ(controller->m_BobSpeed, 6.0f);
    // The count goes 1, 2, 1, 0, and the speed falls back only at 0.
    Raise(true);  // a second enemy joins
    Raise(false);
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 3.0f);
    Raise(false);
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
    EXPECT_FLOAT_EQ(controller->m_BobSpeed, 1.0f);
    Raise(false);  // a stray end changes nothing
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
}

// Standing up cannot simply restore the speed held before the crouch. In the first case that was
// 3, but the chase is over by then, so the result must be 1. In the third it was 1 and must become
// 3.
TEST_F(ChaseTest, CrouchingKeepsTheCrouchSpeedAndStandingUpCatchesUpWithTheChase) {
    struct Case {
        const char* name;
        bool chaseBefore;     // a chase is on when crouching
        bool startWhileDown;  // a chase starts while crouched
        bool endWhileDown;    // every chase ends while crouched
        float speedAfterStand;
    };
    const Case cases[] = {
        {"ChaseEndsWhileCrouched", true, false, true, 1.0f},
        {"ChaseGoesOnThroughTheCrouch", true, false, false, 3.0f},
        {"ChaseStartsWhileCrouched", false, true, false, 3.0f},
        {"ChaseStartsAndEndsWhileCrouched", false, true, true, 1.0f},
    };
    // The cases share one controller, so each pass ends every chase that is left and checks that
    // walk and bob speed are back to 1 before the next begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chaseBefore) Raise(true);
        controller->OnCrouchDown();
        EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 0.5f);
        if (c.startWhileDown) Raise(true);
        // The crouched speed takes precedence whatever the chases do in the meantime.
        EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 0.5f);
        if (c.endWhileDown) Raise(false);
        EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 0.5f);
        controller->OnCrouchUp();
        EXPECT_FLOAT_EQ(controller->m_WalkSpeed, c.speedAfterStand);
        while (controller->activeChases() > 0) Raise(false);
        EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
        EXPECT_FLOAT_EQ(controller->m_BobSpeed, 1.0f);
    }
}

TEST_F(ChaseTest, ChaseExitFromTheBeamDropsToWalkingSpeedAtOnce) {
    Raise(true);
    controller->ChaseExit();
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
    // Calling it again, or receiving the chase's own end event afterwards, must not lower the
    // speed any further.
    controller->ChaseExit();
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
    Raise(false);
    EXPECT_FLOAT_EQ(controller->m_WalkSpeed, 1.0f);
}

TEST_F(ChaseTest, BodyPlaysWalkAtTheWalkSpeedAndRunWhenChased) {
    // The body's clip depends on the walking speed. At the fixture's speed of 1 the same stick
    // plays Run, as the shoot priority test shows, so this test sets 3.5 to get the walk clip.
    controller->m_WalkSpeed = 3.5f;
    controller->m_RunSpeed = 6.0f;
    HoldStick({0, 1});
    // Thirty steps leave time for the animation to change before it is checked.
    world.Step(30);
    // The spelling differs on purpose between the checks: the body's state is "walk", the hand's
    // is "Walk".
    EXPECT_TRUE(BodyPlays(*controller, "walk"));
    EXPECT_TRUE(MovementController::IsAnimationPlaying(controller->m_PlayerHand.Get(), "Walk"));
    Raise(true);
    world.Step(30);
    EXPECT_TRUE(BodyPlays(*controller, "Run"));
    ReleaseStick();
    world.Step(30);
    EXPECT_TRUE(BodyPlays(*controller, "Idle"));
    EXPECT_TRUE(MovementController::IsAnimationPlaying(controller->m_PlayerHand.Get(), "Idle"));
}

TEST_F(ChaseTest, ShootPriorityHoldsTheBodyButNotTheHand) {
    shootPriority.Invoke(true);
    EXPECT_TRUE(controller->isPlayingHighPriorityAnim);
    HoldStick({0, 1});
    world.Step(30);
    // The flag holds back only the body's movement clips, so the hand already plays Walk while the
    // body remains in Idle.
    EXPECT_TRUE(BodyPlays(*controller, "Idle"));
    EXPECT_TRUE(MovementController::IsAnimationPlaying(controller->m_PlayerHand.Get(), "Walk"));
    // The stick is still held, so the body must pick up its movement clip as soon as the priority
    // ends.
    shootPriority.Invoke(false);
    world.Step(30);
    EXPECT_TRUE(BodyPlays(*controller, "Run"));
}

TEST_F(ChaseTest, ADestroyedControllerNoLongerListens) {
    EXPECT_EQ(chase.Count(), 1u);
    EXPECT_EQ(shootPriority.Count(), 1u);
    engine::Object::Destroy(player);
    // The listener counts are read after a step, once the destruction has been carried out.
    world.Step();
    EXPECT_EQ(chase.Count(), 0u);
    EXPECT_EQ(shootPriority.Count(), 0u);
    Raise(true);  // nobody left to reach
}

// --- head bob --------------------------------------------------------------------------------

TEST_F(PlayerTest, HeadBobSwaysWhileWalkingAndReturnsToRestAfterStopping) {
    BuildPlayer(4.0f);
    // Idle sway would otherwise move the camera as well and hide whether the walking bob really
    // returns to rest.
    controller->m_IdleBob.range = Vector3::zero;  // a still head when standing
    HoldStick({0, 1});
    // The bob swings through the rest position, so a single sample could read almost zero. The
    // largest distance over 60 steps shows that it moved.
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.Step();
        largest = std::max(largest, (camera->localPosition() - kCameraRest).magnitude());
    }
    EXPECT_GT(largest, 0.03f);
    ReleaseStick();
    world.Advance(2.0);
    EXPECT_TRUE(controller->m_WalkBob.IsAtRest());
    EXPECT_LT((camera->localPosition() - kCameraRest).magnitude(), 1e-5f);
}

TEST_F(PlayerTest, IdleBobAddsOnTopOfTheRestPositionWhileStanding) {
    BuildPlayer();
    world.Advance(1.3);
    EXPECT_TRUE(controller->m_WalkBob.IsAtRest());
    // Built from the idle bob's current offset, so the check holds at whatever point of the sway
    // the 1.3 s end.
    const Vector3 expected = kCameraRest + controller->m_IdleBob.offset();
    EXPECT_LT((camera->localPosition() - expected).magnitude(), 1e-5f);
    // The idle sway is added separately on top and must not appear in this value.
    EXPECT_EQ(controller->m_HeadMovement, Vector3::zero);
}

}  // namespace
}  // namespace game::test
