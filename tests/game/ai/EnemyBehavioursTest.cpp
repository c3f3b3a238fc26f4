// The level wiring of the enemy kinds and the shipped tuning assets and animator controllers.
#include "game/ai/EnemyBehaviours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/physics/Collider.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/HealthBar.h"
#include "game/ai/respawn/RespawnBehaviours.h"
#include "game/ai/states/IdleState.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFileReader.h"
#include "game/sound/SoundManager.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/levels/PrefabRegistry.h"
#include "tests/game/ai/ShippedContentTest.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using EnemyBehavioursTest = ShippedContentTest;

// The fixture loads the shipped content in SetUp and keeps whatever went wrong in errors, so the
// loader's complaints are reported before any value is compared.
TEST_F(EnemyBehavioursTest, ShippedTuningLoadsWithTheDefaults) {
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    for (const char* name :
         {"ButlerCharacteristics", "ScoutCharacteristics", "SwarmerCharacteristics"}) {
        SCOPED_TRACE(name);
        // Assets are looked up by name, and a missing one ends the test here because the checks
        // after it read through the pointer. The shipped files and these numbers must change
        // together.
        auto c = engine::Assets::Get<EnemyCharacteristics>(name);
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->visionRayLength, 25.0f);
        EXPECT_FLOAT_EQ(c->alertDuration, 0.75f);
        EXPECT_FLOAT_EQ(c->chaseStoppingDistance, 1.5f);
        EXPECT_EQ(c->chaseStateAnimClipName, "Walk");
    }
}

// One row per kind: the string a placement carries, and the enemy type, tuning asset and animator
// state that building it must lead to.
struct KindCase {
    const char* kind;
    EnemyType type;
    const char* characteristics;
    const char* ownState;  // an animator state only this kind's controller needs
};

// The fixture clears the registry's behaviours in SetUp, so the wiring checked here comes from the
// registration this test makes itself.
TEST_F(EnemyBehavioursTest, EachKindGetsItsEnemy) {
    ai::RegisterEnemyBehaviours();
    ai::RegisterEnemyBehaviours();  // a second registration adds no second enemy
    const KindCase cases[] = {
        {"butler", EnemyType::ButlerEnemy, "ButlerCharacteristics", "Attack"},
        {"scout", EnemyType::ScoutEnemy, "ScoutCharacteristics", "Siren"},
        {"swarmer", EnemyType::SwarmerEnemy, "SwarmerCharacteristics", "StunRun"},
    };
    engine::GameObject* root = world.Create("Root");
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        levels::LevelPlacement placement;
        placement.kind = c.kind;
        engine::GameObject* go = levels::PrefabRegistry::Build(placement, root->transform());
        ASSERT_NE(go, nullptr);
        // Collecting into a list instead of asking for one component lets a doubled registration
        // show up as a size of two.
        std::vector<Enemy*> enemies;
        go->GetComponents(enemies);
        ASSERT_EQ(enemies.size(), 1u);
        Enemy* enemy = enemies[0];
        EXPECT_EQ(enemy->enemyType, c.type);
        // Compares pointers: the enemy has to hold the loaded asset itself, not an equal copy.
        EXPECT_EQ(enemy->enemyCharacteristics,
                  engine::Assets::Get<EnemyCharacteristics>(c.characteristics));
        EXPECT_NE(enemy->IsLevelTargetMeet, nullptr);
        engine::Transform* detection = go->transform().Find("Detection");
        ASSERT_NE(detection, nullptr);
        EXPECT_EQ(enemy->detectionTrigger.Get(),
                  detection->gameObject().GetComponent<engine::Collider>());
        auto* animator = go->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        // Eight states are asked of every kind, and the ninth comes from the row, such as Siren
        // for the scout.
        for (const char* state :
             {"Idle", "Walk", "Search", "Alert", "Hit", "Die", "Stunt", "Hunt", c.ownState}) {
            EXPECT_TRUE(animator->HasState(0, state)) << state;
        }
        // No frame has been stepped since Build, so the enemy must have entered Idle while it was
        // being built.
        EXPECT_TRUE(enemy->IsInState<IdleState>());
    }
}

// What a shipped level's enemies need from content: every kind makes its state sounds, carries
// its health bar, and the level's ghost laughs as it flies.
TEST_F(EnemyBehavioursTest, AShippedLevelsEnemiesHaveTheirSoundsHealthBarsAndALaughingGhost) {
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    ai::RegisterEnemyBehaviours();
    ai::RegisterRespawnBehaviours();
    std::vector<std::string> played;
    // The handler writes into the local list by reference, so it may not outlive this test; the
    // Clear at the end removes it.
    SoundManager::PlaySound.Subscribe(engine::Delegate<void(std::string)>(
        this, "sound", [&played](const std::string& key) { played.push_back(key); }));

    engine::ContentErrors levelErrors;
    auto file = levels::LevelFileReader::Load(levels::LevelFileReader::ResourcePath(5), levelErrors);
    ASSERT_TRUE(file) << levelErrors.ToString();
    auto* data = world.Create("Level5")->AddComponent<LevelData>();
    data->levelFile = std::make_shared<const levels::LevelFile>(std::move(*file));
    ASSERT_TRUE(data->BuildFromFile());
    data->gameObject().transform().Find(levels::LevelBuilder::ContentName)->gameObject().SetActive(true);
    data->enimies->SetActive(true);
    world.Step(2);

    std::vector<Enemy*> enemies;
    engine::SceneManager::FindObjectsOfType(enemies, true);
    // The count belongs to the content of level 5 and has to follow it when enemies are added or
    // removed there.
    ASSERT_EQ(enemies.size(), 7u);
    for (Enemy* enemy : enemies) {
        SCOPED_TRACE(enemy->gameObject().name);
        const EnemyCharacteristics& c = *enemy->enemyCharacteristics;
        for (const auto* clip : {&c.alertSound, &c.chaseSound, &c.searchingSound, &c.attackSound,
                                 &c.hitSound, &c.dieSound, &c.breathingSound}) {
            EXPECT_NE(*clip, nullptr);
        }
        // The siren clip is demanded only of scouts, on top of the seven shared clips.
        if (enemy->enemyType == EnemyType::ScoutEnemy) {
            EXPECT_NE(c.sirenSound, nullptr);
        }
        engine::Transform* bar = enemy->transform().Find(ai::kHealthBarName);
        ASSERT_NE(bar, nullptr);
        auto* health = bar->gameObject().GetComponent<HealthBar>();
        ASSERT_NE(health, nullptr);
        // The bar must watch the enemy it hangs under; as this test deals no damage, its image is
        // expected completely filled.
        EXPECT_EQ(health->healthComponent.Get(), enemy);
        EXPECT_GT(health->maxHealth, 0.0f);
        ASSERT_NE(health->fillImage.Get(), nullptr);
        EXPECT_FLOAT_EQ(health->fillImage->fillAmount(), 1.0f);
    }

    engine::Transform* ghost = data->transform().Find(
        std::string(levels::LevelBuilder::ContentName) + "/TeacherGhost");
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(ghost->gameObject().GetComponent<engine::Animator>(), nullptr);
    ghost->gameObject().SetActive(true);
    world.Advance(2.5);
    // The list collects every key since the subscription, so the laugh is searched for among them;
    // it has to have come by the end of the 2.5 simulated seconds.
    EXPECT_NE(std::find(played.begin(), played.end(), "TeacherLaugh"), played.end());
    SoundManager::PlaySound.Clear();
}

}  // namespace
}  // namespace game::test
