// The pause panel stops game time and its buttons resume, replay, go home or open the settings;
// the settings' sliders store the volumes and set the mixer, a stored volume is heard again
// after a restart, the privacy link opens only https addresses, and withdrawing consent from
// the panel gets its answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/objects/Object.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/PanelBuilders.h"
#include "game/screens/ScreenSetup.h"
#include "game/screens/SettingPanel.h"
#include "game/services/AdConsent.h"
#include "game/services/LocalConsentProvider.h"
#include "game/services/PlatformServices.h"
#include "game/sound/SoundManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "tests/game/scenarios/GameplayScenario.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Fixture for the pause and settings panels, on top of the gameplay scenario. The pause tests
// start a level, and the others open the settings from the main menu. Input goes through simulated
// presses, and results are read from the time scale, the preferences, the mixer or the log.
class PauseSettingsTest : public GameplayScenario {
protected:
    void SetUp() override {
        GameplayScenario::SetUp();
        screens::RegisterScreens();
    }
    // All three are static state that outlives a test. A test that ends while paused would leave
    // time stopped for the next one, and the URL opener set below refers to a vector local to its
    // test.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Application::SetUrlOpener(nullptr);
        AdConsent::SetService(nullptr);
        GameplayScenario::TearDown();
    }

    void OpenMenu() {
        SceneManager::LoadScene(screens::MainMenuScene::Name);
        world.Step(3);
    }
    // Loads the menu scene afresh on each call, so the panel is built again from the stored
    // preferences. A failed ASSERT here leaves only this helper, not the test that called it.
    void OpenMenuSettings() {
        OpenMenu();
        PressNamed(world, "SettingButton");
        ASSERT_TRUE(IsShown(screens::kSettingPanelName));
    }
    // The named slider must exist, since the result of Find is used unchecked.
    static engine::Slider* Slider(const char* name) {
        return GameObject::Find(name)->GetComponent<engine::Slider>();
    }
    /// Presses the slider where it shows `value`: along its handle's track.
    void PressSliderAt(const char* name, float value) {
        engine::Slider* slider = Slider(name);
        ASSERT_NE(slider, nullptr);
        // The value is measured along the area the handle moves in, which is the handle's parent,
        // and not along the slider's own rectangle.
        auto* track = static_cast<engine::RectTransform*>(slider->handleRect->parent());
        engine::Vector3 c[4];
        track->GetWorldCorners(c);
        // Interpolates between two opposite corners: on a track from x = 100 to x = 300, a value
        // of 0.25 is pressed at x = 150, halfway up.
        const engine::Vector2 at{c[0].x + (c[2].x - c[0].x) * value, (c[0].y + c[2].y) * 0.5f};
        // Down and up share one pointer id and each gets its own step, so the press and the
        // release are handled in separate frames.
        engine::Input::QueuePointerDown(9, at);
        world.Step();
        engine::Input::QueuePointerUp(9, at);
        world.Step();
    }
    static float MixerDb(const char* parameter) {
        // This 1 is returned unchanged when there is no manager, settings or mixer to ask.
        float db = 1.0f;
        const SoundManager* manager = SoundManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (manager != nullptr && manager->Settings && manager->Settings->audioMixer) {
            manager->Settings->audioMixer->GetFloat(parameter, db);
        }
        return db;
    }
    // Counts 60 steps to a second and looks before each one, so a scene that is already active
    // costs no step. The last check covers the scene change made by the final step.
    bool StepUntilScene(const std::string& name, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (SceneManager::GetActiveScene().name() == name) return true;
            world.Step();
        }
        return SceneManager::GetActiveScene().name() == name;
    }
};

