// Turns the ad network's paid-impression notices into the crash/analytics service's
// "paid_ad_impression" event and the ads design events.
#pragma once

#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/events/StaticEvent.h"
#include "game/services/AdValue.h"

namespace game {

/// The ad handlers do not raise these notices, so as built nothing is sent this way; the
/// reporter is ready for a network that does.
class PaidAdEventReporter : public engine::Component {
public:
    static inline engine::StaticEvent<AdValue, std::string, bool> InterPaidEvent;
    static inline engine::StaticEvent<AdValue, std::string> RewardPaidEvent;
    static inline engine::StaticEvent<AdValue, std::string> nativePaidEvent;

    static void OnInterstitialPaidEvent(const AdValue& adValue, const std::string& adapter,
                                        bool isSecondIad);
    static void OnRewardedPaidEvent(const AdValue& adValue, const std::string& adapter);
    static void OnNativePaidEvent(const AdValue& adValue, const std::string& adapter);

    void InterstitialAd_OnPaidEvent(const AdValue& adValue, const std::string& adapter,
                                    bool isSecondIad);
    void RewardedAd_OnPaidEvent(const AdValue& adValue, const std::string& adapter);
    void BannerAd_OnPaidEvent(const AdValue& adValue, const std::string& adapter);
    void Native_OnPaidEvent(const AdValue& adValue, const std::string& adapter);

    /// "paid_ad_impression" with value (amount / 1e6), currency, precision, adunitid (the ad
    /// kind tag, not an ad-unit id) and network, in that order.
    static void HandleAdPaidEvent(std::string_view adType, const AdValue& adValue,
                                  std::string_view adapter);

    PaidAdEventReporter() = default;
    PaidAdEventReporter(const PaidAdEventReporter&) = default;
    std::string TypeName() const override { return "PaidAdEventReporter"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// The ads design event: the ad network's tag, a colon and `name`.
    static void TrackAdsDesignEvent(std::string_view name);
    bool subscribed_ = false;
};

}  // namespace game
