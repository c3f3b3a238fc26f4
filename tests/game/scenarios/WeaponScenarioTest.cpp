// The fire button in a shipped level: shots one cooldown apart kill the butler of the first shooting level,
// which answers the first with a shot of its own and comes back later at the spawn point
// farthest from the player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/ai/states/DieState.h"
#include "game/player/weapon/Weapon.h"
#include "game/player/weapon/WeaponRig.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using WeaponScenario = GameplayScenario;

TEST_F(WeaponScenario, FireButtonKillsAnEnemyThatRespawnsAtTheFarthestSpawnPoint) {
    StartLevel(1);
    const auto butlers = All<ButlerEnemy>();
    ASSERT_EQ(butlers.size(), 1u);
    ButlerEnemy* butler = butlers[0];
    engine::GameObject& butlerObject = butler->gameObject();
    int deaths = 0;
    float diedAt = 0.0f;
    DieState::OnEnemyDied.Subscribe({this, "deaths", [&](engine::GameObject* go, Enemy*) {
                                         if (go != &butlerObject) return;
                                         ++deaths;
                                         diedAt = engine::Time::time();
                                     }});

    // Three metres in front of it, turned to face it, before it sets off on its patrol.
    const engine::Vector3 stand = butler->transform().position() + butler->transform().forward() * 3.0f;
    const auto aimAtButler = [&] {
        const engine::Vector3 d = butler->transform().position() - player->transform().position();
        PlacePlayer(player->transform().position(), std::atan2(d.x, d.z) * 57.29578f);
    };
    PlacePlayer(stand, 0.0f);
    aimAtButler();

    Tap(player::kFireButtonName);
    world.Advance(0.5);
    const float damage = static_cast<float>(player->GetComponent<Weapon>()->bulletDamage);
    EXPECT_FLOAT_EQ(butler->Health(), 100.0f - damage) << "the first shot hit";
    world.Advance(1.5);
    Tap(player::kFireButtonName);  // still cooling down: nothing
    EXPECT_FLOAT_EQ(butler->Health(), 100.0f - damage);
    // It heard the shot, went on alert and came after the player; its answer lands a little
    // after the first shot's cooldown (loot at rest no longer alerts it before the shot).
    for (int frame = 0; frame < 60 && health->Health() == 100.0f; ++frame) world.Step();
    EXPECT_FLOAT_EQ(health->Health(), 90.0f) << "the butler answered the hit";

    // One shot per cooldown, aimed at it each time, until it dies.
    int shots = 1;
    while (deaths == 0 && shots < 8) {
        world.Advance(0.4);
        aimAtButler();
        Tap(player::kFireButtonName);
        ++shots;
        world.Advance(1.8);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(shots, static_cast<int>(std::ceil(100.0f / damage)));
    world.Advance(1.0);
    EXPECT_FALSE(butlerObject.activeSelf()) << "gone after its death";

    // Looked at the frame it is back, before it walks off from its spawn point.
    const float delay = butler->Characteristics().respawnDelay;
    for (int frame = 0; frame < 60 * (static_cast<int>(delay) + 2) && !butlerObject.activeSelf();
         ++frame) {
        world.Step();
    }
    ASSERT_TRUE(butlerObject.activeSelf()) << "back after its respawn delay";
    EXPECT_NEAR(engine::Time::time() - diedAt, delay, 0.1f);
    EXPECT_FLOAT_EQ(butler->Health(), 100.0f);
    // Level 1's spawn points; the player stands in the room of the butler, near the door.
    const engine::Vector3 spawnPoints[] = {
        {-3.0f, 0, -2.5f}, {5.0f, 0, -2.5f}, {-3.0f, 0, 4.5f}, {5.0f, 0, 4.5f}};
    const engine::Vector3 from = player->transform().position();
    engine::Vector3 farthest = spawnPoints[0];
    for (const engine::Vector3& p : spawnPoints) {
        if ((p - from).sqrMagnitude() > (farthest - from).sqrMagnitude()) farthest = p;
    }
    const engine::Vector3 at = butler->transform().position();
    EXPECT_NEAR(at.x, farthest.x, 0.3f);
    EXPECT_NEAR(at.z, farthest.z, 0.3f);
    DieState::OnEnemyDied.Clear();
}

}  // namespace
}  // namespace game::test
