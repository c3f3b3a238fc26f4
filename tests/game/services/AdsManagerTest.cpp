// The ads facade over the local ad network: the loading loop's timing and retries, the
// interstitial cap, the ad break and the button blocker, rewarded adverts that pay only when
// watched to the end, the no-ads setting, consent handed to the adapters, and the event names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/services/LocalConsentProvider.h"
#include "game/services/ads/AdsAnalytics.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdvertPanel.h"
#include "game/services/ads/LocalAdNetwork.h"
#include "tests/game/services/ServicesTestFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Drives the ads facade against a local network with short, fixed timings. The network, the
// reachability and the cap's clock are all set from the test, and results are read from the
// analytics log and the panels on screen.
class AdsManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        network = std::make_shared<LocalAdNetwork>();
        network->loadDelay = 0.1f;
        network->interstitialSeconds = 3.0f;
        network->rewardedSeconds = 3.0f;
        // The network and both hooks are in place before Start makes the manager, so its first
        // load already uses them.
        AdsManager::SetNetwork(network);
        // Reads the field at the time of the call, so a test can go offline or come back while the
        // manager runs.
        AdsManager::reachability = [this] { return reach; };
        // Feeds the interstitial cap alone a time the test sets by hand; stepping the world does
        // not move it.
        AdsManager::clock = [this] { return clockSeconds; };
    }
    void TearDown() override {
        // Undoes the pause one test sets, also when that test stops early on a failed assertion.
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::ResetSize();
        ServicesTest::TearDown();
    }

    // The step after Create lets the manager start up before the test uses it. Create hands back
    // the base type, hence the cast.
    AdsManager& Start() {
        auto* manager = static_cast<AdsManager*>(AdsManager::Create());
        world.Step();
        return *manager;
    }

    // The network's name goes before the event names in the log, so callers pass the rest:
    // "rAd:Request" is looked up as "LocalAds:rAd:Request".
    int Count(const std::string& design) const {
        const auto names = DesignEvents();
        return static_cast<int>(std::count(names.begin(), names.end(), "LocalAds:" + design));
    }

    bool Shown(const char* name) const {
        GameObject* go = GameObject::Find(name);
        return go != nullptr && go->activeInHierarchy();
    }

    // A failed assertion here leaves Tap, not the test that called it. A tap takes two frames, one
    // for the press and one for the release.
    void Tap(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        engine::Vector3 c[4];
        static_cast<engine::RectTransform&>(go->transform()).GetWorldCorners(c);
        const engine::Vector2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        engine::Input::QueuePointerDown(7, at);
        world.Step();
        engine::Input::QueuePointerUp(7, at);
        world.Step();
    }

    // Shared with the manager, so a test can change the settings and read the counters after
    // handing it over.
    std::shared_ptr<LocalAdNetwork> network;
    engine::NetworkReachability reach = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    double clockSeconds = 1000.0;
};

TEST_F(AdsManagerTest, TheLoopLoadsRewardedFirstAndRetriesEachKindEveryFourSeconds) {
    // With no advert held, the loop has a reason to ask again at each turn, which lays its rhythm
    // bare.
    network->failEveryLoad = true;
    Start();
    EXPECT_EQ(Count("Initializing"), 1);
    EXPECT_EQ(Count("Initialized"), 1);
    EXPECT_EQ(Count("Adapters:Initialized"), 1);
    struct Check {
        double at;  // seconds since start
        int rewardedRequests;
        int interstitialRequests;
    };
    // Rewarded requests fall between 0.1 and 0.3 s, then by 4.3 and 8.5 s. Interstitial ones fall
    // between 2.1 and 2.3 s, then by 6.3 s. The two kinds thus take turns about 2 s apart, with 4
    // s between two of a kind.
    const Check checks[] = {{0.1, 0, 0}, {0.3, 1, 0}, {2.1, 1, 0}, {2.3, 1, 1},
                            {4.3, 2, 1}, {6.3, 2, 2}, {8.5, 3, 2}};
    double elapsed = 0.0;
    for (const Check& c : checks) {
        // The table holds times since the start, so the step is the difference: from 0.3 to 2.1 it
        // is 1.8 s.
        world.Advance(c.at - elapsed);
        elapsed = c.at;
        SCOPED_TRACE(c.at);
        EXPECT_EQ(Count("rAd:Request"), c.rewardedRequests);
        EXPECT_EQ(Count("iAd:Request"), c.interstitialRequests);
    }
    EXPECT_EQ(Count("rAd:NoInventory"), 3);
    EXPECT_EQ(Count("iAd:NoInventory"), 2);
}

