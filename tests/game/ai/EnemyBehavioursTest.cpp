// The level wiring of the enemy kinds and the shipped tuning assets and animator controllers.
#include "game/ai/EnemyBehaviours.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/physics/Collider.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/states/IdleState.h"
#include "game/levels/PrefabRegistry.h"
#include "tests/game/ai/ShippedContentTest.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using EnemyBehavioursTest = ShippedContentTest;

TEST_F(EnemyBehavioursTest, ShippedTuningLoadsWithTheDefaults) {
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    for (const char* name :
         {"ButlerCharacteristics", "ScoutCharacteristics", "SwarmerCharacteristics"}) {
        SCOPED_TRACE(name);
        auto c = engine::Assets::Get<EnemyCharacteristics>(name);
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->visionRayLength, 25.0f);
        EXPECT_FLOAT_EQ(c->alertDuration, 0.75f);
        EXPECT_FLOAT_EQ(c->chaseStoppingDistance, 1.5f);
        EXPECT_EQ(c->chaseStateAnimClipName, "Walk");
    }
}

struct KindCase {
    const char* kind;
    EnemyType type;
    const char* characteristics;
    const char* ownState;  // an animator state only this kind's controller needs
};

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
        std::vector<Enemy*> enemies;
        go->GetComponents(enemies);
        ASSERT_EQ(enemies.size(), 1u);
        Enemy* enemy = enemies[0];
        EXPECT_EQ(enemy->enemyType, c.type);
        EXPECT_EQ(enemy->enemyCharacteristics,
                  engine::Assets::Get<EnemyCharacteristics>(c.characteristics));
        EXPECT_NE(enemy->IsLevelTargetMeet, nullptr);
        engine::Transform* detection = go->transform().Find("Detection");
        ASSERT_NE(detection, nullptr);
        EXPECT_EQ(enemy->detectionTrigger.Get(),
                  detection->gameObject().GetComponent<engine::Collider>());
        auto* animator = go->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* state :
             {"Idle", "Walk", "Search", "Alert", "Hit", "Die", "Stunt", "Hunt", c.ownState}) {
            EXPECT_TRUE(animator->HasState(0, state)) << state;
        }
        EXPECT_TRUE(enemy->IsInState<IdleState>());
    }
}

}  // namespace
}  // namespace game::test
