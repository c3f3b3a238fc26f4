// Which level the level manager plays: tutorial, stored progress, past the end, test mode; and
// what loading leaves behind (the list, the stored number, the level's start point).
#include <gtest/gtest.h>

#include "engine/objects/LayerMask.h"

#include <memory>
#include <set>

#include "engine/math/Random.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/levels/LevelManager.h"
#include "tests/game/core/GameTestFixture.h"
#include "tests/game/levels/LevelTestSupport.h"

namespace game {
namespace {

// The fields after the name are the arguments of ChooseLevelIndex in the order it takes them,
// followed by the answer it must give.
struct ChoiceCase {
    const char* name;
    bool testMode;
    int currentLevelIndex;
    bool tutorialComplete;
    int stored;
    int count;
    int expected;  // -2: any of 1..count-1
};

// A negative marker cannot be mistaken for a list index, so rows with a random answer can share
// the column with rows that name an exact level.
constexpr int kAnyButTutorial = -2;

// Valid stored numbers for five levels run from 0 to 4, so 5 is the first one past the end, and 73
// and -4 fall into the same random choice. In test mode index 7 over 5 levels gives 7 - 5 = 2,
// while 3 over 6 stays 3.
const ChoiceCase kChoiceCases[] = {
    {"fresh install plays the tutorial", false, 0, false, 0, 5, 0},
    {"unfinished tutorial ignores progress", false, 0, false, 3, 5, 0},
    {"stored three of five plays three", false, 0, true, 3, 5, 3},
    {"stored zero after the tutorial replays zero", false, 0, true, 0, 5, 0},
    {"last level in the list", false, 0, true, 4, 5, 4},
    {"stored five of five is past the end", false, 0, true, 5, 5, kAnyButTutorial},
    {"far past the end", false, 0, true, 73, 5, kAnyButTutorial},
    {"corrupt negative number", false, 0, true, -4, 5, kAnyButTutorial},
    {"test mode wraps the index", true, 7, false, 2, 5, 2},
    {"test mode ignores the tutorial", true, 3, false, 0, 6, 3},
};

TEST(LevelChoice, FollowsTutorialProgressAndTestMode) {
    for (const auto& c : kChoiceCases) {
        SCOPED_TRACE(c.name);
        // Rows with an exact answer must give it under every seed, which shows that no random draw
        // leaks into them. The random rows must stay within 1..count-1 under all forty.
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            // Seeding before each call makes the answer depend on the seed alone, so a failure can
            // be repeated.
            engine::Random::InitState(seed);
            const int index = LevelManager::ChooseLevelIndex(c.testMode, c.currentLevelIndex,
                                                             c.tutorialComplete, c.stored, c.count);
            if (c.expected == kAnyButTutorial) {
                ASSERT_GE(index, 1);
                ASSERT_LT(index, c.count);
            } else {
                ASSERT_EQ(index, c.expected);
            }
        }
    }
}

// Stored number 9 with five levels forces the random choice. Comparing the whole set checks both
// directions: 1 to 4 must each turn up within 200 draws, and 0 or 5 must not turn up at all.
TEST(LevelChoice, PastTheEndReachesEveryLevelButTheTutorial) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        seen.insert(LevelManager::ChooseLevelIndex(false, 0, true, 9, 5));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

class LevelManagerTest : public test::GameTest {
protected:
    // Three hand-made levels with one start point each, owned by a level manager.
    void MakeManager(int levelCount = 3) {
        // The component is added before its list is filled, so a test has to call this before it
        // loads or raises the event.
        engine::GameObject* go = world.Create("LevelManager");
        manager = go->AddComponent<LevelManager>();
        for (int i = 0; i < levelCount; ++i) {
            LevelData* data = nullptr;
            test::MakeLevel(data, 1, "Level" + std::to_string(i));
            auto info = std::make_shared<LevelInfo>();
            info->levelData = data;
            // Targets are 100, 200 and 300 for indexes 0, 1 and 2, so a target is enough to tell
            // which level was chosen.
            info->levelTarget = 100 * (i + 1);
            manager->levels.push_back(info);
            roots.emplace_back(&data->gameObject());
        }
    }

    LevelManager* manager = nullptr;
    // Same order as the levels were made. Handles, not raw pointers, because loading destroys
    // levels and a handle then tests false.
    std::vector<engine::Handle<engine::GameObject>> roots;
};

// The tutorial is not marked complete here, so the stored 2 must lose to level 0 and be
// overwritten by it. Loading is started through the event, which also proves that the manager
// subscribed to it.
TEST_F(LevelManagerTest, FreshInstallForcesLevelZeroAndStoresIt) {
    test::TestPlayer player;
    PreferenceHandler::SetLevelNumber(2);
    MakeManager();
    GameManager::onPowerUpsShow.Invoke();
    ASSERT_TRUE(manager->currentLevel);
    EXPECT_EQ(manager->currentLevel->levelData.Get(), roots[0]->GetComponent<LevelData>());
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 0);
    EXPECT_EQ(manager->GetCurrentLevelTarget(), 100);
}

