// The scout of the level that introduces it: reaching the player it sounds the siren and every
// other enemy of the level comes to it; the third hit of the fire button disables it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ai/scout/ScoutEnemy.h"
#include "game/ai/scout/SirenState.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/IdleState.h"
#include "game/ai/states/PatrolState.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/player/weapon/Weapon.h"
#include "game/player/weapon/WeaponRig.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using ScoutScenario = GameplayScenario;

// Null for none and also for more than one, so the callers' null check also fails when the level
// gains a second scout, instead of testing whichever comes first.
ScoutEnemy* TheScout(const std::vector<ScoutEnemy*>& scouts) {
    return scouts.size() == 1 ? scouts[0] : nullptr;
}

TEST_F(ScoutScenario, ScoutThatReachesThePlayerSoundsTheSirenAndEveryEnemyGoesToIt) {
    StartLevel(2);
    ScoutEnemy* scout = TheScout(All<ScoutEnemy>());
    ASSERT_NE(scout, nullptr);
    std::vector<Enemy*> others;
    for (Enemy* e : All<Enemy>()) {
        if (e != scout) others.push_back(e);
    }
    // The checks on the other enemies are loops, which would pass with nothing to loop over; the
    // fixed count prevents that.
    ASSERT_EQ(others.size(), 2u);
    int alarms = 0;
    // Only sirens raised by this scout's own object are counted.
    Enemy::sirenAlert.Subscribe({this, "alarms", [&](engine::Transform*, engine::GameObject* go) {
                                     if (go == &scout->gameObject()) ++alarms;
                                 }});

    // Once it is calm, the player steps into plain view a few metres ahead of it.
    bool placed = false;
    // At 60 steps a second this allows 40 seconds. A step in which the scout is busy or faces a
    // wall is skipped, and the next one tries again from its new place and heading.
    for (int i = 0; i < 60 * 40 && !placed; ++i) {
        world.Step();
        if (!scout->IsInState<IdleState>() && !scout->IsInState<PatrolState>()) continue;
        const engine::Vector3 eyes = scout->transform().position() + engine::Vector3(0, 1.0f, 0);
        const engine::Vector3 ahead = scout->transform().forward();
        engine::RaycastHit hit;
        // The ray starts 1 unit above the scout's position and tests the Default layer alone, so
        // other enemies and items do not block the spot. It reaches past the 1.2 units at which
        // the player is placed.
        if (engine::Physics::Raycast(eyes, ahead, hit, 3.5f,
                                     engine::LayerMask::Of(engine::Layers::Default))) {
            continue;  // a wall close ahead
        }
        // Negating the scout's forward turns the player to face it. With ahead at (1, 0, 0),
        // atan2(-1, 0) is -90 degrees, which looks along -x. The factor turns radians into
        // degrees.
        PlacePlayer(scout->transform().position() + ahead * 1.2f,
                    std::atan2(-ahead.x, -ahead.z) * 57.29578f);
        placed = true;
    }
    ASSERT_TRUE(placed);
    // Up to 10 seconds, ending on the step that raises the alarm, so the state checks below see
    // the scout while its siren is still on.
    for (int i = 0; i < 600 && alarms == 0; ++i) world.Step();
    ASSERT_EQ(alarms, 1) << "the scout never sounded its siren";
    EXPECT_TRUE(scout->IsInState<SirenState>());
    EXPECT_LT((scout->transform().position() - player->transform().position()).magnitude(), 1.6f)
        << "it came up to the player";
    EXPECT_FLOAT_EQ(health->Health(), 100.0f) << "the siren does not strike";
    for (Enemy* e : others) {
        EXPECT_TRUE(e->IsInState<ChaseState>()) << e->gameObject().name;
        // PlayerTarget holds the scout's transform here, which tells a chase towards the siren
        // from a chase after the player.
        EXPECT_EQ(e->chaseState->PlayerTarget.Get(), &scout->transform()) << e->gameObject().name;
    }
    // They come all the way to the scout, not just set off.
    const auto distanceToScout = [&](Enemy* e) {
        // Height is left out, so only the distance across the floor counts.
        const engine::Vector3 d = e->transform().position() - scout->transform().position();
        return engine::Vector3(d.x, 0, d.z).magnitude();
    };
    const auto allArrived = [&] {
        for (Enemy* e : others) {
            if (distanceToScout(e) > 2.5f) return false;
        }
        return true;
    };
    // Up to 60 seconds, cut short once both are near. The loop after it measures them one by one,
    // so a timeout names the enemy that fell short.
    for (int i = 0; i < 60 * 60 && !allArrived(); ++i) world.Step();
    for (Enemy* e : others) {
        EXPECT_LT(distanceToScout(e), 2.5f) << e->gameObject().name << " reached the scout";
    }
    Enemy::sirenAlert.Clear();
}

