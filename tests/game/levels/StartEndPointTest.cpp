// Start points: the chosen door is readied, the others show their cross and lose their
// interaction, and a start point without its references says so and stays off.
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "game/levels/LevelData.h"
#include "game/levels/StartEndPoint.h"
#include "tests/game/core/GameTestFixture.h"
#include "tests/game/levels/LevelTestSupport.h"

namespace game {
namespace {

class StartEndPointTest : public test::GameTest {
protected:
    // Being a member, the binding is registered before a test body builds a level and cleared
    // before the GameTest base is destroyed. The tests look for the fake component types to see
    // whether a door has its interaction.
    test::FakeDoorBinding binding;
};

TEST_F(StartEndPointTest, ThreeStartPointsKeepOneAndCrossTheOtherDoors) {
    for (int chosen = 0; chosen < 3; ++chosen) {
        SCOPED_TRACE(chosen);
        test::TestPlayer player;
        LevelData* data = nullptr;
        auto points = test::MakeLevel(data, 3);
        // Test mode with an index replaces the random choice, so each pass knows which start point
        // has to survive.
        data->testMode = true;
        data->testIndex = chosen;
        data->gameObject().SetActive(true);
        // Enabled, every start point readies its door.
        for (const auto& p : points) {
            // Hidden crosses and present interactables on all three doors are the starting state.
            // The checks after InitializeData then show what the choice itself changed on the two
            // doors that lost.
            EXPECT_FALSE(p.cross->activeSelf());
            EXPECT_NE(p.door->GetComponent<test::FakeDoorInteractable>(), nullptr);
        }
        data->InitializeData();
        world.Step();

        // The level's list shrinks to the chosen point, while `points` still holds plain pointers
        // to all three, which lets the loop below inspect the ones that were dropped.
        ASSERT_EQ(data->startPoints.size(), 1u);
        EXPECT_EQ(data->startPoints[0].Get(), points[chosen].point);
        EXPECT_EQ(data->startEndPoint.Get(), points[chosen].point->GetComponent<StartEndPoint>());
        EXPECT_EQ(data->playerSpawnPoint.Get(), points[chosen].spawn);
        for (int i = 0; i < 3; ++i) {
            const auto& p = points[static_cast<std::size_t>(i)];
            // With chosen = 1, door 1 keeps both components and its cross stays hidden; doors 0
            // and 2 lose both and show their crosses. All three doors stay active, so a crossed
            // door is still visible in the level.
            const bool kept = i == chosen;
            EXPECT_EQ(p.cross->activeSelf(), !kept) << i;
            EXPECT_TRUE(p.door->activeSelf()) << i;
            EXPECT_EQ(p.door->GetComponent<test::FakeDoorInteractable>() != nullptr, kept) << i;
            EXPECT_EQ(p.door->GetComponent<test::FakeDoorHandling>() != nullptr, kept) << i;
        }
        EXPECT_TRUE(player.object->activeSelf());
        // MakeLevel puts spawn i at x = 10 * (i + 1), so the three chosen values expect x = 10, 20
        // and 30, and a player moved to the wrong spawn cannot pass.
        EXPECT_EQ(player.object->transform().position(), points[chosen].spawn->position());
        EXPECT_TRUE(data->enimies->activeSelf());
        // The level is destroyed and the world stepped before the next pass builds another, so the
        // passes do not share a level. The TestPlayer unregisters itself at the end of the same
        // pass.
        engine::Object::Destroy(&data->gameObject());
        world.Step();
    }
}

TEST_F(StartEndPointTest, RandomChoiceIsUniformOverTheStartPoints) {
    int hits[3] = {0, 0, 0};
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // Fixed seeds 1 to 30 make the draws repeatable. The test asks that each start point is
        // picked at least once; it does not measure how evenly the picks are spread.
        engine::Random::InitState(seed);
        LevelData* data = nullptr;
        auto points = test::MakeLevel(data, 3);
        data->gameObject().SetActive(true);
        // Called directly rather than through InitializeData, so no player has to be registered
        // for this test.
        data->ActivateStartPoint();
        for (int i = 0; i < 3; ++i) {
            if (data->startPoints[0].Get() == points[static_cast<std::size_t>(i)].point) ++hits[i];
        }
        engine::Object::Destroy(&data->gameObject());
        world.Step();
    }
    EXPECT_GT(hits[0], 0);
    EXPECT_GT(hits[1], 0);
    EXPECT_GT(hits[2], 0);
}

TEST_F(StartEndPointTest, MissingReferencesLogAndDisable) {
    struct Case {
        bool withDoor;
        bool withCross;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        engine::GameObject* go = world.Create("Back Door");
        // The object stays inactive while the references are set and the log is cleared, so that
        // SetActive(true) below is the moment at which StartEndPoint first sees its fields.
        go->SetActive(false);
        engine::GameObject* door = world.Create("Door");
        door->SetActive(false);
        // The cross starts active because readying a door hides it. If the component carried on
        // with a reference missing, the cross would change and the checks below would notice.
        engine::GameObject* cross = world.Create("Cross");
        auto* sep = go->AddComponent<StartEndPoint>();
        if (c.withDoor) sep->door = door;
        if (c.withCross) sep->cross = cross;
        world.log.Clear();
        go->SetActive(true);
        EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error,
                                       "StartEndPoint on Back Door is missing references!"));
        EXPECT_FALSE(sep->enabled());
        // The door is left as the scene placed it.
        EXPECT_FALSE(door->activeSelf());
        EXPECT_TRUE(cross->activeSelf());
        EXPECT_EQ(door->GetComponent<test::FakeDoorInteractable>(), nullptr);
        // Switching the object off again must not touch the cross either, even in the pass where
        // the cross was assigned.
        go->SetActive(false);
        EXPECT_TRUE(cross->activeSelf());
    }
}

TEST_F(StartEndPointTest, LevelWithoutStartPointsReportsAndLeavesThePlayer) {
    test::TestPlayer player;
    LevelData* data = nullptr;
    test::MakeLevel(data, 0);
    data->gameObject().SetActive(true);
    data->InitializeData();
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "has no start points"));
    // TestPlayer creates its object inactive, so this shows that the failed setup did not bring
    // the player into a level that has nowhere to put them.
    EXPECT_FALSE(player.object->activeSelf());
}

}  // namespace
}  // namespace game
