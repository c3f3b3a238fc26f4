// The game manager: first-frame ability selection, phase events, the stored level counter and
// the progression events, its providers, and the collaborators it calls at scene start.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/sound/SoundManager.h"
#include "game/core/ILevelCash.h"
#include "game/core/IMetaDataLoader.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

// One ordered log shared by the fakes and the event recorders, so a test can compare the exact
// sequence in which the manager calls its collaborators and raises its events. The fixture empties
// it, subscribes the recorders and then builds a manager on demand; tests clear it again before
// the step they care about. Stored level numbers and analytics events are checked separately.
std::vector<std::string> g_calls;

struct FakeCash : ILevelCash {
    // Starts above zero so that a reset is visible in the value as well as in the log.
    int cash = 120;
    void Reset() override {
        cash = 0;
        g_calls.emplace_back("ResetCurrency");
    }
};

struct FakeCatalogue : IMetaDataLoader {
    void Init() override { g_calls.emplace_back("MetaData.Init"); }
    bool LoadData() override {
        g_calls.emplace_back("MetaData.LoadData");
        return true;
    }
};

class GameManagerTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // The log is a global and outlives each test, so entries from the previous one have to go
        // first.
        g_calls.clear();
        player = world.Create("Player");
        player->AddComponent<Marker>();
        targetMet = std::make_shared<BaseArchitecture::Variables::Bool>();
        cash = std::make_shared<FakeCash>();
        catalogue = std::make_shared<FakeCatalogue>();
        // These recorders subscribe before a manager exists. For an event that the manager also
        // handles, the recorder's entry therefore comes first in the log.
        Record(GameManager::onPowerUpsShow, "onPowerUpsShow");
        Record(GameManager::onGameplay, "onGameplay");
        Record(GameManager::onWin, "onWin");
        Record(GameManager::onLose, "onLose");
        Record(GameEvents::OnCoinUpdate, "OnCoinUpdate");
        SoundManager::StopAllCurrentSFXEvent.Subscribe(
            engine::StaticEvent<>::Handler(this, "stop", [] { g_calls.emplace_back("StopAll"); }));
        SoundManager::PlaySound.Subscribe(engine::StaticEvent<std::string>::Handler(
            this, "play", [](const std::string& key) { g_calls.push_back("Play " + key); }));
    }

    // An empty component that gives the manager's Player field something to point at; the tests
    // need only its transform.
    struct Marker : engine::Component {};

    // Every recorder has the same owner, so the name doubles as the key that tells them apart. The
    // handler copies the name because it runs long after this call has returned.
    void Record(engine::StaticEvent<>& event, std::string name) {
        event.Subscribe(engine::StaticEvent<>::Handler(this,
                                                       engine::DelegateKey(std::string_view(name)),
                                                       [name] { g_calls.push_back(name); }));
    }

    /// A manager wired as the scene editor would, activated after its fields are set.
    GameManager* CreateManager() {
        auto* go = world.Create("GameManager");
        // Activation is what starts the manager, so the fields have to be filled while the object
        // is inactive. Otherwise it would start without its catalogue and cash.
        go->SetActive(false);
        auto* gm = go->AddComponent<GameManager>();
        gm->Player = player->GetComponent<Marker>();
        gm->Cam = camera;
        gm->MetaData = catalogue;
        gm->CurrencyManager = cash;
        gm->IsLevelTargetMeet = targetMet;
        go->SetActive(true);
        return gm;
    }

    engine::GameObject* player = nullptr;
    // The manager only hands the camera's pointer on, so any distinct address stands in for
    // one (never dereferenced).
    alignas(std::max_align_t) unsigned char cameraStandIn[16] = {};
    engine::Camera* camera = reinterpret_cast<engine::Camera*>(cameraStandIn);
    std::shared_ptr<BaseArchitecture::Variables::Bool> targetMet;
    std::shared_ptr<FakeCash> cash;
    std::shared_ptr<FakeCatalogue> catalogue;
};

