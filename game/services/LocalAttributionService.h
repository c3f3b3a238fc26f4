// The attribution service's local stand-in: records as JSON lines in attribution.jsonl in the
// state folder; initialisation answers at once with a configured result code.
#pragma once

#include "game/services/AttributionService.h"

namespace game {

///   {"event":"init","gdprArea":true,"appIdSet":true}
///   {"event":"custom","name":"firstOpen","attributes":{"isInit":"true"}}
///   {"event":"firstEvent","name":"firstAppOpen"}
///   {"event":"adImpression","adPlatform":..,"adType":3,"ecpm":1.5,"currency":"USD",...}
/// The app id is a credential of the account, so the records say only whether one was given.
class LocalAttributionService : public IAttributionService {
public:
    static constexpr std::string_view FileName = "attribution.jsonl";

    /// What Init reports (0 = success).
    int initResultCode = 0;

    void PreInit(std::string_view appId) override;
    void Init(std::string_view appId, const AttributionConfig& config,
              std::function<void(int)> onComplete) override;
    void TrackCustomEvent(
        std::string_view name,
        const std::vector<std::pair<std::string, std::string>>& attributes) override;
    void TrackFirstEvent(std::string_view customEventName) override;
    void TrackAdImpression(const AdImpressionRecord& record) override;
};

}  // namespace game
