// The analytics facade's event vocabularies: progression status, ad action, ad type and resource
// flow, with
// their names as the events carry them.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class AnalyticsProgressionStatus : std::int32_t { Start, Complete, Fail };
enum class AnalyticsAdAction : std::int32_t {
    Clicked,
    Show,
    FailedShow,
    RewardReceived,
    Request,
    Loaded
};
enum class AnalyticsAdType : std::int32_t { Interstitial, RewardedVideo, Banner, AppOpen };
enum class AnalyticsResourceFlowType : std::int32_t { Source, Sink };

std::string_view ToString(AnalyticsProgressionStatus status);
std::string_view ToString(AnalyticsAdAction action);
std::string_view ToString(AnalyticsAdType type);
std::string_view ToString(AnalyticsResourceFlowType flowType);

}  // namespace game
