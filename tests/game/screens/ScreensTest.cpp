// The start-up flow and scene loading: the splash's timed start-up, the loading screen's
// minimum time and held activation, the main menu's play button, and the consent gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameplayScene.h"
#include "game/screens/GDPRHandler.h"
#include "game/screens/LoadingCanvas.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/RestartSceneDummy.h"
#include "game/screens/ScreenSetup.h"
#include "game/screens/SplashScene.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Powers of two keep the virtual clock exact, so waits of 0.5 s land on frame edges.
constexpr double kDt = 1.0 / 64.0;
// A frame lasts 0.015625 s, so this slack takes up float rounding yet still tells two neighbouring
// frames apart.
constexpr double kTolerance = 1e-4;

/// Notes the game time whenever its object is switched on.
class EnableRecorder : public engine::Component {
public:
    // Belongs to the test and must outlive the object. It is null until the test sets it, and an
    // enable before that is not noted.
    std::vector<float>* times = nullptr;
    EnableRecorder() = default;
    EnableRecorder(const EnableRecorder&) = default;

protected:
    void OnEnable() override {
        if (times) times->push_back(engine::Time::time());
    }
};

// Runs the screens on the virtual clock and notes scene loads with their game time. Tests read
// that list, the analytics log and the live objects.
class ScreensTest : public GameTest {
protected:
    struct Load {
        std::string scene;
        float time;
    };

    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        hadGameplay_ = SceneManager::HasScene(levels::GameplayScene::Name);
        screens::RegisterScreens();
        // A light stand-in: the real Gameplay scene builds every level from content.
        SceneManager::RegisterScene(levels::GameplayScene::Name, levels::GameplayScene::BuildIndex,
                                    [](engine::Scene&) { GameObject::Create("GameplayMarker"); });
        // The listener captures nothing and reaches the fixture through the static pointer. A
        // scene loaded after TearDown has set that to null is passed over, not written to a vector
        // that is gone.
        SceneManager::AddSceneLoadedListener([](engine::Scene& scene) {
            if (currentLoads) currentLoads->push_back({scene.name(), engine::Time::time()});
        });
        currentLoads = &loads;
        screens::SplashScene::SetConsentFlow(nullptr);
    }

    void TearDown() override {
        currentLoads = nullptr;
        screens::SplashScene::SetConsentFlow(nullptr);
        engine::Screen::ResetSize();
        GameTest::TearDown();
        if (hadGameplay_) levels::GameplayScene::Register();
    }

    std::string ActiveScene() const { return SceneManager::GetActiveScene().name(); }

    // Names come in logged order. The defaults stand in for absent fields: an entry without an
    // event kind is passed over, and a design event without a name gives an empty string.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const auto& event : AnalyticsEvents()) {
            if (event.value("event", "") == "design") names.push_back(event.value("name", ""));
        }
        return names;
    }
    // Counts from the start of the log, so a test with several cases takes a count first and
    // compares against it.
    int SentCount(const std::string& name) const {
        const auto names = DesignEvents();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    /// Steps until the scene changes or `seconds` pass; the time of the change, or -1.
    float StepUntilLoad(double seconds) {
        // Comparing list sizes rather than scene names also catches a reload of the scene already
        // active. The limit is turned into frames, so 5 s is at most 320 steps. The result is the
        // game time of the load, not the time spent waiting.
        const std::size_t before = loads.size();
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames && loads.size() == before; ++i) world.Step(1, kDt);
        return loads.size() > before ? loads.back().time : -1.0f;
    }

    /// A filled bar image on its own object.
    engine::Image* MakeBar() {
        auto* bar = world.Create("Bar")->AddComponent<engine::Image>();
        bar->type = engine::Image::Type::Filled;
        bar->SetFillAmount(0.0f);
        return bar;
    }

    /// A tap in the middle of a widget.
    void Tap(GameObject& widget) {
        engine::Vector3 corners[4];
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre. The cast needs
        // a widget placed by a RectTransform.
        static_cast<engine::RectTransform&>(widget.transform()).GetWorldCorners(corners);
        const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f,
                                     (corners[0].y + corners[2].y) * 0.5f};
        engine::Input::QueuePointerDown(0, centre);
        // Press and release get a frame each, so a tap moves the clock on by 0.03125 s. A test
        // that times something from a tap has to allow for that.
        world.Step(1, kDt);
        engine::Input::QueuePointerUp(0, centre);
        world.Step(1, kDt);
    }

    std::vector<Load> loads;

