// The energy meter on the virtual clock: the hand launch's drain and refill, the beam's charge,
// drain and proportional refill, the energy power-up and the run-to-walk delay of the shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/persistence/variables/Bool.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/sound/SoundManager.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Powers of two keep the clock exact, so the meter lands on the Part's numbers.
constexpr double kDt = 1.0 / 64.0;
// One 1/64 s step moves a 2 s drain by about 0.008 and a 3 s refill by about 0.005, so this
// tolerance forgives roughly four steps of timing slip but not a wrong duration.
constexpr float kNear = 0.035f;

// Wires one handler by hand to a fill image, a button, two shared Bools and a two-state animator,
// so each test can call the pointer methods directly and read the results back.
class EnergyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The fixture keeps the pointers it later hands to the handler, so a test reads and writes
        // the very flags the handler uses.
        pressed = engine::Assets::Create<BaseArchitecture::Variables::Bool>("IsActionButtonPressed");
        powerUp = engine::Assets::Create<BaseArchitecture::Variables::Bool>("IsEnergyPowerUp");
        // Play and stop calls go into one list with a prefix, which keeps their relative order and
        // lets a test ask which sound came first.
        SoundManager::PlaySound.Subscribe(engine::StaticEvent<std::string>::Handler(
            this, "play", [this](std::string key) { sounds.push_back("play " + key); }));
        SoundManager::StopSound.Subscribe(engine::StaticEvent<std::string>::Handler(
            this, "stop", [this](std::string key) { sounds.push_back("stop " + key); }));
    }

    void TearDown() override {
        // The beam test binds an event that lives on its own stack and is gone by now, so the
        // static binding is dropped before the base teardown runs.
        EnergyButtonHandler::BindShootPriority(nullptr);
        GameTest::TearDown();
    }

    // Must run before a test touches the handler. The power-up flag is set before the button is
    // activated, and bodyState names the state listed ahead of "Shoot", such as "Run" for the
    // delayed shot.
    void Build(bool withPowerUp = false, const char* bodyState = "Idle") {
        powerUp->Value = withPowerUp;
        GameObject* body = world.Create("Body");
        auto controller = std::make_shared<engine::AnimatorController>();
        for (const char* name : {bodyState, "Shoot"}) {
            engine::AnimatorState state;
            state.name = name;
            state.length = 1.0f;
            state.loop = true;
            controller->states.push_back(state);
        }
        animator = body->AddComponent<engine::Animator>(controller);

        GameObject* button = world.Create("HandButton");
        // The button stays inactive while components are added and fields assigned, so activation
        // finds the image, both flags and the animator already in place.
        button->SetActive(false);
        energy = button->AddComponent<EnergyButtonHandler>();
        meter = button->AddComponent<engine::Image>();
        meter->type = engine::Image::Type::Filled;
        lock = button->AddComponent<engine::Button>();
        energy->fillImage = meter;
        energy->IsActionButtonPressed = pressed;
        energy->IsEnergyPowerUp = powerUp;
        energy->anim = animator;
        button->SetActive(true);
        world.Step(1, kDt);
    }

    /// Runs `seconds` of game time in exact steps.
    void Run(double seconds) { world.Step(static_cast<int>(seconds / kDt + 0.5), kDt); }

    std::shared_ptr<BaseArchitecture::Variables::Bool> pressed;
    std::shared_ptr<BaseArchitecture::Variables::Bool> powerUp;
    // These four stay null until Build fills them; the objects behind them are created in the test
    // world, not owned by the fixture.
    EnergyButtonHandler* energy = nullptr;
    engine::Image* meter = nullptr;
    engine::Button* lock = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::string> sounds;
};

// --- the hand launch -------------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    double handBackAfter;  // seconds from the launch to the hand turning back
    // When this is later than `at`, the return is never sent and the case looks only at the drain.
    double at;             // seconds from the launch
    float meter;
    bool locked;
};

