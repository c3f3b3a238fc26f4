// The crash-reporting wrapper: the start-up dependency check and its outcomes, and the
// "paid_ad_impression" event with its parameters in order.
#include <gtest/gtest.h>

#include <memory>

#include "game/services/LocalCrashReportingService.h"
#include "tests/game/services/ServicesTestFixture.h"

namespace game {
namespace {

using CrashReportingTest = test::ServicesTest;

// Exercises CrashReportingHandler, which waits for a service's dependency check before it marks
// itself initialised, and PaidAdEventReporter, which turns paid-ad events into a crash-reporting
// line plus a design event. Services are installed before the handler is added, and frames are
// stepped so that a check can be noticed and the reporter can subscribe. The reporter tests use
// the service the fixture leaves in place and read both output files.
TEST_F(CrashReportingTest, DependencyCheckOutcomes) {
    struct Case {
        const char* name;
        DependencyStatus status;
        const char* fault;
        bool initialised;
        const char* errorFragment;
    };
    // The faulted row keeps the status Available to show that a fault outweighs it. The null
    // errorFragment is never read, because only the uninitialised rows search for it.
    const Case cases[] = {
        {"available", DependencyStatus::Available, "", true, nullptr},
        {"missing", DependencyStatus::UnavailableMissing, "", false, "UnavailableMissing"},
        {"faulted", DependencyStatus::Available, "play services crashed", false,
         "play services crashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no file and an empty log, so the exact counts below concern this
        // case alone. Removing a file that does not exist is harmless.
        std::filesystem::remove(dataDir / "crash_reporting.jsonl");
        world.log.Clear();
        auto service = std::make_shared<LocalCrashReportingService>();
        service->dependencyStatus = c.status;
        service->faultMessage = c.fault;
        CrashReportingHandler::SetService(service);

        auto* handler = world.Create("CrashReporting")->AddComponent<CrashReportingHandler>();
        world.Step(2);

        EXPECT_EQ(handler->crashReportingInitialized, c.initialised);
        const auto events = CrashReportingEvents();
        if (c.initialised) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0],
                      (engine::Json{{"event", "analytics_collection"}, {"enabled", true}}));
            EXPECT_EQ(world.log.Count(engine::LogLevel::Error, "CrashReporting"), 0);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, c.errorFragment));
        }
        // The extra step lets the destruction take effect before the next case installs its own
        // service.
        engine::Object::Destroy(&handler->gameObject());
        world.Step();
    }
}

TEST_F(CrashReportingTest, WaitsFrameByFrameForAPendingCheck) {
    auto service = std::make_shared<LocalCrashReportingService>();
    // Leaves the check pending until Finish(), so five frames pass without a result and the one
    // after Finish() must pick it up.
    service->completeAtOnce = false;
    CrashReportingHandler::SetService(service);
    auto* handler = world.Create("CrashReporting")->AddComponent<CrashReportingHandler>();

    world.Step(5);
    EXPECT_FALSE(handler->crashReportingInitialized);
    service->Finish();
    world.Step();
    EXPECT_TRUE(handler->crashReportingInitialized);
}

TEST_F(CrashReportingTest, PaidImpressionsReachTheServiceWithOrderedParameters) {
    world.Create("Reporter")->AddComponent<PaidAdEventReporter>();
    world.Step();  // Start subscribes
    const std::string tag = AnalyticsHandler::adNetworkName + ":";

    struct Case {
        const char* name;
        std::function<void(const AdValue&)> raise;
        const char* adUnitTag;
        const char* designEvent;
    };
    const Case cases[] = {
        {"interstitial",
         [](const AdValue& v) { PaidAdEventReporter::OnInterstitialPaidEvent(v, "NetA", false); },
         "iAd", "iAd:PaidEvent"},
        {"second interstitial",
         [](const AdValue& v) { PaidAdEventReporter::OnInterstitialPaidEvent(v, "NetA", true); },
         "iAd", "iAd2:PaidEvent"},
        {"rewarded", [](const AdValue& v) { PaidAdEventReporter::OnRewardedPaidEvent(v, "NetA"); },
         "rAd", "rAd:PaidEvent"},
        {"native", [](const AdValue& v) { PaidAdEventReporter::OnNativePaidEvent(v, "NetA"); },
         "NativeAd", "NativeAd:PaidEvent"},
    };
    // 1500 millionths make 0.0015; the currency and the precision 2 must reach the parameters
    // unchanged.
    const AdValue value{1500, "EUR", 2};
    // The amount travels as a 32-bit float before it becomes a double.
    const double expectedValue = static_cast<double>(1500.0f / 1000000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t crashBefore = CrashReportingEvents().size();
        c.raise(value);

        const auto events = CrashReportingEvents();
        ASSERT_EQ(events.size(), crashBefore + 1);
        const engine::Json& e = events.back();
        EXPECT_EQ(e["event"], "paid_ad_impression");
        // The parameters form an array of [name, value] pairs, so their order can be checked:
        // p[2][0] is the third name and p[2][1] its value.
        const engine::Json& p = e["parameters"];
        ASSERT_EQ(p.size(), 5u);
        EXPECT_EQ(p[0][0], "value");
        // Comparing with the double literal 0.0015 would fail: the float step leaves about
        // 0.0015000000130, far outside the few units in the last place this check allows.
        EXPECT_DOUBLE_EQ(p[0][1].get<double>(), expectedValue);
        EXPECT_EQ(p[1], (engine::Json::array({"currency", "EUR"})));
        EXPECT_EQ(p[2], (engine::Json::array({"precision", 2})));
        // Both interstitial rows share the tag "iAd"; only the design event, iAd or iAd2, tells
        // them apart.
        EXPECT_EQ(p[3], (engine::Json::array({"adunitid", c.adUnitTag})));
        EXPECT_EQ(p[4], (engine::Json::array({"network", "NetA"})));
        EXPECT_EQ(DesignEvents().back(), tag + c.designEvent);
    }
    // The log shows the raw amount 1500, not the converted 0.0015.
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "QV >> Interstitial paid event 1500"));
}

TEST_F(CrashReportingTest, BannerHandlerAndNoListenerCases) {
    // With no reporter listening the static raisers send nothing.
    PaidAdEventReporter::OnRewardedPaidEvent(AdValue{100, "USD", 0}, "NetA");
    EXPECT_TRUE(CrashReportingEvents().empty());

    auto* reporter = world.Create("Reporter")->AddComponent<PaidAdEventReporter>();
    // Called directly and before any step, so this handler needs no subscription. 2000000 /
    // 1000000 gives exactly 2.0, even as a float.
    reporter->BannerAd_OnPaidEvent(AdValue{2000000, "USD", 1}, "NetB");
    const auto events = CrashReportingEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(events[0]["parameters"][0][1].get<double>(), 2.0);
    EXPECT_EQ(events[0]["parameters"][3][1], "banner");
    EXPECT_EQ(DesignEvents().back(), AnalyticsHandler::adNetworkName + ":Banner:PaidEvent");

    // A destroyed reporter leaves the process-wide events.
    world.Step();
    // The step above has let the reporter subscribe, so the zero counts below prove that
    // destruction unsubscribed it.
    engine::Object::Destroy(&reporter->gameObject());
    world.Step();
    // These events are static and outlive the test; a leftover entry would refer to a destroyed
    // component.
    EXPECT_EQ(PaidAdEventReporter::InterPaidEvent.Count(), 0u);
    EXPECT_EQ(PaidAdEventReporter::RewardPaidEvent.Count(), 0u);
}

}  // namespace
}  // namespace game