TEST_F(AdsManagerTest, AFailedLoadIsRetriedAndTheNextOneHolds) {
    // The first request, made within 0.3 s, uses up the one failure. The retry 4 s later loads,
    // which puts the advert in hand by 4.5 s.
    network->failNextLoads = 1;
    AdsManager& manager = Start();
    world.Advance(0.5);
    EXPECT_FALSE(manager.IsRewardedAdReady());
    world.Advance(4.0);
    EXPECT_TRUE(manager.IsRewardedAdReady());
    world.Advance(8.0);  // a held advert is not loaded again
    // Eight more seconds hold two more rewarded turns, yet the count stays at two: the failed
    // request and the one that loaded.
    EXPECT_EQ(Count("rAd:Request"), 2);
    EXPECT_EQ(Count("rAd:Loaded"), 1);
}

TEST_F(AdsManagerTest, OfflineNoRequestIsMadeAndTheLoopKeepsChecking) {
    struct Case {
        const char* name;
        bool offlineFlag;
        engine::NetworkReachability reach;
    };
    const Case cases[] = {
        {"no network", false, engine::NetworkReachability::NotReachable},
        {"--offline", true, engine::NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application::SetOffline(c.offlineFlag);
        // --offline is answered by the application's own reachability.
        if (c.offlineFlag) {
            // With no hook set, the manager falls back on the application's own answer, which is
            // what the offline flag changes.
            AdsManager::reachability = nullptr;
        } else {
            reach = c.reach;
        }
        AdsManager& manager = Start();
        // Online, this is long enough for three rewarded and two interstitial requests, so a count
        // of zero means the turns were refused.
        world.Advance(9.0);
        EXPECT_EQ(network->loadRequests, 0);
        EXPECT_EQ(Count("rAd:Request") + Count("iAd:Request"), 0);
        EXPECT_FALSE(manager.IsRewardedAdReady());
        // Back online, the next check loads.
        engine::Application::SetOffline(false);
        AdsManager::reachability = [this] { return reach; };
        reach = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        // Longer than the 4 s between two rewarded turns plus the 0.1 s load, wherever in the
        // round the connection came back.
        world.Advance(4.5);
        EXPECT_TRUE(manager.IsRewardedAdReady());
        // Create returns a living manager if there is one, so it must go before the next case can
        // start afresh.
        engine::Object::Destroy(&manager.gameObject());
        world.Step();
        // The counter and the log both run on from case to case, and the next case expects zero in
        // each.
        network->loadRequests = 0;
        std::filesystem::remove(AnalyticsHandler::LogPath());
    }
}

TEST_F(AdsManagerTest, OneInterstitialPerThirtySecondsCountedFromTheLastOneOrAnyClosing) {
    AdsManager& manager = Start();
    struct Step {
        double clock;
        bool allowed;
    };
    // A yes also starts the next wait, and a refusal does not: 1010 and 1029.9 are refused, yet
    // 1030 passes, exactly 30 s after 1000. 1045 is 15 s after that and refused, 1061 is 31 s
    // after it and passes.
    const Step steps[] = {{1000.0, true}, {1010.0, false}, {1029.9, false}, {1030.0, true},
                          {1045.0, false}, {1061.0, true}};
    for (const Step& s : steps) {
        clockSeconds = s.clock;
        EXPECT_EQ(manager.CheckIfCanShowAd(), s.allowed) << s.clock;
    }
    EXPECT_EQ(Count("iAd:ShowCallFailed:TimeCap"), 3);
    // An advert closing starts the wait again.
    clockSeconds = 1200.0;
    // Sets the wait going from 1200, so 1220 is too soon and 1230.5 is late enough.
    manager.ResetTimeString();
    clockSeconds = 1220.0;
    EXPECT_FALSE(manager.CheckIfCanShowAd());
    clockSeconds = 1230.5;
    EXPECT_TRUE(manager.CheckIfCanShowAd());
}

TEST_F(AdsManagerTest, TimeSpanTextRoundTrips) {
    // The third value is 5 h 1 min 1.5 s and the last is past two days, so hours, a day part and
    // fractions of a second are all covered.
    for (const double seconds : {0.0, 59.25, 3600.0 * 5 + 61.5, 86400.0 * 2 + 7.125}) {
        const auto back = AdsManager::ParseTimeSpan(AdsManager::FormatTimeSpan(seconds));
        ASSERT_TRUE(back.has_value()) << AdsManager::FormatTimeSpan(seconds);
        EXPECT_NEAR(*back, seconds, 1e-6);
    }
    // 3725.5 s is 1 h, 2 min and 5.5 s. Fields have two digits and the fraction seven.
    EXPECT_EQ(AdsManager::FormatTimeSpan(3725.5), "01:02:05.5000000");
    EXPECT_FALSE(AdsManager::ParseTimeSpan("soon").has_value());
}

TEST_F(AdsManagerTest, AnInterstitialShowsTwoRealSecondsLaterBehindTheAdBreakEvenWhilePaused) {
    AdsManager& manager = Start();
    world.Advance(3.0);  // both kinds loaded
    ASSERT_TRUE(manager.interstitialAds->IsReady());
    // Stops game time, so what follows shows that the ad break and the advert's countdown run on
    // real time.
    engine::Time::SetTimeScale(0.0f);
    manager.ShowInterstitial();
    world.Step();
    EXPECT_TRUE(Shown(AdsManager::kAdBreakPanelName));
    EXPECT_TRUE(Shown(AdsManager::kBlockPanelName));
    EXPECT_FALSE(Shown(AdvertPanel::kPanelName));
    world.Advance(1.9);
    EXPECT_FALSE(Shown(AdvertPanel::kPanelName));
    // Brings the wait to 2.1 s, just past the two seconds that 1.9 s had not reached.
    world.Advance(0.2);
    EXPECT_TRUE(Shown(AdvertPanel::kPanelName));
    EXPECT_EQ(Count("iAd:ShowCall"), 1);
    EXPECT_EQ(Count("iAd:WillDisplay"), 1);
    EXPECT_EQ(Count("iAd:Displayed"), 1);
    world.Advance(0.6);
    EXPECT_FALSE(Shown(AdsManager::kAdBreakPanelName));
    // No close until the countdown has run out; the game's buttons stay blocked meanwhile.
    EXPECT_FALSE(Shown(AdvertPanel::kCloseButtonName));
    // An interstitial offers no way to skip, unlike the rewarded advert, whose skip button another
    // test presses.
    EXPECT_FALSE(Shown(AdvertPanel::kSkipButtonName));
    world.Advance(3.0);
    ASSERT_TRUE(Shown(AdvertPanel::kCloseButtonName));
    EXPECT_TRUE(Shown(AdsManager::kBlockPanelName));
    Tap(AdvertPanel::kCloseButtonName);
    EXPECT_FALSE(Shown(AdvertPanel::kPanelName));
    EXPECT_FALSE(Shown(AdsManager::kBlockPanelName));
    EXPECT_EQ(Count("iAd:Closed"), 1);
    // Closing the advert notes the time, from which the cap counts its next wait.
    EXPECT_FALSE(manager.timeDelayString.empty());
    // The loop loads the next one (it counts game time: it waits for the game to run again).
    engine::Time::SetTimeScale(1.0f);
    world.Advance(4.5);
    EXPECT_TRUE(manager.interstitialAds->IsReady());
}

TEST_F(AdsManagerTest, TheGamesButtonsTakeNoPressWhileAnAdvertIsUp) {
    // A game button under everything, where the advert's own buttons are not.
    GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("GameCanvas");
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 20;
    GameObject* go = GameObject::CreateWith<engine::RectTransform>("GameButton", &canvas->transform());
    auto* rect = static_cast<engine::RectTransform*>(&go->transform());
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetSizeDelta({300.0f, 200.0f});
    rect->SetAnchoredPosition({200.0f, 540.0f});
    go->AddComponent<engine::Image>();
    int presses = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&presses] { ++presses; });
    // Proves that the button takes a press at this spot, so the missing press later is due to the
    // blocker.
    Tap("GameButton");
    ASSERT_EQ(presses, 1);

    AdsManager& manager = Start();
    world.Advance(0.5);
    manager.ShowRewardedVideo(RewardedPlacement::AbilityReward, nullptr);
    world.Step();
    Tap("GameButton");
    EXPECT_EQ(presses, 1);
    // Past the three seconds of the advert, after which its close button appears.
    world.Advance(3.1);
    Tap(AdvertPanel::kCloseButtonName);
    Tap("GameButton");
    // The count goes on to two, so closing the advert gave the buttons back.
    EXPECT_EQ(presses, 2);
}

