// The bot tells from the map whether a wall, a box or a shut door stands between its eye and
// an enemy: turned walls, heights and segments that stop short all count.
#include "game/bot/BotSight.h"

#include <gtest/gtest.h>

#include "game/levels/LevelFile.h"

namespace game::bot {
namespace {

levels::LevelPlacement Box(const char* kind, engine::Vector3 position, engine::Vector3 size,
                           float yaw = 0.0f) {
    levels::LevelPlacement p;
    p.kind = kind;
    p.position = position;
    p.size = size;
    p.rotation = {0.0f, yaw, 0.0f};
    return p;
}

TEST(BotSight, WallsBoxesAndShutDoorsHideWhatIsBehindThem) {
    levels::LevelFile map;
    // A wall 4 m long across x = 0 (thin along X), 3 m tall, centred at z = 0.
    map.geometry.push_back(Box("wall", {0.0f, 1.5f, 0.0f}, {0.2f, 3.0f, 4.0f}));
    // A knee-high box at x = 10.
    map.geometry.push_back(Box("box", {10.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 1.0f}));
    // A floor and a ceiling never stand in the way.
    map.geometry.push_back(Box("floor", {0.0f, 0.0f, 0.0f}, {50.0f, 0.2f, 50.0f}));
    map.geometry.push_back(Box("ceiling", {0.0f, 3.1f, 0.0f}, {50.0f, 0.2f, 50.0f}));
    const std::vector<SightBlocker> walls = WallsOf(map);
    ASSERT_EQ(walls.size(), 2u);

    const engine::Vector3 eye{-3.0f, 1.6f, 0.0f};
    struct Case {
        const char* what;
        engine::Vector3 eye;
        engine::Vector3 target;
        bool blocked;
    };
    const Case cases[] = {
        {"straight through the wall", eye, {3.0f, 1.1f, 0.0f}, true},
        {"past the wall's end", eye, {3.0f, 1.1f, 5.0f}, false},
        {"short of the wall", eye, {-0.5f, 1.1f, 0.0f}, false},
        {"over a knee-high box", {8.0f, 1.6f, 0.0f}, {12.0f, 1.1f, 0.0f}, false},
        {"into a knee-high box from low down", {8.0f, 0.2f, 0.0f}, {12.0f, 0.2f, 0.0f}, true},
        {"along the wall, beside it", {-3.0f, 1.6f, 3.0f}, {3.0f, 1.6f, 3.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SightBlocked(walls, c.eye, c.target), c.blocked) << c.what;
    }

    // The same wall turned a quarter about Y lies along X: the ray across x = 0 now passes.
    levels::LevelFile turnedMap;
    turnedMap.geometry.push_back(Box("wall", {0.0f, 1.5f, 0.0f}, {0.2f, 3.0f, 4.0f}, 90.0f));
    const std::vector<SightBlocker> turned = WallsOf(turnedMap);
    EXPECT_FALSE(SightBlocked(turned, {-3.0f, 1.6f, 1.0f}, {3.0f, 1.1f, 1.0f}));
    EXPECT_TRUE(SightBlocked(turned, {1.0f, 1.6f, -3.0f}, {1.0f, 1.1f, 3.0f}));

    // A door standing in an opening of the wall: shut it blocks, open (not listed) it does not.
    levels::LevelPlacement door = Box("door", {0.0f, 0.0f, 6.0f}, {1.0f, 2.1f, 0.05f}, 90.0f);
    EXPECT_TRUE(SightBlocked(ClosedDoor(door), {-3.0f, 1.6f, 6.0f}, {3.0f, 1.1f, 6.0f}));
    EXPECT_FALSE(SightBlocked(ClosedDoor(door), {-3.0f, 1.6f, 7.0f}, {3.0f, 1.1f, 7.0f}));
}

}  // namespace
}  // namespace game::bot