private:
    static inline std::vector<Load>* currentLoads = nullptr;
    bool hadGameplay_ = false;
};

TEST_F(ScreensTest, SplashSwitchesItemsOnHalfASecondApartThenLoadsTheMenuBehindItsBar) {
    struct Case {
        int items;
        float sceneLoadingDelay;
    };
    for (const Case c : {Case{0, 1.0f}, Case{3, 1.0f}, Case{2, 2.5f}}) {
        SCOPED_TRACE(c.items);
        world.Step(1, kDt);
        std::vector<float> enabledAt;
        GameObject* handlerObject = world.Create("GDPRHandler");
        // Switched off before the component is added, so the start-up does not begin until its
        // items, bar and delay are set.
        handlerObject->SetActive(false);
        auto* handler = handlerObject->AddComponent<GDPRHandler>();
        for (int i = 0; i < c.items; ++i) {
            GameObject* item = world.Create("Item" + std::to_string(i));
            // Off from the start, so that the handler switching it on is what calls OnEnable.
            item->SetActive(false);
            item->AddComponent<EnableRecorder>()->times = &enabledAt;
            handler->startupItems.emplace_back(item);
        }
        engine::Image* bar = MakeBar();
        handler->loadingBarImage = bar;
        handler->sceneLoadingDelay = c.sceneLoadingDelay;
        // The bar can go when the menu replaces the scene. The handle then gives null where the
        // raw pointer would dangle.
        const engine::Handle<engine::Image> barHandle(bar);

        handlerObject->SetActive(true);  // what the end of the consent flow does
        world.Step(1, kDt);
        // Read after the first step, because that is the frame the first item appears in, at begin
        // + 0.
        const float begin = engine::Time::time();
        const float showAt = begin + 0.5f * static_cast<float>(c.items + 1);
        const int shownBefore = SentCount(GDPRHandler::kShowEvent);

        // Items appear in order, each 0.5 s after the one before; nothing loads meanwhile.
        world.Step(static_cast<int>((showAt - begin) / kDt) - 1, kDt);
        // For three items that was 2 s times 64, less one: 127 frames, which stops one frame short
        // of the show event.
        ASSERT_EQ(enabledAt.size(), static_cast<std::size_t>(c.items));
        for (int i = 0; i < c.items; ++i) {
            EXPECT_NEAR(enabledAt[static_cast<std::size_t>(i)], begin + 0.5f * i, kTolerance);
        }
        EXPECT_EQ(SentCount(GDPRHandler::kShowEvent), shownBefore);
        EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);

        world.Step(1, kDt);
        EXPECT_EQ(SentCount(GDPRHandler::kShowEvent), shownBefore + 1);

        // The bar fills while the load is held, and the menu waits out the minimum time and
        // the pause on the full bar.
        float lastFill = 0.0f;
        const std::size_t loadsBefore = loads.size();
        // The 10 s limit ends the loop if the menu does not come, so the assertion after it fails
        // and the test does not hang.
        while (loads.size() == loadsBefore && engine::Time::time() < showAt + 10.0f) {
            if (engine::Image* b = barHandle.Get()) {
                EXPECT_GE(b->fillAmount(), lastFill);
                lastFill = b->fillAmount();
            }
            world.Step(1, kDt);
        }
        ASSERT_GT(loads.size(), loadsBefore);
        EXPECT_EQ(loads.back().scene, "MainMenu");
        EXPECT_FLOAT_EQ(lastFill, 1.0f);
        // The frame the load starts in counts towards the minimum, as it does in the
        // routine's own tally, so the switch may come one frame before the exact sum.
        const float earliest = showAt + c.sceneLoadingDelay + 0.2f - static_cast<float>(kDt);
        // With a 1 s delay this is showAt + 1.184375, with 2.5 s it is showAt + 2.684375. The
        // upper bound leaves four frames, 0.0625 s.
        EXPECT_GE(loads.back().time + kTolerance, earliest);
        EXPECT_LE(loads.back().time, earliest + 4 * kDt);
    }
}