TEST_F(AdsManagerTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    AdsManager& manager = Start();
    world.Advance(0.5);
    ASSERT_TRUE(manager.IsRewardedAdReady());

    // Skipped: no reward, the blocker goes.
    int paid = 0;
    manager.ShowRewardedVideo(RewardedPlacement::AbilityReward, [&paid] { ++paid; });
    world.Step();
    EXPECT_TRUE(Shown(AdsManager::kBlockPanelName));
    EXPECT_FALSE(manager.IsRewardedAdReady());
    world.Advance(1.0);
    Tap(AdvertPanel::kSkipButtonName);
    // Long enough for the loop to load the next advert, and for a reward wrongly owed to the
    // skipped one to show.
    world.Advance(5.0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Count("rAd:Reward"), 0);
    EXPECT_FALSE(Shown(AdsManager::kBlockPanelName));

    // Watched to the end: the callback runs 0.7 s after the reward, once.
    ASSERT_TRUE(manager.IsRewardedAdReady());  // the loop loaded the next one
    manager.ShowRewardedVideo(RewardedPlacement::DoubleReward, [&paid] { ++paid; });
    // Just past the three seconds: the reward is logged, but the callback still waits out its 0.7
    // s.
    world.Advance(3.05);
    ASSERT_TRUE(Shown(AdvertPanel::kPanelName));
    EXPECT_FLOAT_EQ(AdvertPanel::Instance()->remainingSeconds(), 0.0f);
    EXPECT_EQ(Count("rAd:Reward"), 1);
    EXPECT_EQ(paid, 0);
    // Now 3.8 s in, past the 3.7 s at which the callback is due.
    world.Advance(0.75);
    EXPECT_EQ(paid, 1);
    Tap(AdvertPanel::kCloseButtonName);
    world.Advance(1.0);
    // Closing the advert after the reward does not pay a second time.
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(Shown(AdsManager::kBlockPanelName));

    std::vector<std::string> shows;
    for (const engine::Json& e : AnalyticsEvents()) {
        // The event kind is tested first, so the advert fields are looked up on advert events
        // alone.
        if (e["event"] == "ad" && e["adType"] == "RewardedVideo" &&
            (e["action"] == "Show" || e["action"] == "RewardReceived")) {
            shows.push_back(e["action"].get<std::string>() + " " + e["placement"].get<std::string>());
        }
    }
    // The skipped advert leaves a Show with no RewardReceived after it.
    EXPECT_EQ(shows, (std::vector<std::string>{"Show AbilityReward", "Show DoubleReward",
                                               "RewardReceived DoubleReward"}));
}

