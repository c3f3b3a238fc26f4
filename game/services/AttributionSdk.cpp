// Attribution start-up, the first-open event and ad-impression revenue.
#include "game/services/AttributionSdk.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/objects/SceneManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/LocalAttributionService.h"

namespace game {
namespace {

using PaidHandler = engine::StaticEvent<AnalyticsAdType, AdValue>::Handler;

// Starts the attribution service and forwards ad revenue to it. Start subscribes to
// attributionPaidEvent and requests initialisation; the result arrives in
// OnAttributionInitCallback, which also sends the first-open events when they are due.
// TrackAttributionAdEvent raises the static event, so ad code needs no instance, and the
// subscribed component turns it into an impression record.
std::shared_ptr<IAttributionService>& Slot() {
    static std::shared_ptr<IAttributionService> service;
    return service;
}

void DesignEvent(std::string_view step) {
    AnalyticsHandler::LogDesignEvent(AttributionSdk::attributionTag + ":" + std::string(step));
}

}  // namespace

IAttributionService& AttributionSdk::Service() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<LocalAttributionService>();
    return *slot;
}

void AttributionSdk::SetService(std::shared_ptr<IAttributionService> service) {
    Slot() = std::move(service);
}

void AttributionSdk::Start() {
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    attributionPaidEvent.Subscribe(
        PaidHandler::From<&AttributionSdk::TrackAttributionAdImpression>(this));
    // Lets OnDestroy skip the unsubscribe when Start never ran.
    subscribed_ = true;
    InitAttributionSdk();
}

void AttributionSdk::OnDestroy() {
    if (!subscribed_) return;
    attributionPaidEvent.Unsubscribe(
        PaidHandler::From<&AttributionSdk::TrackAttributionAdImpression>(this));
    subscribed_ = false;
}

void AttributionSdk::InitAttributionSdk() {
    // A second call while the first is still pending would initialise the service twice.
    if (isAttributionInitialized || initRequested_) return;
    // Set before Init because the completion may run inside that call and clears this flag. Set
    // afterwards, it would stay true and block a retry after a failure.
    initRequested_ = true;
    IAttributionService& service = Service();
    service.PreInit(appId);
    AttributionConfig config;
    config.isGdprArea = true;
    const engine::Handle<AttributionSdk> self(this);
    DesignEvent("Init");
    service.Init(appId, config, [self](int code) {
        if (AttributionSdk* sdk = self.Get()) sdk->OnAttributionInitCallback(code);
    });
}

void AttributionSdk::OnAttributionInitCallback(int code) {
    engine::Log::Info("QV >> OnAttributionInitCallback, code : {}", code);
    // Cleared on failure too, so InitAttributionSdk can be called again; after a success
    // isAttributionInitialized blocks a repeat.
    initRequested_ = false;
    if (code == 0) {
        isAttributionInitialized = true;
        DesignEvent("InitSuccess");
        if (PreferenceHandler::FirstTimeAppOpen() == 0) {
            PreferenceHandler::SetFirstTimeAppOpen(1);
            // Saved at once: a crash before the next save would send the event again.
            engine::PlayerPrefs::Save();
            IAttributionService& service = Service();
            service.TrackCustomEvent("firstOpen", {{"isInit", "true"}});
            service.TrackFirstEvent("firstAppOpen");
        }
    } else if (!isAttributionInitialized) {
        DesignEvent("InitFailed");
    }
}

void AttributionSdk::TrackAttributionAdEvent(AnalyticsAdType adType, const AdValue& adValue) {
    attributionPaidEvent.Invoke(adType, adValue);
}

// The codes don't follow the enum's own order, so a cast won't do: Interstitial is enumerator 0
// but maps to 3, and AppOpen is 3 but maps to 2.
int AttributionSdk::GetAdFormat(AnalyticsAdType adType) {
    switch (adType) {
        case AnalyticsAdType::RewardedVideo:
            return 1;
        case AnalyticsAdType::Interstitial:
            return 3;
        case AnalyticsAdType::Banner:
            return 8;
        case AnalyticsAdType::AppOpen:
            return 2;
    }
    return 0;
}

void AttributionSdk::TrackAttributionAdImpression(AnalyticsAdType adType, const AdValue& adValue) {
    if (!isAttributionInitialized) return;
    AdImpressionRecord record;
    record.adPlatform = AnalyticsHandler::adNetworkName;
    record.mediationPlatform = AnalyticsHandler::adNetworkName;
    // Holds the ad type's name, such as "Banner", not an ad unit's id.
    record.adId = std::string(ToString(adType));
    record.adType = GetAdFormat(adType);
    // Converts micro-units for one impression into currency units per thousand: divide by
    // 1,000,000, multiply by 1,000. A value of 2500 is 0.0025 for one ad and gives an ecpm of 2.5.
    record.ecpm = static_cast<double>(static_cast<float>(adValue.value) / 1000.0f);
    record.currency = "USD";
    record.rendered = true;
    Service().TrackAdImpression(record);
    engine::Log::Info("QV >> Attribution ad impression, platform : {}, type : {}, ecpm : {}",
                      record.adPlatform, record.adType, record.ecpm);
}

}  // namespace game
