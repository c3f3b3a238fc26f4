// Ads design event names.
#include "game/services/ads/AdsAnalytics.h"

#include <array>
#include <string>

#include "game/services/AnalyticsHandler.h"

namespace game {
namespace {

// Maps each ads event to its fixed name and sends it to analytics behind the ad network's tag.
// Track looks the name up by the event's numeric value and passes it to TrackDesignEvent, which
// callers can also use directly for names outside the table. Position is the only link between
// table and enum: value 13, ShowRewardedAd, must find "rAd:ShowCall" at index 13. An insertion or
// removal therefore has to be made at the same place in both, and the count adjusted. Too many
// names fail to compile, but too few leave empty entries at the end, which Track drops silently.
constexpr std::array<std::string_view, kAdsAnalyticsEventCount> kNames = {
    "Initializing",
    "Initialized",
    "iAd:Request",
    "iAdOnLoading:Request",
    "vAd:Request",
    "rAd:Request",
    "iAd:Loaded",
    "iAdOnLoading:Loaded",
    "vAd:Loaded",
    "rAd:Loaded",
    "iAd:ShowCall",
    "iAdOnLoading:ShowCall",
    "vAd:ShowCall",
    "rAd:ShowCall",
    "iAd:WillDisplay",
    "iAdOnLoading:WillDisplay",
    "vAd:WillDisplay",
    "rAd:WillDisplay",
    "iAd:Displayed",
    "iAdOnLoading:Displayed",
    "vAd:Displayed",
    "rAd:Displayed",
    "iAd:NoInventory",
    "iAdOnLoading:NoInventory",
    "vAd:NoInventory",
    "rAd:NoInventory",
    "rAd:Started",
    "rAd:Reward",
    "iAd:Clicked",
    "iAdOnLoading:Clicked",
    "vAd:Clicked",
    "rAd:Clicked",
    "iAd:Closed",
    "iAdOnLoading:Closed",
    "vAd:Closed",
    "rAd:Closed",
    "Adapters:Initialized",
    "Adapters:NotInitialized",
    "iAd:PaidEvent",
    "rAd:PaidEvent",
    "iAdOnLoading:PaidEvent",
    "AppOpenAd:Request",
    "AppOpenAd:ShowCall",
    "AppOpenAd:Loaded",
    "AppOpenAd:WillDisplay",
    "AppOpenAd:Displayed",
    "AppOpenAd:DidRecordImpression",
    "AppOpenAd:PaidEvent",
    "AppOpenAd:NoInventory",
    "AppOpenAd:Closed",
    "AppOpenAd:Clicked",
    "AppOpenAd:FailToShow",
    "Banner:Request",
    "Banner:ShowCall",
    "Banner:Loaded",
    "Banner:PaidEvent",
    "Banner:NoInventory",
    "Banner:Closed",
    "Banner:Clicked",
    "Banner:FailToShow",
    "iAd:ShowCallFailed:RequestNoResponse",
    "rAd:ShowCallFailed:RequestNoResponse",
    "iAd:RequestFailed:AplovinNotIntialized",
    "iAd:RequestFailed:AlreadyRequestInProcess",
    "iAd:RequestFailed:AlreadyLoaded",
    "rAd:RequestFailed:AplovinNotIntialized",
    "rAd:RequestFailed:AlreadyRequestInProcess",
    "rAd:RequestFailed:AlreadyLoaded",
    "iAd:ShowCallFailed:AdNotLoaded",
    "rAd:ShowCallFailed:AdNotLoaded",
    "iAdOnLoading:Request",
    "iAdOnLoading:Displayed",
    "nativeAds:Request",
    "nativeAds:Loaded",
    "nativeAds:FailedToLoad",
    "nativeAds:FailedToShow",
    "nativeAds:Show",
    "nativeAds:Close",
};

}  // namespace

std::string_view AdsAnalytics::EventName(AdsAnalyticsEvents event) {
    const auto index = static_cast<std::int32_t>(event);
    // The enum has a signed 32-bit base, so a cast can produce a negative value; both ends are
    // checked before the conversion to an unsigned index.
    if (index < 0 || index >= kAdsAnalyticsEventCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

void AdsAnalytics::Track(AdsAnalyticsEvents event) {
    const std::string_view name = EventName(event);
    // An empty name marks a value outside the table, and stopping here avoids sending a bare tag
    // and colon.
    if (!name.empty()) TrackDesignEvent(name);
}

void AdsAnalytics::TrackDesignEvent(std::string_view name) {
    std::string eventName = AnalyticsHandler::adNetworkName;
    eventName += ':';
    eventName += name;
    AnalyticsHandler::LogDesignEvent(eventName);
}

}  // namespace game
