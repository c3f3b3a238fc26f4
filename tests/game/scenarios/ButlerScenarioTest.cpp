// A butler of the first shooting level hears the walking player behind it, turns and shoots.
#include <gtest/gtest.h>

#include "game/ai/butler/ButlerAttackState.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using ButlerScenario = GameplayScenario;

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
    EXPECT_FALSE(butler->IsHearing()) << "deaf after its shot";
    ButlerAttackState::OnAttackState.Clear();
}

}  // namespace
}  // namespace game::test