TEST_F(GameManagerTest, SceneStartThenFirstFrameEntersAbilitySelection) {
    GameManager* gm = CreateManager();
    // These four calls happen during activation, before any frame has run. The phase event arrives
    // only with the first step, which is why the log is cleared in between.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"StopAll", "Play Gameplay", "MetaData.Init",
                                                 "MetaData.LoadData"}));
    g_calls.clear();
    world.Step(1);
    EXPECT_EQ(gm->gameState, GameState::AbilitySelection);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"onPowerUpsShow"}));
    EXPECT_TRUE(AnalyticsEvents().empty());  // ability selection sends nothing
}

// Follows one manager through enabled, disabled and enabled again. While it is disabled the static
// providers answer null and state changes pass it by.
TEST_F(GameManagerTest, ProvidesPlayerAndCameraOnlyWhileEnabled) {
    EXPECT_EQ(GameEvents::InvokeOnPlayerTransform(), nullptr);
    GameManager* gm = CreateManager();
    EXPECT_EQ(GameEvents::InvokeOnPlayerTransform(), &player->transform());
    EXPECT_EQ(GameEvents::InvokeOnGetCamera(), camera);

    gm->SetEnabled(false);
    EXPECT_EQ(GameEvents::InvokeOnPlayerTransform(), nullptr);
    EXPECT_EQ(GameEvents::InvokeOnGetCamera(), nullptr);
    g_calls.clear();
    GameManager::InvokeChangeGameState(GameState::Gameplay);  // nobody listens any more
    // No frame is stepped in this test, so AbilitySelection is the state the manager holds before
    // its first frame, and the request for Gameplay has left it alone.
    EXPECT_EQ(gm->gameState, GameState::AbilitySelection);
    EXPECT_EQ(g_calls, std::vector<std::string>{});

    // Re-enabling registers again but does not restart the music or reload the catalogue.
    gm->SetEnabled(true);
    EXPECT_EQ(GameEvents::InvokeOnPlayerTransform(), &player->transform());
    EXPECT_EQ(g_calls, std::vector<std::string>{});
}

TEST_F(GameManagerTest, PlayerGoneAnswersNone) {
    CreateManager();
    engine::Object::Destroy(player);
    // The step lets the destruction take effect. The manager still has its Player field set, yet
    // must answer null rather than hand out the transform of a destroyed object.
    world.Step(1);
    EXPECT_EQ(GameEvents::InvokeOnPlayerTransform(), nullptr);
}

TEST_F(GameManagerTest, InvokeChangeGameStateWithoutManagerDoesNothing) {
    GameManager::InvokeChangeGameState(GameState::LevelWin);
    EXPECT_EQ(g_calls, std::vector<std::string>{});
    // The win was not counted: a fresh store reads level 0 and stays there.
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 0);
    EXPECT_TRUE(AnalyticsEvents().empty());
}

// The order matters to listeners: OnCoinUpdate comes last, so whoever reads the cash on that event
// gets the cleared value.
TEST_F(GameManagerTest, GameplayResetsCashBeforeTheHudRefresh) {
    CreateManager();
    world.Step(1);
    g_calls.clear();
    GameManager::InvokeChangeGameState(GameState::Gameplay);
    // The manager subscribed ResetCurrency when it was enabled, after this test's recorder.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"onGameplay", "ResetCurrency", "OnCoinUpdate"}));
    EXPECT_EQ(cash->cash, 0);
}