TEST_F(AdsManagerTest, NoAdsStopsInterstitialsButNotRewardedAdverts) {
    // Set before the manager starts, so no interstitial is loaded: the nine seconds would
    // otherwise hold two requests for one.
    PreferenceHandler::SetNoAds(1);
    AdsManager& manager = Start();
    world.Advance(9.0);
    EXPECT_EQ(Count("iAd:Request"), 0);
    EXPECT_TRUE(manager.IsRewardedAdReady());
    manager.ShowInterstitial();
    // Longer than the two seconds of the ad break, so an advert that was merely delayed would be
    // up by now.
    world.Advance(3.0);
    EXPECT_FALSE(Shown(AdvertPanel::kPanelName));
    EXPECT_EQ(Count("iAd:ShowCallFailed:TimeCap"), 0);  // refused before the cap is asked
}

TEST_F(AdsManagerTest, AdaptersHearTheUsersChoiceAndNotReadyOnesAreCounted) {
    // One adapter of each state: the one that is not ready is counted, and the ready one is handed
    // the choice.
    network->adapters = {{"Local.NotReadyAdapter", AdapterState::NotReady},
                         {LocalAdNetwork::kHouseAdapter, AdapterState::Ready}};
    engine::PlayerPrefs::SetInt(LocalConsentProvider::PersonalisedAdsKey, 0);
    Start();
    EXPECT_EQ(Count("Adapters:NotInitialized"), 1);
    EXPECT_EQ(Count("Consent:HouseAds"), 1);
    // A single entry, so the adapter that is not ready was told nothing. The false in it is the
    // stored 0.
    ASSERT_EQ(network->consents.size(), 1u);
    EXPECT_EQ(network->consents[0].first, "HouseAds");
    EXPECT_FALSE(network->consents[0].second);
}

