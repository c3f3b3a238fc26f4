// The analytics facade the rest of the game calls. Events are written as one JSON object per
// line to analytics.jsonl in the user's state folder, the local stand-in for the SDK.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/events/StaticEvent.h"
#include "game/services/AnalyticsTypes.h"

namespace game {

/// Each event is appended and flushed at once, so a crash or a test sees every event sent so
/// far. A folder that cannot be written is logged as a warning and the game goes on.
///   {"event":"design","name":"MainMenu:Play"}
///   {"event":"progression","status":"Start","progression":"Level","level":"3"}
///   {"event":"ad","action":"Show","adType":"Interstitial","network":"...","placement":"..."}
///   {"event":"ad", ... ,"noAdReady":true}           (the second network's overload)
///   {"event":"resource","flowType":"Sink","currency":"Coins","amount":5.0,"itemType":..,"itemId":..}
///   {"event":"business","currency":"USD","amount":99,"itemType":..,"itemId":..,"cartType":"InAPP",
///    "hasReceipt":true,"hasSignature":true}
///   {"event":"init"}
/// The component initialises the service when created; the local service has no remote
/// configuration to fetch, so it reports its (empty) configuration as loaded at once.
class AnalyticsHandler : public engine::Component {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view ProgressionName = "Level";

    /// The ad network's name carried by ad events (a setting).
    static inline std::string adNetworkName = "LocalAds";
    /// The network named by the overload with the no-ad-ready flag (a setting).
    static inline std::string secondAdNetworkName = "LocalAdsSecond";

    /// Raised when the service reports its remote configuration as updated.
    static inline engine::StaticEvent<> OnAnalyticsConfigsLoaded_Event;

    /// A design event; names are "Area:Action" texts chosen by the callers.
    static void LogDesignEvent(std::string_view eventName);
    /// A progression event under the progression name "Level" with `levelNo` in decimal.
    static void LogProgressionEvent(AnalyticsProgressionStatus status, int levelNo);
    static void LogAdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                           std::string_view placement);
    /// The second network's ad event; nothing in the game sends it.
    static void LogAdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                           std::string_view placement, bool noAdReady);
    static void LogResourceEvent(AnalyticsResourceFlowType flowType, std::string_view currency,
                                 float amount, std::string_view itemType, std::string_view itemId);
    /// A store purchase in "USD" with cart type "InAPP"; `amount` in cents. The receipt and
    /// its signature are purchase proofs, so the event records only whether they were given.
    static void LogBusinessEvent(int amount, std::string_view itemType, std::string_view itemId,
                                 std::string_view receipt, std::string_view signature);
    /// A line in the game's log.
    static void Log(std::string_view log);

    /// Subscribes to the configuration notice, initialises the service, logs "GA:Init called".
    static void Initialize();

    /// Where events go: engine::Paths::StateDir() / FileName (honours --data-dir).
    static std::filesystem::path LogPath();

    AnalyticsHandler() = default;
    AnalyticsHandler(const AnalyticsHandler&) = default;
    std::string TypeName() const override { return "AnalyticsHandler"; }

protected:
    void Awake() override;

private:
    static void OnRemoteConfigsUpdated();
};

}  // namespace game
