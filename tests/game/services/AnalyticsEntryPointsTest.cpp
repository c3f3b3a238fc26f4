// The analytics facade's remaining entry points and its start-up: each event kind reaches its
// JSON line with its fields; initialisation announces the loaded configuration.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/services/ServicesTestFixture.h"

namespace game {
namespace {

using AnalyticsEntryPointsTest = test::ServicesTest;

// Drives the static AnalyticsHandler calls and reads the result back as parsed JSON through
// AnalyticsEvents(). A table pairs one call with the complete object it must produce, so an extra
// or missing key fails as surely as a wrong value. The other tests cover start-up by adding the
// component, and the plain log call that must leave the event list empty.
TEST_F(AnalyticsEntryPointsTest, EachEventKindWritesItsFields) {
    struct Case {
        const char* name;
        std::function<void()> send;
        engine::Json expected;
    };
    const Case cases[] = {
        {"second network ad event",
         [] {
             // The trailing true selects secondAdNetworkName; the shorter call in
             // AnalyticsHandlerTest.cpp gets adNetworkName instead.
             AnalyticsHandler::LogAdEvent(AnalyticsAdAction::FailedShow,
                                          AnalyticsAdType::Interstitial, "InterstitialPlacement",
                                          true);
         },
         {{"event", "ad"},
          {"action", "FailedShow"},
          {"adType", "Interstitial"},
          {"network", AnalyticsHandler::secondAdNetworkName},
          {"placement", "InterstitialPlacement"},
          {"noAdReady", true}}},
        {"resource sink",
         [] {
             // 25.0f and 1.5f are exact in binary, so they equal the double literals expected
             // below; an amount such as 0.1f would not.
             AnalyticsHandler::LogResourceEvent(AnalyticsResourceFlowType::Sink, "Coins", 25.0f,
                                                "PowerUp", "Health");
         },
         {{"event", "resource"},
          {"flowType", "Sink"},
          {"currency", "Coins"},
          {"amount", 25.0},
          {"itemType", "PowerUp"},
          {"itemId", "Health"}}},
        {"resource source",
         [] {
             AnalyticsHandler::LogResourceEvent(AnalyticsResourceFlowType::Source, "Coins", 1.5f,
                                                "Level", "Win");
         },
         {{"event", "resource"},
          {"flowType", "Source"},
          {"currency", "Coins"},
          {"amount", 1.5},
          {"itemType", "Level"},
          {"itemId", "Win"}}},
        {"business event keeps receipts out",
         [] { AnalyticsHandler::LogBusinessEvent(199, "NoAds", "no_ads", "RECEIPT-123", ""); },
         {{"event", "business"},
          {"currency", "USD"},
          {"amount", 199},
          {"itemType", "NoAds"},
          {"itemId", "no_ads"},
          {"cartType", "InAPP"},
          {"hasReceipt", true},
          {"hasSignature", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines accumulate over the cases, so the count is relative: when the second case starts
        // with 1 line, it must end with 2.
        const std::size_t before = AnalyticsEvents().size();
        c.send();
        const auto events = AnalyticsEvents();
        // Stops the test before back() could be called on an empty vector.
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), c.expected);
    }
    // Searches the raw text of the service files, so the receipt would be found under whatever key
    // it was written.
    EXPECT_EQ(AllServiceText().find("RECEIPT-123"), std::string::npos);
}

TEST_F(AnalyticsEntryPointsTest, StartUpInitialisesAndAnnouncesTheConfiguration) {
    int loaded = 0;
    // Subscribed before the component exists, because the event is raised while it is being added.
    AnalyticsHandler::OnAnalyticsConfigsLoaded_Event.Subscribe(
        engine::Delegate<void()>(this, "loaded", [&loaded] { ++loaded; }));

    // No world.Step() follows, so initialisation has to be complete when AddComponent returns.
    world.Create("Analytics")->AddComponent<AnalyticsHandler>();

    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "GA:Init called"));
    const auto events = AnalyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (engine::Json{{"event", "init"}}));
}

TEST_F(AnalyticsEntryPointsTest, LogGoesToTheGameLog) {
    AnalyticsHandler::Log("GA: something worth knowing");
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "GA: something worth knowing"));
    EXPECT_TRUE(AnalyticsEvents().empty());
}

}  // namespace
}  // namespace game