TEST_F(ScreensTest, LoadingScreenHoldsTheSceneUntilItsMinimumTimeHasPassed) {
    // A minimum of 0 still waits for the load itself (three frames here) and the 0.2 s pause.
    for (const float minimum : {0.0f, 1.5f, 3.0f}) {
        SCOPED_TRACE(minimum);
        world.Step(1, kDt);
        GameObject* screen = world.Create("LoadingScreen");
        // Left off so that LoadNextScene has to switch the screen on itself.
        screen->SetActive(false);
        auto* loading = screen->AddComponent<LoadingCanvas>();
        loading->loadingBarImage = MakeBar();

        const float start = engine::Time::time();
        loading->LoadNextScene(SceneName::Gameplay, minimum);
        EXPECT_TRUE(screen->activeSelf());

        // From the second pass on Gameplay is active before the load begins, so the time of a new
        // load is the proof here and the scene name alone would not be.
        const float switchedAt = StepUntilLoad(minimum + 5.0);
        ASSERT_GE(switchedAt, 0.0f);
        EXPECT_EQ(ActiveScene(), "Gameplay");
        // A minimum of 0 gives 3 / 64 + 0.2 = 0.246875 s and 1.5 gives 1.7 s: the longer of load
        // and minimum counts, not their sum.
        const float earliest = start + std::max(minimum, static_cast<float>(3 * kDt)) + 0.2f;
        EXPECT_GE(switchedAt + kTolerance, earliest);
        EXPECT_LE(switchedAt, earliest + 4 * kDt);
        EXPECT_NE(GameObject::Find("GameplayMarker"), nullptr);
    }
}

TEST_F(ScreensTest, ASceneThatCannotLoadLeavesTheLoadingScreenUp) {
    world.Step(1, kDt);
    GameObject* screen = world.Create("LoadingScreen");
    screen->SetActive(false);
    auto* loading = screen->AddComponent<LoadingCanvas>();
    // Lets the test ask whether the screen still exists without touching a dead object if it does
    // not.
    const engine::Handle<GameObject> screenHandle(screen);
    const std::string sceneBefore = ActiveScene();

    // A value outside the enumeration names no registered scene.
    loading->LoadNextScene(static_cast<SceneName>(99), 0.5f);
    // 200 frames are 3.125 s, well past the 0.5 s minimum and the 0.2 s pause, so a late switch
    // would show.
    world.Step(200, kDt);
    EXPECT_EQ(ActiveScene(), sceneBefore);
    ASSERT_NE(screenHandle.Get(), nullptr);
    EXPECT_TRUE(screenHandle.Get()->activeSelf());
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "couldn't be loaded"));
}

TEST_F(ScreensTest, MainMenuShowsVersionAndCoinsAndItsPlayButtonLoadsGameplay) {
    std::vector<std::string> sounds;
    // The lambda writes to a local vector, so it is unsubscribed before that vector goes.
    const auto onSound = engine::Delegate<void(std::string)>(
        this, "sound", [&](std::string key) { sounds.push_back(std::move(key)); });
    SoundManager::PlaySound.Subscribe(onSound);

    SceneManager::LoadScene(screens::MainMenuScene::Name);
    world.Step(2, kDt);
    ASSERT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), static_cast<int>(SceneName::MainMenu));
    EXPECT_EQ(GameObject::Find("VersionText")->GetComponent<engine::Text>()->text(),
              "V " + std::string(engine::Application::version()));
    EXPECT_EQ(GameObject::Find("CoinText")->GetComponent<engine::Text>()->text(), "10");
    EXPECT_EQ(sounds, std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"MainMenu:Show"});
    EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr);  // inactive until a load starts

    Tap(*GameObject::Find("PlayButton"));
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"MainMenu:Show", "MainMenu:Play"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"MainMenu", "ButtonClick"}));
    EXPECT_NE(GameObject::Find("LoadingScreen"), nullptr);

    // Read after the tap, whose two frames may already count towards the load. That is why the
    // bound below takes two frames off.
    const float pressedAt = engine::Time::time();
    const float switchedAt = StepUntilLoad(6.0);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_GE(switchedAt + kTolerance, pressedAt + MainMenu::kGameplayLoadTime + 0.2f - 2 * kDt);
    SoundManager::PlaySound.Unsubscribe(onSound);
}