// Drain 2 s, refill 3 s from the moment the hand turns back, whatever the drain did.
const LaunchCase kLaunches[] = {
    {"DrainingHalfway", 5.0, 1.0, 0.5f, true},
    {"DrainedEmptyWhileTheHandIsOut", 5.0, 2.5, 0.0f, true},
    {"RefillHalfwayAfterALateReturn", 2.5, 4.0, 0.5f, true},
    {"FullAndUnlockedThreeSecondsAfterTheReturn", 2.5, 5.5, 1.0f, false},
    {"AfterTheDrainEndsTheRefillShows", 0.5, 2.75, 0.75f, true},
    {"AnEarlyReturnUnlocksThreeSecondsLaterNotAfterTheDrain", 0.5, 3.5, 1.0f, false},
    {"StillLockedJustBeforeThat", 0.5, 3.4, 0.97f, true},
};

class Launches : public EnergyTest, public ::testing::WithParamInterface<LaunchCase> {};

// The refill counts from the return even while the drain still runs. With a return at 0.5 s, the
// meter at 2.75 s is 2.25 s into the 3 s refill, hence 0.75, and it is full at 3.5 s.
TEST_P(Launches, MeterAndLockFollowTheHand) {
    const LaunchCase& c = GetParam();
    Build();
    energy->OnPointerButtonPressed();
    // No step has run yet, so the lock has to be set inside the press call itself.
    EXPECT_FALSE(lock->interactable());
    if (c.at < c.handBackAfter) {
        Run(c.at);
    } else {
        Run(c.handBackAfter);
        EnergyButtonHandler::InvokeOnHandReturn();
        // Only the time left after the return is run: for a return at 2.5 s and a check at 4.0 s
        // that is 1.5 s, half of the refill.
        Run(c.at - c.handBackAfter);
    }
    EXPECT_NEAR(meter->fillAmount(), c.meter, kNear);
    EXPECT_EQ(lock->interactable(), !c.locked);
    // Both checks use the same expectation: the button is usable exactly when the cycle flag is
    // down.
    EXPECT_EQ(energy->isButtonPressed, c.locked);
}

// The case name becomes part of the test name, so it must be unique and hold only characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Energy, Launches, ::testing::ValuesIn(kLaunches),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EnergyTest, ATapDuringTheCycleDoesNothingAndAHandThatNeverReturnsKeepsItLocked) {
    Build();
    energy->OnPointerButtonPressed();
    Run(1.0);
    energy->OnPointerButtonPressed();  // ignored: the cycle runs
    Run(10.0);
    EXPECT_NEAR(meter->fillAmount(), 0.0f, kNear);
    EXPECT_FALSE(lock->interactable());
}

// --- the beam --------------------------------------------------------------------------------

struct BeamCase {
    const char* name;
    bool powerUp;
    // Includes the charge, which takes 0.5 s normally and 0.25 s with the power-up; only the rest
    // drains the meter.
    double hold;          // seconds the finger stays down
    float meterAtRelease;
    bool beamFired;
    double refillSeconds;  // from the release to a full meter
};

// A normal beam empties the meter in 2 s and a power-up beam in 3 s, while the refill takes 3 s
// times the missing share. Holding for 0.5 + 1.5 s leaves 0.25, so 0.75 * 3 = 2.25 s to full.
const BeamCase kBeams[] = {
    {"ReleasedDuringTheChargeNeverFires", false, 0.25, 1.0f, false, 0.0},
    {"HalfTheMeterRefillsInOneAndAHalfSeconds", false, 0.5 + 1.0, 0.5f, true, 1.5},
    {"AQuarterLeftRefillsInTwoAndAQuarter", false, 0.5 + 1.5, 0.25f, true, 2.25},
    // Held a little past empty: the refill has just begun when the finger lifts.
    {"RunningTheMeterEmptyRefillsInThreeSeconds", false, 0.5 + 2.03125, 0.0f, true, 3.0},
    {"PowerUpChargesInAQuarterAndDrainsOverThreeSeconds", true, 0.25 + 1.5, 0.5f, true, 1.5},
    {"PowerUpBeamLastsThreeSeconds", true, 0.25 + 3.03125, 0.0f, true, 3.0},
};

