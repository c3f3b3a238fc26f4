// The analytics facade's JSON lines: one event per line, in order, in the state folder.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/system/Paths.h"
#include "game/services/AnalyticsHandler.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

using AnalyticsHandlerTest = test::GameTest;

// Calls the static AnalyticsHandler functions without creating a component, then checks the parsed
// lines in call order. The second test points the data folder at a path that cannot exist and
// expects a logged warning, with the call still returning normally.
TEST_F(AnalyticsHandlerTest, WritesOneObjectPerLineInOrder) {
    AnalyticsHandler::LogDesignEvent("MainMenu:Play");
    AnalyticsHandler::LogProgressionEvent(AnalyticsProgressionStatus::Fail, 12);
    AnalyticsHandler::LogAdEvent(AnalyticsAdAction::RewardReceived, AnalyticsAdType::RewardedVideo,
                                 "DoubleReward");
    // The space before the colon is deliberate test data: the name must come back unchanged,
    // neither trimmed nor normalised.
    AnalyticsHandler::LogDesignEvent("Tutorial :CameraLook");

    EXPECT_EQ(AnalyticsHandler::LogPath(), dataDir / "analytics.jsonl");
    const auto events = AnalyticsEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], (engine::Json{{"event", "design"}, {"name", "MainMenu:Play"}}));
    // The level goes in as the number 12 and is stored as the string "12"; a numeric 12 would not
    // compare equal.
    EXPECT_EQ(events[1], (engine::Json{{"event", "progression"},
                                       {"status", "Fail"},
                                       {"progression", "Level"},
                                       {"level", "12"}}));
    EXPECT_EQ(events[2], (engine::Json{{"event", "ad"},
                                       {"action", "RewardReceived"},
                                       {"adType", "RewardedVideo"},
                                       {"network", AnalyticsHandler::adNetworkName},
                                       {"placement", "DoubleReward"}}));
    EXPECT_EQ(events[3]["name"], "Tutorial :CameraLook");
}

TEST_F(AnalyticsHandlerTest, UnusableFolderIsAWarningNotAFailure) {
    // A regular file cannot have children, so "file/sub" is unusable as a folder whatever
    // permissions the test runs with.
    std::ofstream(dataDir / "file") << "x";
    engine::Paths::SetDataDirOverride(dataDir / "file" / "sub");
    AnalyticsHandler::LogDesignEvent("Splash:Start");
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "Analytics:"));
}

}  // namespace
}  // namespace game
