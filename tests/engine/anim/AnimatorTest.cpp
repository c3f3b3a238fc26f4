// Animator playback on the virtual clock: cross-fades, clip events, behaviours, speed, enable.
#include "engine/anim/Animator.h"

#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Drives an Animator, built on the anim/SampleEnemy controller, and checks its states, normalised
// time and callbacks. Clip event handlers and the Recorder behaviour append to one trace vector,
// so a test can compare events and state changes as a single ordered list. Time moves either
// through world.Step, which runs frames of the test world, or through Animator::Advance, which
// moves this one animator by any amount. The final test works without a world and checks the
// places reported for faulty controller data.
constexpr double kDt = 0.125;  // frames that land exactly on the times checked

struct Recorder : StateMachineBehaviour {
    // Static because the test registers only the type and never holds an instance. Both callbacks
    // dereference it unchecked, so it has to be set before a state with this behaviour is entered
    // or left.
    static inline std::vector<std::string>* trace = nullptr;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        trace->push_back("enter " + std::string(s.name));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        trace->push_back("exit " + std::string(s.name));
    }
};

class AnimatorTest : public test::WorldTest {
protected:
    void SetUp() override {
        Recorder::trace = &trace;
        // Registered before the controller is loaded and the animator is added, so the name is
        // already known to whichever of them looks it up.
        StateMachineBehaviour::Register<Recorder>("ShootEndHandler");
        controller = AnimatorController::Load("anim/SampleEnemy");
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with a null controller.
        ASSERT_NE(controller, nullptr);
        animator = world.Create("enemy")->AddComponent<Animator>(controller);
        animator->RegisterEvent("DamageToPlayer", [this] { trace.push_back("damage"); });
        // This handler takes the event itself, because its string parameter is what tells one
        // sound from another in the trace.
        animator->RegisterEvent("PlaySFX", [this](const AnimationEvent& e) {
            trace.push_back("sfx " + e.stringParameter);
        });
        animator->RegisterEvent("Fire", [this] { trace.push_back("fire"); });
    }
    // The static outlives the fixture, so it is cleared before trace is destroyed.
    void TearDown() override { Recorder::trace = nullptr; }

    std::shared_ptr<const AnimatorController> controller;
    Animator* animator = nullptr;
    std::vector<std::string> trace;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndCountsNormalisedTime) {
    AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(s.IsName("Idle"));
    world.Step(8, kDt);  // 1 s of a 2 s state
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).valid());
}

TEST_F(AnimatorTest, CrossFadeReportsBothStatesDuringTheFadeAndOnlyTheTargetAfter) {
    // The four frames of the fade have not started yet, but both states are already reported.
    animator->CrossFade("Walk", 0.5f);  // half of Walk's 1 s
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
    // Two frames are 0.25 s: half of the 0.5 s fade, but a quarter of Walk's 1 s. The target
    // therefore plays while it fades in.
    world.Step(2, kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f);
    // The fourth frame reaches 0.5 s and ends the fade. Walk becomes the current state and keeps
    // the time it gathered during the fade instead of restarting at 0.
    world.Step(2, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).valid());
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassAlsoAcrossALargeStep) {
    animator->Play("Walk");  // steps at 0.25 and 0.75 of every 1 s pass
    world.Step(4, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"sfx Step"}));
    trace.clear();
    animator->Advance(2.1f);  // 0.5 -> 2.6: 0.75, 1.25, 1.75, 2.25
    EXPECT_EQ(trace.size(), 4u);
    trace.clear();
    animator->Play("Attack");  // does not loop: its events fire on the first pass only
    animator->Advance(3.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"sfx Swing", "damage"}));
    animator->Advance(3.0f);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(AnimatorTest, CrossFadingToThePlayingStateRestartsItsEvents) {
    animator->Play("Attack");
    world.Step(8, kDt);
    // Drops what the first pass logged, so the trace shows only the events of the restarted one.
    trace.clear();
    // Attack is both the source and the target here. The request still starts a new pass, and each
    // event appears exactly once in the 1 s that follows.
    animator->CrossFade("Attack", 0.1f);
    world.Step(8, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"sfx Swing", "damage"}));
}

