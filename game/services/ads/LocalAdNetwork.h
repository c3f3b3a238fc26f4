// The ad network's local stand-in: no traffic and no identifiers leave the game. Loads answer
// after a delay of real time and can be made to fail (tests, or the application running
// offline); a shown advert is the game's own AdvertPanel.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/services/ads/AdNetwork.h"

namespace game {

class LocalAdNetwork : public IAdNetwork, public std::enable_shared_from_this<LocalAdNetwork> {
public:
    static constexpr const char* kHouseAdapter = "LocalAds.Mediation.HouseAdsAdapter";
    static constexpr int kNoFillCode = 3;
    static constexpr int kOfflineCode = 2;

    /// Real seconds until a load answers.
    float loadDelay = 0.5f;
    /// How many of the next loads fail with "no fill".
    int failNextLoads = 0;
    /// Every load fails with "no fill".
    bool failEveryLoad = false;
    /// How long each kind of advert runs before it can be closed (or pays).
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 5.0f;
    /// What initialisation reports.
    AdapterStatusMap adapters = {{kHouseAdapter, AdapterState::Ready}};

    /// What the adapters were told, in call order.
    std::vector<std::pair<std::string, bool>> consents;
    int loadRequests = 0;

    void Initialize(std::function<void(const AdapterStatusMap&)> onInitialized) override;
    void Load(AdFormat format, const std::string& adUnitId, AdLoadCallback onLoaded) override;
    void SetAdapterConsent(std::string_view network, bool granted) override;
    void Tick(float realSeconds) override;

    float secondsFor(AdFormat format) const {
        return format == AdFormat::Rewarded ? rewardedSeconds : interstitialSeconds;
    }

private:
    struct PendingLoad {
        float remaining = 0.0f;
        AdFormat format = AdFormat::Interstitial;
        AdLoadCallback onLoaded;
        std::optional<AdError> error;
    };
    std::vector<PendingLoad> pending_;
};

}  // namespace game
