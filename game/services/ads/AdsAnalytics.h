// The ads' design events: every step of loading and showing an advert has a fixed event name,
// sent to the analytics facade after the ad network's tag and a colon.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

/// Values 0…77 in this order; the names are what the events carry.
enum class AdsAnalyticsEvents : std::int32_t {
    Initializing,
    Initialized,
    LoadInterstitialAd,
    LoadInterstitialAdAtLoadingScreen,
    LoadVideoAd,
    LoadRewardedAd,
    InterstitialAdLoaded,
    InterstitialAdLoadedAtLoadingScreen,
    VideoAdLoaded,
    RewardedAdLoaded,
    ShowInterstitialAd,
    ShowInterstitialAdAtLoadingScreen,
    ShowVideoAd,
    ShowRewardedAd,
    InterstitialAdWillDisplay,
    InterstitialAdWillDisplayAtLoadingScreen,
    VideoAdWillDisplay,
    RewardedAdWillDisplay,
    InterstitialAdDisplayed,
    InterstitialAdDisplayedAtLoadingScreen,
    VideoAdDisplayed,
    RewardedAdDisplayed,
    InterstitialAdNoInventory,
    InterstitialAdNoInventoryAtLoadingScreen,
    VideoAdNoInventory,
    RewardedAdNoInventory,
    RewardedAdStarted,
    RewardedAdReward,
    InterstitialAdClicked,
    InterstitialAdClickedAtLoadingScreen,
    VideoAdClicked,
    RewardedAdClicked,
    InterstitialAdClosed,
    InterstitialAdClosedAtLoadingScreen,
    VideoAdClosed,
    RewardedAdClosed,
    AdaptersInitialized,
    AdaptersNotInitialized,
    InterstitialAdPaidEvent,
    RewardedAdPaidEvent,
    InterstitialAd_AtLoadingScreen_PaidEvent,
    AppOpenAd_Load,
    AppOpenAd_Show,
    AppOpenAd_Loaded,
    AppOpenAd_WillDisplay,
    AppOpenAd_DidDisplay,
    AppOpenAd_DidRecordImpression,
    AppOpenAd_PaidEvent,
    AppOpenAd_NoInventory,
    AppOpenAd_Closed,
    AppOpenAd_Clicked,
    AppOpenAd_FailToShow,
    BannerAd_Load,
    BannerAd_Show,
    BannerAd_Loaded,
    BannerAd_PaidEvent,
    BannerAd_NoInventory,
    BannerAd_Closed,
    BannerAd_Clicked,
    BannerAd_FailToShow,
    Iad_RequestNoResponse,
    Rad_RequestNoResponse,
    iad_AplovinNotIntialized,
    iad_AlreadyRequestInProcess,
    iad_AlreadyLoaded,
    rad_AplovinNotIntialized,
    rad_AlreadyRequestInProcess,
    rad_AlreadyLoaded,
    iad_show_NotLoaded,
    rad_show_NotLoaded,
    iAdOnLoadingRequest,
    iAdOnLoadingDisplayed,
    nativeAdsRequest,
    nativeAdsLoaded,
    nativeAdsFailedToLoad,
    nativeAdsFailedToShow,
    nativeAdsShow,
    nativeAdsClose,
};

inline constexpr int kAdsAnalyticsEventCount = 78;

class AdsAnalytics {
public:
    /// The event's name ("iAd:Request", "rAd:ShowCallFailed:AdNotLoaded", …); empty outside 0…77.
    static std::string_view EventName(AdsAnalyticsEvents event);
    /// Sends the event's name through TrackDesignEvent; values outside 0…77 are ignored.
    static void Track(AdsAnalyticsEvents event);
    /// The design event "<ad network tag>:<name>".
    static void TrackDesignEvent(std::string_view name);
};

}  // namespace game
