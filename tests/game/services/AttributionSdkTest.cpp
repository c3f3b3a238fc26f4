// The attribution wrapper: initialisation and its design events, the once-per-installation
// first-open event, and ad impressions only after a successful start.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/services/LocalAttributionService.h"
#include "tests/game/services/ServicesTestFixture.h"

namespace game {
namespace {

// Runs the AttributionSdk component against a LocalAttributionService and checks three outputs:
// the attribution lines, the design events and the stored first-open flag. Launch() installs the
// service, adds the component, sets its app id and steps one frame, in that order, since the
// service must be in place before start-up and the id must be set before initialisation reads it.
// A nonzero result code makes the start fail. The tests then send impressions or reopen the
// preferences to see what a start left behind.
class AttributionSdkTest : public test::ServicesTest {
protected:
    AttributionSdk* Launch(int resultCode = 0) {
        auto service = std::make_shared<LocalAttributionService>();
        service->initResultCode = resultCode;
        AttributionSdk::SetService(service);
        auto* sdk = world.Create("Attribution")->AddComponent<AttributionSdk>();
        sdk->appId = "secret-app-id-4711";
        world.Step();
        return sdk;
    }

    // Adds each comparison as 0 or 1. The short-circuiting && reads "name" only on lines whose
    // event is "custom".
    int CustomEvents(std::string_view name) const {
        int n = 0;
        for (const auto& e : AttributionEvents()) n += e["event"] == "custom" && e["name"] == name;
        return n;
    }
};

TEST_F(AttributionSdkTest, FirstLaunchSendsFirstOpenOnceAndStoresTheFlag) {
    // The four lines expected below depend on the flag starting at 0; with 1 stored there would be
    // only two.
    ASSERT_EQ(PreferenceHandler::FirstTimeAppOpen(), 0);
    AttributionSdk* sdk = Launch();

    EXPECT_TRUE(sdk->isAttributionInitialized);
    EXPECT_EQ(DesignEvents(),
              (std::vector<std::string>{"Attribution:Init", "Attribution:InitSuccess"}));
    const auto events = AttributionEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["event"], "preInit");
    // appIdSet records just that an id was present, which also proves Launch() assigned it early
    // enough.
    EXPECT_EQ(events[1], (engine::Json{{"event", "init"}, {"gdprArea", true}, {"appIdSet", true}}));
    EXPECT_EQ(events[2], (engine::Json{{"event", "custom"},
                                       {"name", "firstOpen"},
                                       {"attributes", {{"isInit", "true"}}}}));
    EXPECT_EQ(events[3], (engine::Json{{"event", "firstEvent"}, {"name", "firstAppOpen"}}));
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "QV >> OnAttributionInitCallback"));

    // The flag is on disk at once: a restart (even after a crash) sees it.
    ReopenPrefs();
    // Reads the flag from reopened preferences, so a value held only in memory would fail here.
    EXPECT_EQ(PreferenceHandler::FirstTimeAppOpen(), 1);

    // Asking again in the same run changes nothing.
    sdk->InitAttributionSdk();
    // Still 4 lines: the repeated call adds neither a second init nor another first-open pair.
    EXPECT_EQ(AttributionEvents().size(), 4u);
}

TEST_F(AttributionSdkTest, LaterLaunchesSendNoFirstOpen) {
    PreferenceHandler::SetFirstTimeAppOpen(1);
    Launch();
    EXPECT_EQ(CustomEvents("firstOpen"), 0);
    EXPECT_EQ(AttributionEvents().size(), 2u);  // preInit, init
}

TEST_F(AttributionSdkTest, FailedStartDropsImpressionsAndKeepsTheFirstOpenForLater) {
    // Any code other than 0 would do here; 7 merely differs from the default that means success.
    AttributionSdk* sdk = Launch(7);
    EXPECT_FALSE(sdk->isAttributionInitialized);
    EXPECT_EQ(DesignEvents().back(), "Attribution:InitFailed");
    // The flag stays 0 after a failure, so a later successful launch can still report the first
    // open.
    EXPECT_EQ(PreferenceHandler::FirstTimeAppOpen(), 0);

    AttributionSdk::TrackAttributionAdEvent(AnalyticsAdType::Interstitial, AdValue{1500});
    for (const auto& e : AttributionEvents()) EXPECT_NE(e["event"], "adImpression");
}

TEST_F(AttributionSdkTest, ImpressionCarriesEcpmFormatAndCurrency) {
    Launch();
    AttributionSdk::TrackAttributionAdEvent(AnalyticsAdType::Interstitial, AdValue{1500, "EUR", 1});
    const auto events = AttributionEvents();
    ASSERT_FALSE(events.empty());
    const engine::Json& e = events.back();
    EXPECT_EQ(e["event"], "adImpression");
    // The value is in millionths of a currency unit and ecpm is per thousand impressions: 1500 /
    // 1,000,000 = 0.0015, times 1000 = 1.5.
    EXPECT_DOUBLE_EQ(e["ecpm"].get<double>(), 1.5);
    EXPECT_EQ(e["adType"], 3);
    EXPECT_EQ(e["currency"], "USD");
    EXPECT_EQ(e["adId"], "Interstitial");
    EXPECT_EQ(e["adAppId"], "");
    EXPECT_EQ(e["adPlatform"], AnalyticsHandler::adNetworkName);
    EXPECT_EQ(e["mediationPlatform"], AnalyticsHandler::adNetworkName);
    EXPECT_EQ(e["rendered"], true);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "QV >> Attribution ad impression"));
}

TEST_F(AttributionSdkTest, AdFormats) {
    // 42 matches none of the four listed types and checks the fallback format 0.
    const std::pair<AnalyticsAdType, int> cases[] = {
        {AnalyticsAdType::RewardedVideo, 1},   {AnalyticsAdType::Interstitial, 3},
        {AnalyticsAdType::Banner, 8},          {AnalyticsAdType::AppOpen, 2},
        {static_cast<AnalyticsAdType>(42), 0},
    };
    for (const auto& [type, format] : cases) {
        EXPECT_EQ(AttributionSdk::GetAdFormat(type), format) << static_cast<int>(type);
    }
}

TEST_F(AttributionSdkTest, TheAppIdIsNeverWrittenOrLogged) {
    AttributionSdk* sdk = Launch();
    // An impression is sent as well, so the search covers both the start-up output and the ad
    // output.
    AttributionSdk::TrackAttributionAdEvent(AnalyticsAdType::RewardedVideo, AdValue{10});
    EXPECT_EQ(AllServiceText().find(sdk->appId), std::string::npos);
    for (const auto& line : world.log.Lines()) {
        EXPECT_EQ(line.text.find(sdk->appId), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace game
