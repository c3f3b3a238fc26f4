// Attribution records written as JSON lines.
#include "game/services/LocalAttributionService.h"

#include "engine/content/JsonFields.h"
#include "game/services/JsonLinesLog.h"

namespace game {
namespace {

// Turns each attribution call into one JSON record, with this helper fixing the service name and
// the target file. Nothing is remembered between calls, so records simply follow the order of the
// calls.
void Append(const engine::Json& event) {
    JsonLinesLog::Append("Attribution", LocalAttributionService::FileName, event);
}

}  // namespace

void LocalAttributionService::PreInit(std::string_view appId) {
    Append({{"event", "preInit"}, {"appIdSet", !appId.empty()}});
}

// The callback runs inside this call, after the record is written, so events it tracks come after
// the init line.
void LocalAttributionService::Init(std::string_view appId, const AttributionConfig& config,
                                   std::function<void(int)> onComplete) {
    Append({{"event", "init"}, {"gdprArea", config.isGdprArea}, {"appIdSet", !appId.empty()}});
    if (onComplete) onComplete(initResultCode);
}

void LocalAttributionService::TrackCustomEvent(
    std::string_view name, const std::vector<std::pair<std::string, std::string>>& attributes) {
    // Starting from an object makes an empty list come out as {} instead of null. A repeated key
    // keeps its last value: a=1 then a=2 gives {"a":"2"}.
    engine::Json attrs = engine::Json::object();
    for (const auto& [key, value] : attributes) attrs[key] = value;
    Append({{"event", "custom"}, {"name", name}, {"attributes", attrs}});
}

void LocalAttributionService::TrackFirstEvent(std::string_view customEventName) {
    Append({{"event", "firstEvent"}, {"name", customEventName}});
}

void LocalAttributionService::TrackAdImpression(const AdImpressionRecord& record) {
    Append({{"event", "adImpression"},
            {"adPlatform", record.adPlatform},
            {"mediationPlatform", record.mediationPlatform},
            {"adAppId", record.adAppId},
            {"adId", record.adId},
            {"adType", record.adType},
            {"ecpm", record.ecpm},
            {"currency", record.currency},
            {"rendered", record.rendered}});
}

}  // namespace game
