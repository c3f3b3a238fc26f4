// Respawning: the delay from the death announcement, the farthest spawn point from where the
// player is when the delay ends, and the enemy back alive.
#include <gtest/gtest.h>

#include <vector>

#include "engine/system/Log.h"
#include "game/ai/respawn/EnemyRespawner.h"
#include "game/ai/states/IdleState.h"
#include "tests/game/ai/EnemyTestSupport.h"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Vector3;

// Plays deaths and respawns on the simulated clock: a lethal hit is announced, the respawner waits
// out `respawnDelay`, picks a point and switches the enemy on again there. The tests step the
// world once after building the scene, so that the respawner is running and has its player before
// anyone dies. Point selection is also tested by itself through GetFarthestSpawnPoint.
class RespawnTest : public EnemyTest {
protected:
    // Points are children of the respawner and are listed in the order given, which the tie rule
    // depends on. The default `own` position lies away from all the points used here, so a
    // fallback to it cannot pass for a chosen point.
    EnemyRespawner* MakeRespawner(const std::vector<Vector3>& points,
                                  const Vector3& own = Vector3(0, 0, -50)) {
        engine::GameObject* go = world.Create("EnemySpawnPoints");
        go->transform().SetPosition(own);
        auto* respawner = go->AddComponent<EnemyRespawner>();
        for (const Vector3& p : points) {
            engine::GameObject* point = world.Create("SpawnPoint", &go->transform());
            point->transform().SetPosition(p);
            respawner->spawnPoints.emplace_back(&point->transform());
        }
        return respawner;
    }
};

TEST_F(RespawnTest, DeadEnemyComesBackAtFarthestPointFromWherePlayerIsThen) {
    tuning->dieCooldown = 0.8f;
    tuning->respawnDelay = 3.0f;
    EnemyRespawner* respawner =
        MakeRespawner({Vector3(20, 0, 0), Vector3(-20, 0, 0), Vector3(0, 0, 20)});
    player->transform().SetPosition(Vector3(15, 0, 0));
    Parts e = MakeEnemy(Vector3(1, 0, 1));
    // An uneven turn, so that a respawn that reset the rotation would show.
    const engine::Quaternion rotation = engine::Quaternion::Euler(0, 37, 0);
    e.object()->transform().SetRotation(rotation);
    world.Step();
    ASSERT_EQ(respawner->player.Get(), &player->transform());

    e.enemy->TakeDamage(1000.0f);
    world.Advance(1.0);
    ASSERT_FALSE(e.object()->activeSelf());  // the death is over, the delay is not

    // The choice is made when the delay ends: the player has crossed to the other side.
    player->transform().SetPosition(Vector3(-15, 0, 0));
    // Now at 2.9 s, and the next advance reaches 3.1 s. The delay of 3 s therefore runs from the
    // lethal hit; counted from the end of the 0.8 s death it would end only at 3.8 s.
    world.Advance(1.9);
    EXPECT_FALSE(e.object()->activeSelf());
    world.Advance(0.2);
    ASSERT_TRUE(e.object()->activeSelf());
    // From x -15 the points are 35, 5 and 25 away, so x 20 wins. From the player's old place at x
    // 15 the distances were 5, 35 and 25, and x -20 would have won.
    EXPECT_EQ(e.object()->transform().position(), Vector3(20, 0, 0));
    EXPECT_TRUE(engine::Quaternion::Angle(e.object()->transform().rotation(), rotation) < 0.01f);
    EXPECT_FLOAT_EQ(e.enemy->Health(), 100.0f);
    EXPECT_TRUE(e.enemy->IsInState<IdleState>());

    // Respawns are unlimited.
    e.enemy->TakeDamage(1000.0f);
    // The player has not moved, so the same point wins again; 3.1 s just covers the delay.
    world.Advance(3.1);
    EXPECT_TRUE(e.object()->activeSelf());
    EXPECT_EQ(e.object()->transform().position(), Vector3(20, 0, 0));
}

TEST_F(RespawnTest, DisabledRespawnerNoLongerListens) {
    tuning->respawnDelay = 2.0f;
    EnemyRespawner* respawner = MakeRespawner({Vector3(5, 0, 0)});
    Parts e = MakeEnemy(Vector3::zero);
    world.Step();
    // Disabled only after a step, so this covers a respawner that was already running. The 3 s
    // advance below outlasts the 2 s delay.
    respawner->SetEnabled(false);
    e.enemy->TakeDamage(1000.0f);
    world.Advance(3.0);
    EXPECT_FALSE(e.object()->activeSelf());
}

struct FarthestCase {
    const char* name;
    std::vector<Vector3> points;
    Vector3 player;
    Vector3 expected;
    bool warns;
};

// In the tie case (0, 0, 8) and (-8, 0, 0) are both 8 from the player, so list order alone
// decides. The single point is chosen even at distance zero, with the player standing on it.
TEST_F(RespawnTest, FarthestSpawnPointTable) {
    const Vector3 own(0, 0, -50);
    const FarthestCase cases[] = {
        {"farthest wins",
         {Vector3(1, 0, 0), Vector3(9, 0, 0), Vector3(4, 0, 0)},
         Vector3::zero,
         Vector3(9, 0, 0),
         false},
        {"a tie keeps the one listed first",
         {Vector3(1, 0, 0), Vector3(0, 0, 8), Vector3(-8, 0, 0)},
         Vector3::zero,
         Vector3(0, 0, 8),
         false},
        {"a single point", {Vector3(3, 0, 3)}, Vector3(3, 0, 3), Vector3(3, 0, 3), false},
        {"no points: the respawner's own place", {}, Vector3::zero, own, true},
    };
    for (const FarthestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or an earlier warning could be taken for this one's.
        world.log.Clear();
        EnemyRespawner* respawner = MakeRespawner(c.points, own);
        player->transform().SetPosition(c.player);
        world.Step();
        EXPECT_EQ(respawner->GetFarthestSpawnPoint()->position(), c.expected);
        EXPECT_EQ(
            world.log.Contains(LogLevel::Warning, "EnemyRespawner: No spawn points assigned."),
            c.warns);
        // The cases share one world, so each respawner is switched off before the next is built.
        respawner->gameObject().SetActive(false);
    }
}

TEST_F(RespawnTest, DestroyedEnemyOrPointIsSkipped) {
    tuning->respawnDelay = 1.0f;
    EnemyRespawner* respawner = MakeRespawner({Vector3(30, 0, 0), Vector3(2, 0, 0)});
    Parts e = MakeEnemy(Vector3::zero);
    world.Step();
    // The destroyed point is the farther one, 30 against 2, so it would win if it were still
    // considered.
    engine::Object::Destroy(&respawner->spawnPoints[0].Get()->gameObject());
    world.Step();
    EXPECT_EQ(respawner->GetFarthestSpawnPoint()->position(), Vector3(2, 0, 0));

    e.enemy->TakeDamage(1000.0f);
    // Taken before the destruction: a handle can be asked afterwards whether its object still
    // exists, which a raw pointer cannot.
    const engine::Handle<engine::GameObject> gone(e.object());
    engine::Object::Destroy(e.object());
    world.Advance(1.5);  // the routine finds nothing to bring back
    EXPECT_EQ(gone.Get(), nullptr);
}

}  // namespace
}  // namespace game::test
