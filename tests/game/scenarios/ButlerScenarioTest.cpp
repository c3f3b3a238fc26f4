// The butlers of the shooting levels: one hears the walking player behind it, turns, shoots and
// recoils; one followed round its rooms shoots and chases without its agent ever being lost; and
// butlers sharing a level with other enemies never hurt them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "game/ai/butler/ButlerAttackState.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/HitState.h"
#include "game/player/health/PlayerHealthSetup.h"
#include "game/player/weapon/WeaponRig.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using ButlerScenario = GameplayScenario;

constexpr const char* kAgentLost = "SetDestination can only be called";

TEST_F(ButlerScenario, ButlerHearsTheWalkingPlayerTurnsShootsAndHealthDrops) {
    StartLevel(1);
    const auto butlers = All<ButlerEnemy>();
    ASSERT_EQ(butlers.size(), 1u);
    ButlerEnemy* butler = butlers[0];
    const engine::Vector3 at = butler->transform().position();
    int attacks = 0;
    ButlerAttackState::OnAttackState.Subscribe({this, "attacks", [&](engine::GameObject* go) {
                                                    if (go == &butler->gameObject()) ++attacks;
                                                }});

    // Behind its back, two and a half metres off, walking.
    const engine::Vector3 behind = at - butler->transform().forward() * 2.5f;
    HoldStick({0.0f, 0.3f});
    PlacePlayer(behind, 0.0f);
    world.Advance(0.3);
    ReleaseStick();
    const float before = health->Health();

    world.Advance(2.5);
    EXPECT_GE(attacks, 1);
    const engine::Vector3 toPlayer = player->transform().position() - butler->transform().position();
    const engine::Vector3 flat = engine::Vector3(toPlayer.x, 0, toPlayer.z).normalized();
    EXPECT_GT(engine::Vector3::Dot(butler->transform().forward(), flat), 0.95f)
        << "the butler turned to the player";
    EXPECT_FLOAT_EQ(health->Health(), before - 10.0f) << "one shot, one hit";
    engine::GameObject* bar = engine::GameObject::Find(player::kHealthFillName);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::Image>()->fillAmount(), 0.9f)
        << "the health bar shows the hit";
    EXPECT_FALSE(butler->IsHearing()) << "deaf after its shot";
    ButlerAttackState::OnAttackState.Clear();
}

// The shot throws the butler back, away from the player it shot at, and its agent takes it up
// again where it stopped.
TEST_F(ButlerScenario, ItsShotThrowsTheButlerBackAndItWalksOnFromThere) {
    StartLevel(1);
    ButlerEnemy* butler = All<ButlerEnemy>()[0];
    engine::Vector3 atShot;
    ButlerAttackState::OnAttackState.Subscribe({this, "attack", [&](engine::GameObject*) {
                                                    atShot = butler->transform().position();
                                                }});
    HoldStick({0.0f, 0.3f});
    PlacePlayer(butler->transform().position() - butler->transform().forward() * 2.5f, 0.0f);
    world.Advance(0.3);
    ReleaseStick();
    for (int i = 0; i < 150 && butler->IsHearing(); ++i) world.Step();
    ASSERT_FALSE(butler->IsHearing()) << "it never shot";
    world.Advance(0.8);

    const engine::Vector3 moved = butler->transform().position() - atShot;
    const engine::Vector3 away = atShot - player->transform().position();
    EXPECT_GT(engine::Vector3(moved.x, 0, moved.z).magnitude(), 0.3f) << "a visible recoil";
    EXPECT_LT(engine::Vector3(moved.x, 0, moved.z).magnitude(), 1.2f);
    EXPECT_GT(engine::Vector3::Dot(moved, away), 0.0f) << "away from the player";
    world.Advance(0.5);
    engine::NavMeshAgent* agent = butler->agent.Get();
    EXPECT_TRUE(agent->isActiveAndEnabled());
    EXPECT_TRUE(agent->isOnNavMesh()) << "it stopped on the floor, not in a wall";
    ButlerAttackState::OnAttackState.Clear();
}