TEST_F(PauseSettingsTest, PauseStopsGameTimeUntilResumedOrTheSettingsAreClosed) {
    StartLevel(1);
    ASSERT_TRUE(IsShown(hud::kPauseButtonName));
    Tap(hud::kPauseButtonName);
    EXPECT_TRUE(IsShown(screens::kPausePanelName));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Advancing the world still runs its steps, so an unchanged game time shows that the pause
    // itself holds it.
    const float frozen = engine::Time::time();
    world.Advance(1.0);
    EXPECT_EQ(engine::Time::time(), frozen);

    Tap(screens::kPauseResumeButtonName);
    EXPECT_FALSE(IsShown(screens::kPausePanelName));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    world.Advance(0.5);
    // Asks for 0.4 s out of the 0.5 s advanced, which leaves room for rounding to whole steps.
    EXPECT_GT(engine::Time::time(), frozen + 0.4f);

    // Pause, settings, close: the game runs again and the pause panel is not shown.
    Tap(hud::kPauseButtonName);
    Tap(screens::kPauseSettingsButtonName);
    EXPECT_TRUE(IsShown(screens::kSettingPanelName));
    EXPECT_FALSE(IsShown(screens::kPausePanelName));
    // Moving from the pause panel to the settings must not restart time. Only closing the settings
    // does.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The pause button (and its key, which presses it where it is) is under the panel now.
    Tap(hud::kPauseButtonName);
    EXPECT_FALSE(IsShown(screens::kPausePanelName));
    Tap(screens::kSettingsCloseButtonName);
    EXPECT_FALSE(IsShown(screens::kSettingPanelName));
    EXPECT_FALSE(IsShown(screens::kPausePanelName));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseSettingsTest, ReplayAndHomeRestartTimeAndLoadTheirSceneBehindTheLoadingScreen) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{screens::kPauseReplayButtonName, "Gameplay"},
                          Case{screens::kPauseHomeButtonName, "MainMenu"}}) {
        SCOPED_TRACE(c.button);
        StartLevel(1);
        // Replay loads the scene that is already active, so its name cannot show that a reload
        // took place. The id of the game manager can.
        const auto before = SceneManager::FindObjectOfType<GameManager>()->id();
        Tap(hud::kPauseButtonName);
        Tap(c.button);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(IsShown(screens::kLoadingScreenName));
        // Also false when there is no game manager at all, so it works for the main menu as well
        // as for a new level.
        const auto sameRun = [before] {
            const auto* manager = SceneManager::FindObjectOfType<GameManager>();
            return manager != nullptr && manager->id() == before;
        };
        world.Advance(1.3);
        EXPECT_TRUE(sameRun()) << "loaded too soon";
        // Waits up to 180 steps, about 3 s, and stops as soon as the old run is gone.
        for (int i = 0; i < 180 && sameRun(); ++i) world.Step();
        EXPECT_FALSE(sameRun());
        EXPECT_TRUE(StepUntilScene(c.scene, 1.0));
    }
}