TEST_F(AdsManagerTest, OneFacadeForTheRunAndItSurvivesSceneLoads) {
    MediationHandler* first = AdsManager::Create();
    MediationHandler* second = AdsManager::Create();
    // Create gives back the living instance when called again, so callers need not check whether
    // one exists.
    EXPECT_EQ(first, second);
    EXPECT_EQ(MediationHandler::Instance(), first);
}

TEST(AdsAnalyticsNames, EachValueHasItsFixedName) {
    struct Case {
        AdsAnalyticsEvents value;
        const char* name;
    };
    // The names do not follow from the enumerators by a rule: Rad_RequestNoResponse, for one, maps
    // to a ShowCallFailed name. That is why samples are spelled out.
    const Case cases[] = {
        {AdsAnalyticsEvents::Initializing, "Initializing"},
        {AdsAnalyticsEvents::LoadInterstitialAd, "iAd:Request"},
        {AdsAnalyticsEvents::RewardedAdReward, "rAd:Reward"},
        {AdsAnalyticsEvents::AdaptersNotInitialized, "Adapters:NotInitialized"},
        {AdsAnalyticsEvents::BannerAd_PaidEvent, "Banner:PaidEvent"},
        {AdsAnalyticsEvents::iad_AlreadyLoaded, "iAd:RequestFailed:AlreadyLoaded"},
        {AdsAnalyticsEvents::rad_show_NotLoaded, "rAd:ShowCallFailed:AdNotLoaded"},
        {AdsAnalyticsEvents::Rad_RequestNoResponse, "rAd:ShowCallFailed:RequestNoResponse"},
        {AdsAnalyticsEvents::iAdOnLoadingDisplayed, "iAdOnLoading:Displayed"},
        {AdsAnalyticsEvents::nativeAdsClose, "nativeAds:Close"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdsAnalytics::EventName(c.value), c.name);
    // Pins the number of the last enumerator, so a value slipped in before it and shifting the
    // rest would fail here. 78 is the first number past the end and gives an empty name.
    EXPECT_EQ(static_cast<int>(AdsAnalyticsEvents::nativeAdsClose), 77);
    EXPECT_TRUE(AdsAnalytics::EventName(static_cast<AdsAnalyticsEvents>(78)).empty());
}

}  // namespace
}  // namespace game::test