// Shot from close by, in plain view, the butler also hears the shot and sees the player; its hit
// still runs its course into the aimed answer instead of an alert.
TEST_F(ButlerScenario, AButlerShotAtCloseRangeAnswersWithItsAimedShotNotAnAlert) {
    StartLevel(1);
    ButlerEnemy* butler = All<ButlerEnemy>()[0];
    std::vector<std::string> changes;
    butler->OnStateChanged.Subscribe({this, "changes", [&](IState*, IState* now) {
                                          changes.emplace_back(StateMachine::StateName(now));
                                      }});
    const engine::Vector3 d = -butler->transform().forward();
    PlacePlayer(butler->transform().position() - d * 2.0f, std::atan2(d.x, d.z) * 57.29578f);
    Tap(player::kFireButtonName);
    world.Advance(2.0);

    const auto hit = std::find(changes.begin(), changes.end(), "HitState");
    ASSERT_NE(hit, changes.end()) << "the shot hit";
    ASSERT_NE(hit + 1, changes.end());
    EXPECT_EQ(*(hit + 1), "ButlerAttackState") << "the hit led to an alert";
    butler->OnStateChanged.Clear();
}

// Walking round the butler's rooms for a minute: it hears, shoots and gives chase, and its agent
// is never asked to move while its recoil has let go of it.
TEST_F(ButlerScenario, AButlerFollowedRoundItsRoomsShootsAndChasesWithoutLosingItsAgent) {
    engine::Random::InitState(3);  // a run in which it is shot at and chases during its recoil
    StartLevel(1);
    ButlerEnemy* butler = All<ButlerEnemy>()[0];
    int chases = 0;
    ChaseState::OnAnyEnemyChaseState.Subscribe(
        {this, "chase", [&](engine::GameObject* go, bool started) {
             if (go == &butler->gameObject() && started) ++chases;
         }});
    const engine::Vector3 spots[] = {{1.5f, 0, 1.5f},  {-2.0f, 0, 1.0f}, {1.0f, 0, 5.5f},
                                     {-1.0f, 0, 3.5f}, {-6.0f, 0, 5.5f}, {3.0f, 0, 3.5f}};
    for (int k = 0; k < 6; ++k) {
        PlacePlayer(spots[k], static_cast<float>(k) * 60.0f);
        for (int i = 0; i < 20; ++i) {
            HoldStick({static_cast<float>(i % 3 - 1) * 0.3f, 0.3f});
            world.Advance(0.5);
        }
    }
    ReleaseStick();
    world.Advance(5.0);
    EXPECT_LT(health->Health(), 100.0f) << "it shot the player";
    EXPECT_GE(chases, 1);
    EXPECT_EQ(world.log.Count(engine::LogLevel::Error, kAgentLost), 0);
    ChaseState::OnAnyEnemyChaseState.Clear();
}

// Two butlers and a scout share the level: a minute of their shooting (at noises, at each other)
// leaves every enemy unhurt while the player holds his fire.
TEST_F(ButlerScenario, ButlersNeverHurtTheEnemiesTheyShareALevelWith) {
    StartLevel(2);
    int shots = 0;
    int hits = 0;
    ButlerAttackState::OnAttackState.Subscribe({this, "shots", [&](engine::GameObject*) { ++shots; }});
    HitState::OnAnyEnemyHit.Subscribe({this, "hits", [&](engine::GameObject*) { ++hits; }});
    world.Advance(60.0);
    EXPECT_GT(shots, 0);
    EXPECT_EQ(hits, 0);
    for (Enemy* e : All<Enemy>()) EXPECT_FLOAT_EQ(e->Health(), 100.0f) << e->gameObject().name;
    ButlerAttackState::OnAttackState.Clear();
    HitState::OnAnyEnemyHit.Clear();
}

}  // namespace
}  // namespace game::test
