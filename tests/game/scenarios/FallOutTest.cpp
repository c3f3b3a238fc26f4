// A gap in a level must not leave the player falling for good: past a depth below the start
// point the level puts the player back at it and says so in the log.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/system/Log.h"
#include "game/levels/LevelData.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using FallOut = GameplayScenario;

TEST_F(FallOut, APlayerFallenFarBelowTheLevelIsPutBackAtItsStartPoint) {
    StartLevel(0);
    const engine::Vector3 start = player->transform().position();
    engine::LogCapture log;
    // Far beyond any floor of the level: nothing below but the void.
    PlacePlayer(start + engine::Vector3(400.0f, 0.0f, 400.0f), 0.0f);
    float lowest = start.y;
    for (int frame = 0; frame < 900 && !log.Contains(engine::LogLevel::Warning, "fell out"); ++frame) {
        world.Step();
        lowest = std::min(lowest, player->transform().position().y);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "fell out of the level"), 1);
    EXPECT_LT(lowest, start.y - 10.0f) << "the player never fell";
    world.Advance(2.0);
    const engine::Vector3 back = player->transform().position();
    EXPECT_LT((back - start).magnitude(), 1.5f) << back.x << " " << back.y << " " << back.z;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "fell out of the level"), 1);
}

}  // namespace
}  // namespace game::test
