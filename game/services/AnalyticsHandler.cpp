// Writing analytics events as JSON lines.
#include "game/services/AnalyticsHandler.h"

#include <exception>
#include <fstream>
#include <string>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace game {
namespace {

void Append(const engine::Json& event) {
    std::filesystem::path path;
    try {
        path = AnalyticsHandler::LogPath();
    } catch (const std::exception& e) {
        engine::Log::Warning("Analytics: no state folder, event dropped: {}", e.what());
        return;
    }
    // Opened per event: events are rare, and the folder may change between runs of a test
    // binary (--data-dir), so nothing is cached.
    std::ofstream out(path, std::ios::app);
    out << event.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) engine::Log::Warning("Analytics: could not write {}", path.string());
}

}  // namespace

std::string_view ToString(AnalyticsProgressionStatus status) {
    switch (status) {
        case AnalyticsProgressionStatus::Start:
            return "Start";
        case AnalyticsProgressionStatus::Complete:
            return "Complete";
        case AnalyticsProgressionStatus::Fail:
            return "Fail";
    }
    return "Undefined";
}

std::string_view ToString(AnalyticsAdAction action) {
    switch (action) {
        case AnalyticsAdAction::Clicked:
            return "Clicked";
        case AnalyticsAdAction::Show:
            return "Show";
        case AnalyticsAdAction::FailedShow:
            return "FailedShow";
        case AnalyticsAdAction::RewardReceived:
            return "RewardReceived";
        case AnalyticsAdAction::Request:
            return "Request";
        case AnalyticsAdAction::Loaded:
            return "Loaded";
    }
    return "Undefined";
}

std::string_view ToString(AnalyticsAdType type) {
    switch (type) {
        case AnalyticsAdType::Interstitial:
            return "Interstitial";
        case AnalyticsAdType::RewardedVideo:
            return "RewardedVideo";
        case AnalyticsAdType::Banner:
            return "Banner";
        case AnalyticsAdType::AppOpen:
            return "AppOpen";
    }
    return "Undefined";
}

std::filesystem::path AnalyticsHandler::LogPath() {
    return engine::Paths::StateDir() / std::string(FileName);
}

void AnalyticsHandler::LogDesignEvent(std::string_view eventName) {
    Append({{"event", "design"}, {"name", eventName}});
}

void AnalyticsHandler::LogProgressionEvent(AnalyticsProgressionStatus status, int levelNo) {
    Append({{"event", "progression"},
            {"status", ToString(status)},
            {"progression", ProgressionName},
            {"level", std::to_string(levelNo)}});
}

void AnalyticsHandler::LogAdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                                  std::string_view placement) {
    Append({{"event", "ad"},
            {"action", ToString(action)},
            {"adType", ToString(type)},
            {"network", adNetworkName},
            {"placement", placement}});
}

}  // namespace game
