// The attribution service as the game sees it: initialisation with an app id, custom events,
// the first-event record and ad-impression revenue.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct AttributionConfig {
    /// The user is in the GDPR area; everything else stays at the service's defaults.
    bool isGdprArea = false;
};

/// One shown ad's revenue.
struct AdImpressionRecord {
    std::string adPlatform;
    std::string mediationPlatform;
    std::string adAppId;
    std::string adId;
    int adType = 0;
    double ecpm = 0.0;
    std::string currency;
    bool rendered = false;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void PreInit(std::string_view appId) = 0;
    /// `onComplete` receives the service's result code, 0 for success; it may run before
    /// Init returns.
    virtual void Init(std::string_view appId, const AttributionConfig& config,
                      std::function<void(int)> onComplete) = 0;
    virtual void TrackCustomEvent(
        std::string_view name,
        const std::vector<std::pair<std::string, std::string>>& attributes) = 0;
    /// The service's record of the installation's first event.
    virtual void TrackFirstEvent(std::string_view customEventName) = 0;
    virtual void TrackAdImpression(const AdImpressionRecord& record) = 0;
};

}  // namespace game
