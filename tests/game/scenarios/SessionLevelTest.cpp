// A level picked for the session (the desktop's --level) on a fresh store: the power-ups screen
// names that level's target, the fail screen's replay plays it again, and a win moves on to the
// next level as stored progress would.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/hud/LevelScreens.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/player/health/PlayerHealth.h"
#include "tests/game/scenarios/GameplayScenario.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game::test {
namespace {

class SessionLevel : public GameplayScenario {
protected:
    void TearDown() override {
        LevelManager::sessionLevelIndex = -1;
        GameplayScenario::TearDown();
    }

    /// Waits for a gameplay scene other than `before`'s to open its power-ups screen.
    bool NewRunShowsPowerUps(engine::ObjectId before) {
        return StepUntil(
            [before] {
                auto* manager = engine::SceneManager::FindObjectOfType<GameManager>();
                return manager != nullptr && manager->id() != before &&
                       IsShown(hud::kPlayButtonName);
            },
            6.0);
    }

    static std::string LoadedLevel() {
        auto* levels = engine::SceneManager::FindObjectOfType<LevelManager>();
        if (levels == nullptr || !levels->currentLevel) return "";
        return levels->currentLevel->levelData->gameObject().name;
    }
    static std::string LootText() {
        engine::GameObject* go = engine::GameObject::Find(hud::kPowerUpsLootTextName);
        return go != nullptr ? go->GetComponent<engine::Text>()->text() : "";
    }
    static engine::ObjectId Run() {
        return engine::SceneManager::FindObjectOfType<GameManager>()->id();
    }

    /// As the desktop starts with --level: the level is held, then the scene loads.
    void OpenSession(int level) {
        LevelManager::sessionLevelIndex = level;
        engine::SceneManager::LoadScene(levels::GameplayScene::Name);
        world.Step(10);
        ASSERT_TRUE(StepUntil([] { return IsShown(hud::kPlayButtonName); }, 3.0));
    }
};

TEST_F(SessionLevel, TheFailScreensReplayPlaysThePickedLevelAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenSession(3));
    EXPECT_EQ(LoadedLevel(), "Level3");
    EXPECT_EQ(LootText(), "Collect  1000 loot.");
    Tap(hud::kPlayButtonName);
    world.Step(30);
    PlayerHealth* health = All<PlayerHealth>().front();
    health->TakeDamage(health->Health());  // as a butler's bullets would
    ASSERT_TRUE(StepUntil([] { return IsShown(hud::kFailReplayButtonName); }, 2.0));

    const engine::ObjectId failed = Run();
    Tap(hud::kFailReplayButtonName);
    ASSERT_TRUE(NewRunShowsPowerUps(failed));
    EXPECT_EQ(LoadedLevel(), "Level3");
    EXPECT_EQ(LootText(), "Collect  1000 loot.");
}

TEST_F(SessionLevel, AWinMovesThePickedLevelOnAndTheLastOneHandsBackToStoredProgress) {
    struct Case {
        int picked;
        const char* button;
        const char* next;
    };
    // After a win the replay and next buttons both go on, as with stored progress; past the
    // last level the fresh store's tutorial comes back.
    const Case cases[] = {{3, hud::kWinReplayButtonName, "Level4"},
                          {4, hud::kWinNextButtonName, "Level5"},
                          {5, hud::kWinNextButtonName, "Level0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        ASSERT_NO_FATAL_FAILURE(OpenSession(c.picked));
        Tap(hud::kPlayButtonName);
        world.Step(5);
        GameManager::InvokeChangeGameState(GameState::LevelWin);  // as a deposit reaching the target
        ASSERT_TRUE(StepUntil([&c] { return IsShown(c.button); }, 5.0));
        const engine::ObjectId won = Run();
        Tap(c.button);
        ASSERT_TRUE(NewRunShowsPowerUps(won));
        EXPECT_EQ(LoadedLevel(), c.next);
    }
}

}  // namespace
}  // namespace game::test
