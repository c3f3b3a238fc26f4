// The interstitial advert: loaded when the ads manager's loop asks, shown behind a short ad
// break that counts real time (so it shows while the game is paused).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/MediationHandler.h"

namespace game {

class AdsManager;

class InterAds : public engine::Component {
public:
    /// Real seconds the ad break shows before the advert, and after it opened.
    static constexpr float kBreakSeconds = 2.0f;
    static constexpr float kBreakHideSeconds = 0.5f;
    static constexpr const char* kPlacement = "InterstitialPlacement";

    /// Ad Break Panel.
    engine::Handle<engine::GameObject> adBreakPanel;
    /// Ids.
    std::string interstitialId;
    std::shared_ptr<IFullScreenAd> _interstitialAd;
    AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    engine::Handle<AdsManager> adsManager;

    /// A held advert the network says can be shown.
    bool IsReady() const;
    void LoadInterstitial(bool isAdsInitialized);
    void ShowInterstitial();

    InterAds() = default;
    InterAds(const InterAds&) = default;
    std::string TypeName() const override { return "InterAds"; }

private:
    void OnLoaded(std::shared_ptr<IFullScreenAd> ad, const std::optional<AdError>& error);
    void AttachHandlers(IFullScreenAd& ad);
    engine::Routine ShowRoutine();
};

}  // namespace game