TEST_F(ScreensTest, SettingButtonShowsTheSettingPanel) {
    SceneManager::LoadScene(screens::MainMenuScene::Name);
    world.Step(2, kDt);
    Tap(*GameObject::Find("SettingButton"));
    // Find passes over inactive objects, so a panel that exists but is hidden would give null.
    EXPECT_NE(GameObject::Find("SettingPanel"), nullptr);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(ScreensTest, SplashStartUpWaitsForTheConsentFlowToFinish) {
    struct Case {
        const char* name;
        bool wired;
    };
    for (const Case c : {Case{"nothing wired", false}, Case{"consent flow wired", true}}) {
        SCOPED_TRACE(c.name);
        int flowsStarted = 0;
        engine::Handle<GameObject> handed;
        if (c.wired) {
            // Captures this pass's locals by reference, so it must not be called once the pass is
            // over. This is the last case, and TearDown clears the flow.
            screens::SplashScene::SetConsentFlow([&](GameObject& gdprHandler) {
                ++flowsStarted;
                handed = &gdprHandler;
            });
        } else {
            screens::SplashScene::SetConsentFlow(nullptr);
        }
        const int shownBefore = SentCount(GDPRHandler::kShowEvent);
        SceneManager::LoadScene(screens::SplashScene::Name);
        world.Step(1, kDt);
        ASSERT_EQ(ActiveScene(), "Splash");
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);

        if (c.wired) {
            EXPECT_EQ(flowsStarted, 1);
            ASSERT_NE(handed.Get(), nullptr);
            EXPECT_NE(handed.Get()->GetComponent<GDPRHandler>(), nullptr);
            // However long the consent takes, nothing of the start-up happens before it ends.
            world.Advance(10.0, kDt);
            // These ten seconds are as long as the start-up is later given to reach the menu, so
            // one that had not waited would be seen.
            EXPECT_EQ(GameObject::Find("Title"), nullptr);
            EXPECT_EQ(SentCount(GDPRHandler::kShowEvent), shownBefore);
            EXPECT_EQ(ActiveScene(), "Splash");
            screens::SplashScene::ConsentFlowFinished();
        }
        // From here both cases run alike: the title within a frame, then the menu.
        world.Step(1, kDt);
        EXPECT_NE(GameObject::Find("Title"), nullptr);
        EXPECT_GE(StepUntilLoad(10.0), 0.0f);
        EXPECT_EQ(ActiveScene(), "MainMenu");
        EXPECT_EQ(SentCount(GDPRHandler::kShowEvent), shownBefore + 1);
    }
}

TEST_F(ScreensTest, RestartReloadsTheActiveSceneByItsBuildIndex) {
    SceneManager::LoadScene(screens::MainMenuScene::Name);
    world.Step(2, kDt);
    // The reloaded scene and its menu object bear the same names as before, so the dead handle is
    // what proves the replacement.
    const engine::Handle<GameObject> oldMenu(GameObject::Find("MainMenu"));
    world.Create("Restart")->AddComponent<RestartSceneDummy>()->RestartSceneDummyFn();
    world.Step(1, kDt);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(oldMenu.Get(), nullptr);
    EXPECT_NE(GameObject::Find("MainMenu"), nullptr);
}

}  // namespace
}  // namespace game::test
