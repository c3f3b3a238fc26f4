// The level wiring: a level's first enemy brings the respawner over its spawn points and the
// ghost over its ghost points.
#include "game/ai/respawn/RespawnBehaviours.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "game/ai/respawn/EnemyRespawner.h"
#include "game/ai/respawn/GhostEnabler.h"
#include "game/ai/respawn/GhostTeacher.h"
#include "game/ai/respawn/TeacherGhostHandling.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/PrefabRegistry.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using levels::LevelBuilder;

// Lays out a level's groups under one content object and builds enemies into it, which is what
// sets off the registered respawn behaviours. Build receives only the enemies group, so the spawn
// and ghost points have to be found through the hierarchy, and the groups must exist before the
// first enemy is built. The behaviour registry is static, so it is emptied on both sides of each
// test.
class RespawnBehavioursTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        levels::PrefabRegistry::ClearBehaviours();
        ai::RegisterRespawnBehaviours();
    }
    void TearDown() override {
        levels::PrefabRegistry::ClearBehaviours();
        GameTest::TearDown();
    }

    // Content/{Enimies, EnemySpawnPoints, GhostPoints} as the level builder lays them out.
    engine::Transform& Group(const char* name, int points) {
        engine::GameObject* group = world.Create(name, &content->transform());
        // The points all stay where they were created, since these tests look only at their number
        // and order.
        for (int i = 0; i < points; ++i) world.Create("Point", &group->transform());
        return group->transform();
    }
    engine::GameObject* BuildEnemy(const char* kind, engine::Transform& enemies) {
        levels::LevelPlacement placement;
        placement.kind = kind;
        return levels::PrefabRegistry::Build(placement, enemies);
    }

    // Created by the member initializer from the base fixture's `world`, so it already exists when
    // SetUp and the tests run.
    engine::GameObject* content = world.Create(LevelBuilder::ContentName);
};

TEST_F(RespawnBehavioursTest, FirstEnemyBringsTheLevelsRespawnerAndGhostOnce) {
    engine::Transform& enemies = Group(LevelBuilder::EnemiesName, 0);
    engine::Transform& spawns = Group(LevelBuilder::EnemySpawnPointsName, 3);
    engine::Transform& ghostPoints = Group(LevelBuilder::GhostPointsName, 2);
    // Three kinds are built one after another, yet the counts below must be one: the later enemies
    // find the respawner and the ghost already in place.
    for (const char* kind : {"butler", "scout", "swarmer"})
        ASSERT_NE(BuildEnemy(kind, enemies), nullptr);

    std::vector<EnemyRespawner*> respawners;
    spawns.gameObject().GetComponents(respawners);
    ASSERT_EQ(respawners.size(), 1u);
    ASSERT_EQ(respawners[0]->spawnPoints.size(), 3u);
    // The last entry matches the last child, so the points keep the order of the hierarchy.
    EXPECT_EQ(respawners[0]->spawnPoints[2].Get(), spawns.GetChild(2));

    std::vector<GhostEnabler*> enablers;
    ghostPoints.gameObject().GetComponents(enablers);
    ASSERT_EQ(enablers.size(), 1u);
    engine::GameObject* ghost = enablers[0]->teacherGhost.Get();
    ASSERT_NE(ghost, nullptr);
    // Left inactive, because waking it is the enabler's job.
    EXPECT_FALSE(ghost->activeSelf());
    ASSERT_NE(ghost->GetComponent<GhostTeacher>(), nullptr);
    auto* handling = ghost->GetComponent<TeacherGhostHandling>();
    ASSERT_NE(handling, nullptr);
    // Two points are enough for a ghost; the next test shows that one is not.
    EXPECT_EQ(handling->points.size(), 2u);
    // The ghost hangs directly under the content object, not under its points.
    EXPECT_EQ(content->transform().Find("TeacherGhost"), &ghost->transform());
}

TEST_F(RespawnBehavioursTest, TooFewGhostPointsMeansNoGhost) {
    engine::Transform& enemies = Group(LevelBuilder::EnemiesName, 0);
    engine::Transform& ghostPoints = Group(LevelBuilder::GhostPointsName, 1);
    // The enemy must still be built; having too few ghost points costs the level only its ghost.
    ASSERT_NE(BuildEnemy("butler", enemies), nullptr);
    // Neither half may appear: no enabler on the points and no ghost under the content object.
    EXPECT_EQ(ghostPoints.gameObject().GetComponent<GhostEnabler>(), nullptr);
    EXPECT_EQ(content->transform().Find("TeacherGhost"), nullptr);
}

}  // namespace
}  // namespace game::test