TEST_F(LevelManagerTest, LoadingKeepsOnlyTheChosenLevel) {
    test::TestPlayer player;
    PreferenceHandler::SetIsTutorialComplete(true);
    PreferenceHandler::SetLevelNumber(1);
    MakeManager();
    manager->LoadLevel();
    // The load discards the other levels; a step passes before the handles are read so that those
    // objects are really gone.
    world.Step();

    // The list shrinks from three entries to one, so the level chosen by index 1 now sits at index
    // 0.
    ASSERT_EQ(manager->levels.size(), 1u);
    EXPECT_EQ(manager->levels[0], manager->currentLevel);
    EXPECT_FALSE(roots[0]);
    ASSERT_TRUE(roots[1]);
    EXPECT_TRUE(roots[1]->activeSelf());
    EXPECT_FALSE(roots[2]);
    EXPECT_TRUE(player.object->activeSelf());
    EXPECT_EQ(player.object->transform().position(), engine::Vector3(10, 0, 5));
    // The stored number is progress, not rewritten once the tutorial is done.
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 1);

    // Level 1 starts at 200, and 200 - 50 = 150. Reading it through the list as well shows that
    // the current level and the list entry are the same object.
    manager->DecreaseTarget(50);
    EXPECT_EQ(manager->GetCurrentLevelTarget(), 150);
    EXPECT_EQ(manager->levels[0]->levelTarget, 150);
}

// Index 5 over three levels gives 2, whose target is 300. The tutorial is unfinished and 1 is
// stored, so either of the normal rules would pick another level, and a write would change the
// stored number.
TEST_F(LevelManagerTest, TestModePlaysItsIndexWithoutTouchingProgress) {
    test::TestPlayer player;
    PreferenceHandler::SetLevelNumber(1);
    MakeManager();
    manager->isTestMode = true;
    manager->currentLevelIndex = 5;
    manager->LoadLevel();
    EXPECT_EQ(manager->currentLevel->levelTarget, 300);
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 1);
}

TEST_F(LevelManagerTest, LoadingPlaysTheLoadTweensOnly) {
    test::TestPlayer player;
    MakeManager();
    engine::GameObject* curtain = world.Create("Curtain");
    engine::GameObject* other = world.Create("Other");
    auto load =
        engine::tween::DOMove(curtain->transform(), engine::Vector3(0, 5, 0), 0.5f).SetId("Load");
    auto keep =
        engine::tween::DOMove(other->transform(), engine::Vector3(0, 5, 0), 0.5f).SetId("Later");
    // Both tweens are paused first, so that one found playing after the load can only have been
    // started by it.
    load.Pause();
    keep.Pause();
    manager->LoadLevel();
    EXPECT_TRUE(load.IsPlaying());
    EXPECT_FALSE(keep.IsPlaying());
    // One second is twice the tween's length: the curtain has arrived, while the other object has
    // not left the origin.
    world.Advance(1.0);
    EXPECT_EQ(curtain->transform().position(), engine::Vector3(0, 5, 0));
    EXPECT_EQ(other->transform().position(), engine::Vector3::zero);
}

// All three levels must still be listed, since a load would have cut the list to one.
TEST_F(LevelManagerTest, DisabledManagerNoLongerLoads) {
    MakeManager();
    manager->SetEnabled(false);
    GameManager::onPowerUpsShow.Invoke();
    EXPECT_FALSE(manager->currentLevel);
    EXPECT_EQ(manager->levels.size(), 3u);
}

// No step runs between the load and the checks, because markers[0] hangs under a discarded level
// and is still read through its handle. The kept marker is checked in the hierarchy, which needs
// its root active too; the others by their own flag.
TEST_F(LevelManagerTest, MiniMapSwitchesOnMapObjectsOfTheKeptLevelOnly) {
    test::TestPlayer player;
    PreferenceHandler::SetIsTutorialComplete(true);
    PreferenceHandler::SetLevelNumber(2);
    MakeManager();
    std::vector<engine::Handle<engine::GameObject>> markers;
    for (auto& root : roots) {
        engine::GameObject* m = world.Create("Marker", &root->transform());
        m->SetLayer(engine::Layers::Map);
        m->SetActive(false);
        markers.emplace_back(m);
    }
    engine::GameObject* other = world.Create("NotMap");
    other->SetActive(false);
    manager->LoadLevel();
    EXPECT_TRUE(markers[2]->activeInHierarchy());
    EXPECT_FALSE(markers[0]->activeSelf());
    EXPECT_FALSE(other->activeSelf());
}

}  // namespace
}  // namespace game
