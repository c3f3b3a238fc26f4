// The game's scenes share one sound manager from the first scene on: the music each scene
// asks for reaches the mixer's back end, and no scene load adds or loses a manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/camera/Screen.h"
#include "engine/content/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/GameplayScene.h"
#include "game/screens/ScreenSetup.h"
#include "game/screens/SplashScene.h"
#include "game/sound/SoundManager.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Loads scenes by name, steps the test world in ticks of this length and counts the managers found
// after each change of scene. Which music was asked for is read from the clip names recorded by
// the silent back end, so SetUp has to install that back end before a scene is loaded. The tick is
// a power of two, so adding up ticks brings no rounding error.
constexpr double kDt = 1.0 / 64.0;

class SoundAcrossScenesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Resources::SetContentRoot({});
        ASSERT_TRUE(engine::Assets::LoadContent().Empty());
        screens::RegisterScreens();
        levels::GameplayScene::Register();
        screens::SplashScene::SetConsentFlow(nullptr);  // consent answered: the splash goes on
        // The audio system is a shared instance, so clip names recorded during an earlier test
        // could otherwise satisfy Played.
        engine::AudioSystem::Instance().SetBackend(nullptr);  // a fresh silent back end
    }
    void TearDown() override {
        engine::Screen::ResetSize();
        GameTest::TearDown();
    }

    static int Managers() {
        std::vector<SoundManager*> managers;
        SceneManager::FindObjectsOfType(managers, true);
        return static_cast<int>(managers.size());
    }
    static std::vector<std::string> ClipsPlayed() {
        // The pointer cast gives null for any other kind of back end; the list is then empty and
        // Played answers false.
        auto* silent =
            dynamic_cast<engine::SilentAudioBackend*>(&engine::AudioSystem::Instance().backend());
        return silent != nullptr ? silent->RecentClipNames() : std::vector<std::string>{};
    }
    static bool Played(const std::string& clip) {
        const auto clips = ClipsPlayed();
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
    bool StepUntilScene(const std::string& name, double seconds) {
        // Ten seconds allow 640 ticks. The scene is checked before each step, so a scene that is
        // already active costs no time, and the check after the loop covers the last step.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (SceneManager::GetActiveScene().name() == name) return true;
            world.Step(1, kDt);
        }
        return SceneManager::GetActiveScene().name() == name;
    }
    void Tap(const std::string& widget) {
        GameObject* go = GameObject::Find(widget);
        // A failed assertion here leaves only Tap; the calling test goes on.
        ASSERT_NE(go, nullptr) << widget;
        engine::Vector3 c[4];
        static_cast<engine::RectTransform&>(go->transform()).GetWorldCorners(c);
        // Corners 0 and 2 lie opposite each other, so their mean is the middle of the widget
        // wherever its pivot is.
        const engine::Vector2 centre{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        engine::Input::QueuePointerDown(0, centre);
        // Press and release go into separate steps, so the interface meets them as two events in
        // successive frames.
        world.Step(1, kDt);
        engine::Input::QueuePointerUp(0, centre);
        world.Step(1, kDt);
    }
};

TEST_F(SoundAcrossScenesTest, SplashMenuAndGameplayShareOneManagerAndTheirMusicReachesTheMixer) {
    SceneManager::LoadScene(screens::SplashScene::Name);
    world.Step(1, kDt);
    EXPECT_EQ(Managers(), 1);

    ASSERT_TRUE(StepUntilScene("MainMenu", 10.0));
    world.Step(2, kDt);
    EXPECT_EQ(Managers(), 1);
    EXPECT_TRUE(Played("MainMenu"));
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "Sound: music MainMenu playing"));

    Tap("PlayButton");
    EXPECT_TRUE(Played("ButtonClick"));
    ASSERT_TRUE(StepUntilScene("Gameplay", 10.0));
    world.Step(3, kDt);
    EXPECT_EQ(Managers(), 1);
    EXPECT_TRUE(Played("Gameplay"));
    EXPECT_FALSE(world.log.Contains(engine::LogLevel::Warning, "Sound:"));
}

TEST_F(SoundAcrossScenesTest, ARunStartedInGameplayHasItsManagerToo) {
    SceneManager::LoadScene(levels::GameplayScene::Name);
    world.Step(3, kDt);
    EXPECT_EQ(Managers(), 1);
    EXPECT_TRUE(Played("Gameplay"));
    SceneManager::LoadScene(levels::GameplayScene::Name);  // a replay reloads the scene
    world.Step(3, kDt);
    // A reload that created a second manager would give 2 here, and one that lost the manager
    // would give 0.
    EXPECT_EQ(Managers(), 1);
}

}  // namespace
}  // namespace game::test
