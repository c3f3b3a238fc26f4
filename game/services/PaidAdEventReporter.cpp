// Paid-impression notices to the crash/analytics service and the ads design events.
#include "game/services/PaidAdEventReporter.h"

#include <vector>

#include "engine/system/Log.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/CrashReportingHandler.h"

namespace game {
namespace {

using InterHandler = engine::StaticEvent<AdValue, std::string, bool>::Handler;
using PaidHandler = engine::StaticEvent<AdValue, std::string>::Handler;

}  // namespace

// Carries paid-impression notices from process-wide static events to the analytics services. The
// static raising functions need no instance: they invoke an event, and a started reporter receives
// it through the member handler it subscribed here. That handler writes a log line, sends
// "paid_ad_impression" through HandleAdPaidEvent and then sends a design event through
// TrackAdsDesignEvent. Each started reporter adds its own subscriptions, so two live ones would
// report the same notice twice. subscribed_ records that the subscriptions exist and OnDestroy has
// to undo them.
void PaidAdEventReporter::Start() {
    InterPaidEvent.Subscribe(
        InterHandler::From<&PaidAdEventReporter::InterstitialAd_OnPaidEvent>(this));
    RewardPaidEvent.Subscribe(
        PaidHandler::From<&PaidAdEventReporter::RewardedAd_OnPaidEvent>(this));
    nativePaidEvent.Subscribe(PaidHandler::From<&PaidAdEventReporter::Native_OnPaidEvent>(this));
    subscribed_ = true;
}

// The handlers are built again here from the same method and object as in Start, so removal relies
// on a handler matching by that pair. A change to what Start subscribes must be mirrored here. A
// reporter destroyed before Start ran has nothing to remove and leaves at the flag.
void PaidAdEventReporter::OnDestroy() {
    // The events are process-wide; a destroyed reporter must not stay in their lists.
    if (!subscribed_) return;
    InterPaidEvent.Unsubscribe(
        InterHandler::From<&PaidAdEventReporter::InterstitialAd_OnPaidEvent>(this));
    RewardPaidEvent.Unsubscribe(
        PaidHandler::From<&PaidAdEventReporter::RewardedAd_OnPaidEvent>(this));
    nativePaidEvent.Unsubscribe(PaidHandler::From<&PaidAdEventReporter::Native_OnPaidEvent>(this));
    subscribed_ = false;
}

void PaidAdEventReporter::OnInterstitialPaidEvent(const AdValue& adValue,
                                                  const std::string& adapter, bool isSecondIad) {
    InterPaidEvent.Invoke(adValue, adapter, isSecondIad);
}

void PaidAdEventReporter::OnRewardedPaidEvent(const AdValue& adValue, const std::string& adapter) {
    RewardPaidEvent.Invoke(adValue, adapter);
}

void PaidAdEventReporter::OnNativePaidEvent(const AdValue& adValue, const std::string& adapter) {
    nativePaidEvent.Invoke(adValue, adapter);
}

void PaidAdEventReporter::InterstitialAd_OnPaidEvent(const AdValue& adValue,
                                                     const std::string& adapter, bool isSecondIad) {
    engine::Log::Info("QV >> Interstitial paid event {} {} from {}", adValue.value,
                      adValue.currencyCode, adapter);
    HandleAdPaidEvent("iAd", adValue, adapter);
    // The second interstitial differs only in this design event; both kinds are tagged "iAd" in
    // the paid impression above.
    TrackAdsDesignEvent(isSecondIad ? "iAd2:PaidEvent" : "iAd:PaidEvent");
}

void PaidAdEventReporter::RewardedAd_OnPaidEvent(const AdValue& adValue,
                                                 const std::string& adapter) {
    engine::Log::Info("QV >> Rewarded paid event {} {} from {}", adValue.value,
                      adValue.currencyCode, adapter);
    HandleAdPaidEvent("rAd", adValue, adapter);
    TrackAdsDesignEvent("rAd:PaidEvent");
}

void PaidAdEventReporter::BannerAd_OnPaidEvent(const AdValue& adValue, const std::string& adapter) {
    engine::Log::Info("QV >> Banner paid event {} {} from {}", adValue.value, adValue.currencyCode,
                      adapter);
    HandleAdPaidEvent("banner", adValue, adapter);
    TrackAdsDesignEvent("Banner:PaidEvent");
}

void PaidAdEventReporter::Native_OnPaidEvent(const AdValue& adValue, const std::string& adapter) {
    engine::Log::Info("QV >> Native paid event {} {} from {}", adValue.value, adValue.currencyCode,
                      adapter);
    HandleAdPaidEvent("NativeAd", adValue, adapter);
    TrackAdsDesignEvent("NativeAd:PaidEvent");
}

void PaidAdEventReporter::HandleAdPaidEvent(std::string_view adType, const AdValue& adValue,
                                            std::string_view adapter) {
    // The amount goes through a 32-bit float on its way to a double, as the service receives
    // it from the ad SDK; the test pins the resulting value.
    const double value = static_cast<double>(static_cast<float>(adValue.value) / 1000000.0f);
    // An amount of 1500000 is sent as 1.5. An amount of 10000 becomes the float nearest to 0.01
    // and is sent as about 0.00999999978, so doing the division in double would change the
    // reported numbers.
    const std::vector<EventParameter> parameters = {
        {"value", value},
        {"currency", adValue.currencyCode},
        {"precision", static_cast<std::int64_t>(adValue.precision)},
        {"adunitid", std::string(adType)},
        {"network", std::string(adapter)},
    };
    CrashReportingHandler::Service().LogEvent("paid_ad_impression", parameters);
}

// With a tag of "Net", the name "rAd:PaidEvent" is logged as "Net:rAd:PaidEvent". The tag is read
// on each call, so a changed tag applies from the next event.
void PaidAdEventReporter::TrackAdsDesignEvent(std::string_view name) {
    std::string eventName = AnalyticsHandler::adNetworkName;
    eventName += ':';
    eventName += name;
    AnalyticsHandler::LogDesignEvent(eventName);
}

}  // namespace game
