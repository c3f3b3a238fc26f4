// The attribution wrapper: initialises the service once per run, sends the installation's
// first-open event once, and reports ad-impression revenue after initialisation succeeded.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/events/StaticEvent.h"
#include "game/services/AdValue.h"
#include "game/services/AnalyticsTypes.h"
#include "game/services/AttributionService.h"

namespace game {

/// Impressions before initialisation succeeded are dropped. Lines open with "QV >> ".
class AttributionSdk : public engine::Component {
public:
    /// The account's app id (a setting; never logged).
    std::string appId = "local-attribution-app";
    bool isAttributionInitialized = false;

    /// Opens the design events "<tag>:Init", "<tag>:InitSuccess", "<tag>:InitFailed" (a setting).
    static inline std::string attributionTag = "Attribution";

    static inline engine::StaticEvent<AnalyticsAdType, AdValue> attributionPaidEvent;

    /// Called by the ads' paid handlers; raises attributionPaidEvent.
    static void TrackAttributionAdEvent(AnalyticsAdType adType, const AdValue& adValue);
    /// RewardedVideo 1, Interstitial 3, Banner 8, AppOpen 2, anything else 0.
    static int GetAdFormat(AnalyticsAdType adType);

    void InitAttributionSdk();
    void OnAttributionInitCallback(int code);
    void TrackAttributionAdImpression(AnalyticsAdType adType, const AdValue& adValue);

    static IAttributionService& Service();
    /// Installs a service; nullptr brings back a fresh local stand-in.
    static void SetService(std::shared_ptr<IAttributionService> service);

    AttributionSdk() = default;
    AttributionSdk(const AttributionSdk&) = default;
    std::string TypeName() const override { return "AttributionSdk"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
    bool initRequested_ = false;
};

}  // namespace game
