// The rewarded advert: loaded when the ads manager's loop asks; shown for a placement, it runs
// the caller's callback 0.7 s (game time) after the player earned the reward, and never when
// the advert was closed before that.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "game/core/GameEnums.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/MediationHandler.h"

namespace game {

class AdsManager;

class RewardedAds : public engine::Component {
public:
    static constexpr float kRewardDelay = 0.7f;
    static constexpr const char* kLoadPlacement = "RewardedPlacement";

    /// Ids.
    std::string rewardedAdId;
    std::shared_ptr<IFullScreenAd> _rewardedAd;
    RewardedPlacement rewardedAdPlacement = RewardedPlacement::DoubleReward;
    AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    engine::Handle<AdsManager> adsManager;
    std::function<void()> AdShownCallback;

    bool IsReady() const;
    void LoadRewardedVideo(bool isAdsInitialized);
    void ShowRewardedVideo(RewardedPlacement placement, std::function<void()> onAdShown);
    /// Runs the remembered callback once and forgets it.
    void RewardCallback();

    RewardedAds() = default;
    RewardedAds(const RewardedAds&) = default;
    std::string TypeName() const override { return "RewardedAds"; }

private:
    void OnLoaded(std::shared_ptr<IFullScreenAd> ad, const std::optional<AdError>& error);
    void AttachHandlers(IFullScreenAd& ad);
    void OnUserEarnedReward();
};

}  // namespace game