TEST_F(AnimatorTest, StateExitBehaviourFiresWhenTheFadeAwayEnds) {
    animator->CrossFade("Shoot", 0.2f);
    // Enter is logged as the fade begins, before a frame has run, while exit waits until the fade
    // away is over.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter Shoot"}));
    world.Step(5, kDt);
    animator->CrossFade("Idle", 0.1f);  // 0.2 s of Idle's 2 s
    // One frame is 0.125 s, short of the 0.2 s fade. The second frame makes it 0.25 s, which ends
    // the fade and logs the exit.
    world.Step(1, kDt);
    EXPECT_EQ(trace.back(), "fire");  // still inside the fade: Shoot has not been left yet
    world.Step(1, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter Shoot", "fire", "exit Shoot"}));
    animator->Play("Shoot");
    // Play switches without a fade, so Shoot is entered and left here with no frame in between.
    animator->Play("Hit");
    EXPECT_EQ(trace.back(), "exit Shoot");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "enter Shoot"), 2);
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozenAndSpeedScalesPlayback) {
    animator->Play("Walk");
    animator->SetEnabled(false);
    // These 8 frames would be a whole pass of Walk, so a time of 0 and an empty trace show that
    // none of them counted.
    world.Step(8, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_TRUE(trace.empty());
    animator->SetEnabled(true);
    animator->SetSpeed(0.5f);
    // 1 s at half speed is 0.5 s of Walk, which crosses the event at 0.25 but not the one at 0.75.
    world.Step(8, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"sfx Step"}));
    animator->SetSpeed(0.0f);
    world.Step(8, kDt);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, MissingStateWarnsAndChangesNothing) {
    animator->CrossFade("Walk", 0.5f);
    // Asked for in the middle of a fade: the unknown name must neither cancel the fade to Walk nor
    // replace its target.
    animator->CrossFade("Dance", 0.5f);
    animator->Play("Dance");
    // CrossFade and Play each log their own warning, hence two.
    EXPECT_EQ(world.log.Count(LogLevel::Warning, "no state \"Dance\""), 2);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, HandlersOfDestroyedOwnersAreDroppedAndMissingHandlersWarnOnce) {
    GameObject* weapon = world.Create("weapon");
    int owned = 0;
    auto* animatorOwner = weapon->AddComponent<Animator>();  // any object serves as owner
    // Removes the fixture's handler, so that the event has no handler left once the owned one is
    // dropped.
    animator->UnregisterEvent("DamageToPlayer");
    animator->RegisterEvent(
        "DamageToPlayer", [&] { ++owned; }, animatorOwner);
    animator->Play("Attack");
    animator->Advance(1.0f);
    EXPECT_EQ(owned, 1);
    Object::Destroy(weapon);
    // Gives the destruction a frame to take effect before the event comes round again.
    world.Step(1);
    animator->Play("Attack");
    animator->Advance(1.0f);
    animator->Play("Attack");
    animator->Advance(1.0f);
    EXPECT_EQ(owned, 1);
    // Two passes reach the event without a handler, but the warning is logged for the first one
    // only.
    EXPECT_EQ(world.log.Count(LogLevel::Warning, "\"DamageToPlayer\" has no handler"), 1);
}

TEST_F(AnimatorTest, AHandlerMaySwitchStateMidPass) {
    animator->UnregisterEvent("PlaySFX");
    animator->RegisterEvent("PlaySFX", [this] {
        trace.push_back("sfx");
        // This Play runs inside the Advance that is firing the event, so Advance has to drop the
        // rest of Walk's events once the handler returns.
        animator->Play("Hit");
    });
    animator->Play("Walk");
    animator->Advance(5.0f);  // would cross ten events; the first switches to Hit
    EXPECT_EQ(trace, (std::vector<std::string>{"sfx"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
}

TEST(AnimatorControllerTest, BadDataIsReportedWithItsPlace) {
    ContentErrors errors("anim/Bad.json");
    Json json = Json::parse(R"({"states": [
        {"name": "A", "length": 0},
        {"name": "A"},
        {"name": "B", "events": [{"time": 1.5, "function": "X"}, {"function": ""}]}
    ], "defaultState": "C"})");
    auto controller = AnimatorController::Parse(json, errors);
    ASSERT_NE(controller, nullptr);
    // One A and B remain. The repeated name is dropped, while a length of 0 is reported without
    // losing the state.
    EXPECT_EQ(controller->states.size(), 2u);
    EXPECT_TRUE(errors.Contains("/states/0/length"));
    EXPECT_TRUE(errors.Contains("/states/1/name"));
    EXPECT_TRUE(errors.Contains("/states/2/events/0/time"));
    EXPECT_TRUE(errors.Contains("/states/2/events/1"));
    EXPECT_TRUE(errors.Contains("/defaultState"));
    // Index 1 is B in the parsed list, though the error pointers count places in the JSON array,
    // where B is 2. Neither of its events is kept: one lies past the end of normalised time, the
    // other names no function.
    EXPECT_TRUE(controller->states[1].events.empty());
}

}  // namespace
}  // namespace engine