TEST_F(PauseSettingsTest, TheSlidersStoreTheVolumeAndSetTheMixer) {
    OpenMenuSettings();
    // A fresh install opens with both sliders full.
    EXPECT_FLOAT_EQ(Slider(screens::kSoundSliderName)->value(), 1.0f);
    EXPECT_FLOAT_EQ(Slider(screens::kMusicSliderName)->value(), 1.0f);
    EXPECT_EQ(GameObject::Find(screens::kSettingsVersionTextName)->GetComponent<engine::Text>()->text(),
              "V" + std::string(engine::Application::version()));
    struct Case {
        float at;
        float db;
    };
    // The mixer level is linear in the slider value, -80 + 80 * value: 0.25 gives -60 dB and 0.5
    // gives -40 dB. The sliders start full, so each case moves them.
    const Case cases[] = {{0.25f, -60.0f}, {0.5f, -40.0f}, {0.0f, -80.0f}, {1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        PressSliderAt(screens::kSoundSliderName, c.at);
        world.Step(2);  // the mixer follows after a physics step
        EXPECT_NEAR(PreferenceHandler::SoundVolume(), c.at, 0.01f);
        EXPECT_NEAR(MixerDb("sfx"), c.db, 1.0f);
        // The sound slider drives two mixer parameters, sfx and ui, while music has a slider of
        // its own.
        EXPECT_NEAR(MixerDb("ui"), c.db, 1.0f);
        PressSliderAt(screens::kMusicSliderName, c.at);
        world.Step(2);
        EXPECT_NEAR(PreferenceHandler::MusicVolume(), c.at, 0.01f);
        EXPECT_NEAR(MixerDb("music"), c.db, 1.0f);
    }
}

TEST_F(PauseSettingsTest, AVolumeSetInThePanelIsHeardAgainAfterARestart) {
    OpenMenuSettings();
    PressSliderAt(screens::kMusicSliderName, 0.25f);
    PressSliderAt(screens::kSoundSliderName, 0.5f);
    // Quit (the store saves), then start again with a fresh sound manager.
    engine::PlayerPrefs::Save();
    // Opens the preferences again, so the volumes checked below come from what was saved.
    ReopenPrefs();
    // A sound manager still alive would keep the levels it was given. Destroying it makes the new
    // one set the mixer from the stored volumes.
    engine::Object::Destroy(&SoundManager::Instance()->gameObject());
    world.Step();
    OpenMenu();
    world.Step(3);
    // The same scale as in the slider test: -80 + 80 * 0.25 = -60 dB for music, and -40 dB for
    // sound at 0.5.
    EXPECT_NEAR(MixerDb("music"), -60.0f, 1.0f);
    EXPECT_NEAR(MixerDb("sfx"), -40.0f, 1.0f);
    PressNamed(world, "SettingButton");
    EXPECT_NEAR(Slider(screens::kMusicSliderName)->value(), 0.25f, 0.01f);
    EXPECT_NEAR(Slider(screens::kSoundSliderName)->value(), 0.5f, 0.01f);
}

// The visible button shows the current state and pressing it switches to the other: the On button
// is there while marks are shown, and pressing it hides them.
TEST_F(PauseSettingsTest, TheEnemyMarksButtonsHideAndShowTheMarksAndTheChoiceIsKept) {
    OpenMenuSettings();
    ASSERT_TRUE(PreferenceHandler::ShowAwarenessIcons());  // shown by default
    EXPECT_TRUE(IsShown(screens::kMarksOnButtonName));
    EXPECT_FALSE(IsShown(screens::kMarksOffButtonName));
    PressNamed(world, screens::kMarksOnButtonName);
    EXPECT_FALSE(PreferenceHandler::ShowAwarenessIcons());
    EXPECT_TRUE(IsShown(screens::kMarksOffButtonName));
    EXPECT_FALSE(IsShown(screens::kMarksOnButtonName));
    // A new scene's panel shows the stored choice.
    OpenMenuSettings();
    EXPECT_TRUE(IsShown(screens::kMarksOffButtonName));
    PressNamed(world, screens::kMarksOffButtonName);
    EXPECT_TRUE(PreferenceHandler::ShowAwarenessIcons());
    EXPECT_TRUE(IsShown(screens::kMarksOnButtonName));
}

TEST_F(PauseSettingsTest, ThePrivacyLinkOpensOnlyAnHttpsAddress) {
    std::vector<std::string> opened;
    // Records the address in place of opening it. Returning true reports success to the caller.
    engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    OpenMenuSettings();
    // The address is a static member, so the shipped value is kept here and put back after the
    // loop for later tests.
    const std::string shipped = SettingPanel::privacyPolicyUrl;
    struct Case {
        std::string url;
        bool opens;
    };
    // The last address does start with https but contains spaces and a semicolon, so checking the
    // scheme alone would not be enough to pass.
    const Case cases[] = {{shipped, true},
                          {"http://magpie-game.example/privacy", false},
                          {"mailto:privacy@magpie-game.example", false},
                          {"file:///etc/passwd", false},
                          {"https://magpie-game.example/a b;rm -rf", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        SettingPanel::privacyPolicyUrl = c.url;
        PressNamed(world, screens::kPrivacyButtonName);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
    SettingPanel::privacyPolicyUrl = shipped;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(shipped.rfind("https://", 0), 0u);
}

TEST_F(PauseSettingsTest, WithdrawingConsentFromTheSettingsAnswersAndClosesThePanel) {
    struct Case {
        const char* name;
        bool obtainedFirst;
    };
    for (const Case& c : {Case{"consent given at start", true}, Case{"offline at start", false}}) {
        SCOPED_TRACE(c.name);
        // Headless: the form answers "yes" at once, so consent is obtained at start, unless
        // the start-up could not reach the consent service.
        engine::PlayerPrefs::DeleteKey(LocalConsentProvider::StatusKey);
        // Offline has to be set before the services are created, as that is when consent is asked
        // for. The connection is back before the button is pressed.
        engine::Application::SetOffline(!c.obtainedFirst);
        CreatePlatformServices({nullptr, nullptr, true});
        world.Step(5);
        engine::Application::SetOffline(false);
        // Makes sure the round really begins in the state its name describes, before the
        // withdrawal is tried.
        ASSERT_EQ(AdConsent::Service().GetConsentStatus() == ConsentStatus::Obtained,
                  c.obtainedFirst);
        OpenMenuSettings();
        // Clears the log so that the line found below comes from this press and not from the
        // start-up.
        world.log.Clear();
        PressNamed(world, screens::kWithdrawConsentButtonName);
        world.Step(5);
        EXPECT_FALSE(IsShown(screens::kSettingPanelName));
        // The text has to match the logged line letter for letter. It ends before the status
        // value, so any status passes.
        EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "QV >> WihtdrawConsent, status : "));
        // The consent object and its service are both removed, so the next round creates its own.
        if (AdConsent* consent = AdConsent::Instance()) {
            engine::Object::Destroy(&consent->gameObject());
            world.Step();
        }
        AdConsent::SetService(nullptr);
    }
}

}  // namespace
}  // namespace game::test