// One state change with its expected effects. The stored level is what the counter holds before
// the change, while the level string is what the analytics event must carry; the two differ when
// the number is clamped. A null phaseEvent means that nothing may be logged.
struct ProgressionCase {
    const char* name;
    int storedLevel;
    GameState state;
    const char* status;  // nullptr: no event
    const char* level;
    int storedAfter;
    const char* phaseEvent;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the raw bytes of the struct.
void PrintTo(const ProgressionCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManagerProgression : public GameManagerTest,
                               public ::testing::WithParamInterface<ProgressionCase> {};

TEST_P(GameManagerProgression, SendsClampedLevelAndKeepsTheCounter) {
    const ProgressionCase& c = GetParam();
    PreferenceHandler::SetLevelNumber(c.storedLevel);
    GameManager* gm = CreateManager();
    // Gets the first-frame ability selection out of the way, so that its onPowerUpsShow entry is
    // cleared below and cannot be taken for the phase event under test.
    world.Step(1);
    // Set to true beforehand, because only then can the test see whether the state change cleared
    // it.
    targetMet->Value = true;
    g_calls.clear();

    GameManager::InvokeChangeGameState(c.state);

    EXPECT_EQ(gm->gameState, c.state);
    EXPECT_EQ(PreferenceHandler::LevelNumber(), c.storedAfter);
    // Stops the test when an expected event is absent, since calling front on an empty vector is
    // undefined.
    ASSERT_FALSE(g_calls.empty() && c.phaseEvent != nullptr);
    if (c.phaseEvent) {
        EXPECT_EQ(g_calls.front(), c.phaseEvent);
    }
    const auto events = AnalyticsEvents();
    // The Pause case: the state is stored, but no analytics event, no logged call and no change to
    // the target flag may follow.
    if (c.status == nullptr) {
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(g_calls.empty());
        EXPECT_TRUE(targetMet->Value);
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "progression");
    EXPECT_EQ(events[0]["status"], c.status);
    EXPECT_EQ(events[0]["progression"], "Level");
    EXPECT_EQ(events[0]["level"], c.level);
    const bool ending = c.state == GameState::LevelWin || c.state == GameState::LevelFail;
    // Only a win or a fail clears the target flag; entering Gameplay leaves it true.
    EXPECT_EQ(targetMet->Value, !ending);
}

// The level sent is limited to the range 0 to 50, while the stored counter is not. A win at 73
// sends "50" and stores 74, and a fail at -4 sends "0" and keeps -4. Only a win moves the counter,
// always by one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerProgression,
    ::testing::Values(
        ProgressionCase{"GameplayStart", 3, GameState::Gameplay, "Start", "3", 3, "onGameplay"},
        ProgressionCase{"StartClampsHighLevel", 73, GameState::Gameplay, "Start", "50", 73,
                        "onGameplay"},
        ProgressionCase{"FirstWin", 0, GameState::LevelWin, "Complete", "0", 1, "onWin"},
        ProgressionCase{"WinClampsThenStoresNext", 73, GameState::LevelWin, "Complete", "50", 74,
                        "onWin"},
        ProgressionCase{"FailKeepsLevel", 7, GameState::LevelFail, "Fail", "7", 7, "onLose"},
        ProgressionCase{"NegativeLevelSentAsZero", -4, GameState::LevelFail, "Fail", "0", -4,
                        "onLose"},
        ProgressionCase{"PauseOnlyStoresState", 5, GameState::Pause, nullptr, nullptr, 5, nullptr}),
    [](const ::testing::TestParamInfo<ProgressionCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(GameManagerTest, PlayThroughWritesStartThenComplete) {
    PreferenceHandler::SetLevelNumber(2);
    CreateManager();
    world.Step(1);
    GameManager::InvokeChangeGameState(GameState::Gameplay);
    world.Step(1);
    GameManager::InvokeChangeGameState(GameState::LevelWin);
    const auto events = AnalyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["status"], "Start");
    EXPECT_EQ(events[0]["level"], "2");
    EXPECT_EQ(events[1]["status"], "Complete");
    // The completed level is the one just played: the event carries 2, and only the counter
    // afterwards reads 3.
    EXPECT_EQ(events[1]["level"], "2");
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 3);
}

}  // namespace
}  // namespace game