class Beams : public EnergyTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(Beams, ChargeDrainAndProportionalRefill) {
    const BeamCase& c = GetParam();
    Build(c.powerUp);
    std::vector<bool> priority;
    EnergyButtonHandler::ShootPriorityEvent shoot;
    shoot.Subscribe(engine::StaticEvent<bool>::Handler(
        this, "priority", [&priority](bool on) { priority.push_back(on); }));
    EnergyButtonHandler::BindShootPriority(&shoot);

    energy->OnPointerDownCallBack();
    EXPECT_EQ(sounds.front(), "play Charge");
    Run(c.hold);
    // An empty meter ends the beam by itself, so the flag is already down while the finger still
    // holds in the cases that run past empty.
    EXPECT_EQ(pressed->Value, c.beamFired && c.meterAtRelease > 0.0f);
    EXPECT_NEAR(meter->fillAmount(), c.meterAtRelease, kNear);
    energy->OnPointerUpCallBack();
    EXPECT_FALSE(pressed->Value);
    // The first call tells whether the beam raised the priority; after a cancelled charge the list
    // holds no leading true.
    EXPECT_EQ(priority.empty() ? false : priority.front(), c.beamFired);
    EXPECT_FALSE(priority.back());  // the release always ends the shoot priority
    if (c.beamFired) {
        // During a cross-fade the target is the next state, and without one its name is empty, so
        // the current state is read instead.
        EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name.empty()
                      ? animator->GetCurrentAnimatorStateInfo(0).name
                      : animator->GetNextAnimatorStateInfo(0).name,
                  "Shoot");
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "play ShotBeam"), sounds.end());
    }
    if (c.refillSeconds > 0.0) {
        // The refill is linear from the level at release: from 0.25, half of the 2.25 s brings it
        // to 0.625.
        Run(c.refillSeconds * 0.5);
        EXPECT_NEAR(meter->fillAmount(), c.meterAtRelease + (1.0f - c.meterAtRelease) * 0.5f,
                    kNear);
        Run(c.refillSeconds * 0.5 + 2 * kDt);
    }
    EXPECT_NEAR(meter->fillAmount(), 1.0f, 1e-4f);
    Run(1.0);
    EXPECT_FALSE(pressed->Value);  // a cancelled charge never starts the beam later
}

INSTANTIATE_TEST_SUITE_P(Energy, Beams, ::testing::ValuesIn(kBeams),
                         [](const auto& p) { return std::string(p.param.name); });

// The charge ends at 0.5 s and the shot follows a tenth later, so the flag is still down at 0.5 s
// and up at 0.625 s.
TEST_F(EnergyTest, ABeamFromARunWaitsATenthOfASecondAndAReleaseThenCancelsIt) {
    Build(false, "Run");
    energy->OnPointerDownCallBack();
    Run(0.5);
    EXPECT_FALSE(pressed->Value);  // the run ends first
    Run(0.125);
    EXPECT_TRUE(pressed->Value);
    energy->OnPointerUpCallBack();
    // Puts the body back into the run without a blend, so the second press meets the same delay;
    // the half second after it also lets the meter refill.
    animator->CrossFade("Run", 0.0f);
    Run(0.5);

    // Released inside that tenth: the shot never comes, so nothing stays in the shoot pose.
    energy->OnPointerDownCallBack();
    // Releases at about 0.53 s, after the charge but before the shot at 0.6 s; the next half
    // second passes that moment to prove nothing fires late.
    Run(0.5 + 0.03125);
    energy->OnPointerUpCallBack();
    Run(0.5);
    EXPECT_FALSE(pressed->Value);
    EXPECT_NEAR(meter->fillAmount(), 1.0f, 1e-4f);
}

TEST_F(EnergyTest, WinningOrLosingClearsTheActionFlag) {
    Build();
    // The flag is raised again on each pass because the event before has cleared it, so both
    // events are tested separately.
    for (auto* event : {&GameManager::onWin, &GameManager::onLose}) {
        pressed->Value = true;
        event->Invoke();
        EXPECT_FALSE(pressed->Value);
    }
}

}  // namespace
}  // namespace game::test
