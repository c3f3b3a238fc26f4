// The analytics facade the rest of the game calls. Events are written as one JSON object per
// line to analytics.jsonl in the user's state folder, the local stand-in for the SDK.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/services/AnalyticsTypes.h"

namespace game {

/// Each event is appended and flushed at once, so a crash or a test sees every event sent so
/// far. A folder that cannot be written is logged as a warning and the game goes on.
///   {"event":"design","name":"MainMenu:Play"}
///   {"event":"progression","status":"Start","progression":"Level","level":"3"}
///   {"event":"ad","action":"Show","adType":"Interstitial","network":"...","placement":"..."}
class AnalyticsHandler : public engine::Component {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view ProgressionName = "Level";

    /// The ad network's name carried by ad events (a setting).
    static inline std::string adNetworkName = "LocalAds";

    /// A design event; names are "Area:Action" texts chosen by the callers.
    static void LogDesignEvent(std::string_view eventName);
    /// A progression event under the progression name "Level" with `levelNo` in decimal.
    static void LogProgressionEvent(AnalyticsProgressionStatus status, int levelNo);
    static void LogAdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                           std::string_view placement);

    /// Where events go: engine::Paths::StateDir() / FileName (honours --data-dir).
    static std::filesystem::path LogPath();
};

}  // namespace game