// Shot from close by, the scout hears the shot too; its hit still runs its course back into
// the chase instead of an alert.
TEST_F(ScoutScenario, AScoutShotAtCloseRangeGoesBackToTheChaseNotOnAlert) {
    StartLevel(2);
    ScoutEnemy* scout = TheScout(All<ScoutEnemy>());
    ASSERT_NE(scout, nullptr);
    std::vector<std::string> changes;
    // Keeps the name of the state entered at each change, in order, so that the test can look at
    // what directly follows the hit.
    scout->OnStateChanged.Subscribe({this, "changes", [&](IState*, IState* now) {
                                         changes.emplace_back(StateMachine::StateName(now));
                                     }});
    const engine::Vector3 ahead = scout->transform().forward();
    PlacePlayer(scout->transform().position() + ahead * 1.2f,
                std::atan2(-ahead.x, -ahead.z) * 57.29578f);
    Tap(player::kFireButtonName);
    world.Advance(1.5);

    const auto hit = std::find(changes.begin(), changes.end(), "ScoutHitState");
    ASSERT_NE(hit, changes.end()) << "the shot hit";
    // The hit may be the last change recorded when the time runs out, so this has to be checked
    // before the next entry is read.
    ASSERT_NE(hit + 1, changes.end());
    EXPECT_EQ(*(hit + 1), "ChaseState");
    scout->OnStateChanged.Clear();
}

// Counts hits instead of shots, then checks the scout twice: right after the third hit, and again
// once it has had time to vanish.
TEST_F(ScoutScenario, TheThirdHitOfTheFireButtonDisablesTheScout) {
    StartLevel(2);
    ScoutEnemy* scout = TheScout(All<ScoutEnemy>());
    ASSERT_NE(scout, nullptr);
    int vanished = 0;
    DieState::OnEnemyDied.Subscribe({this, "vanish", [&](engine::GameObject* go, Enemy*) {
                                         if (go == &scout->gameObject()) ++vanished;
                                     }});
    // Turns the player on the spot. A scout straight along +x gives atan2(1, 0), a yaw of 90
    // degrees. It runs before every shot because the scout may have moved since the last one.
    const auto aimAtScout = [&] {
        const engine::Vector3 d = scout->transform().position() - player->transform().position();
        PlacePlayer(player->transform().position(), std::atan2(d.x, d.z) * 57.29578f);
    };
    // The yaw of 180 is only a start value; aimAtScout replaces it before the first shot.
    PlacePlayer(scout->transform().position() + scout->transform().forward() * 3.0f, 180.0f);
    const float damage = static_cast<float>(player->GetComponent<Weapon>()->bulletDamage);

    int hits = 0;
    // Six shots leave room for three misses. The third hit breaks out before the 2 second wait, so
    // health and layer are read soon after it, before the vanishing is checked.
    for (int shot = 0; shot < 6; ++shot) {
        aimAtScout();
        Tap(player::kFireButtonName);
        world.Advance(0.3);
        hits = scout->hitCount;
        if (hits >= 3) break;
        world.Advance(2.0);
    }
    ASSERT_EQ(hits, 3);
    // The health left shows that the hit count ended the scout, not its damage: with a
    // bulletDamage of 10 it would still have 70.
    EXPECT_FLOAT_EQ(scout->Health(), 100.0f - 3.0f * damage) << "disabled, not killed";
    EXPECT_EQ(scout->gameObject().layer(), engine::Layers::Default) << "no longer hittable";
    // Enough time for the disabled scout to vanish, which must be reported once and leave its
    // object inactive.
    world.Advance(2.5);
    EXPECT_EQ(vanished, 1);
    EXPECT_FALSE(scout->gameObject().activeSelf());
    DieState::OnEnemyDied.Clear();
}

}  // namespace
}  // namespace game::test
