// The ads facade game code talks to: MediationHandler::Instance() is the first handler created,
// and it lives for the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/objects/Component.h"
#include "game/core/GameEnums.h"

namespace game {

enum class AdLoadingStatus : std::int32_t { NotLoaded, Loading, Loaded, NoInventory };

class MediationHandler : public engine::Component {
public:
    /// The first handler created, or nullptr (no ads in this run: callers carry on without).
    static MediationHandler* Instance();

    /// Shows an interstitial if one is ready and allowed; callers do not wait for it.
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedAdReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    /// Shows a rewarded advert for `placement`; `onAdShown` runs once the reward is earned.
    virtual void ShowRewardedVideo(RewardedPlacement placement, std::function<void()> onAdShown) = 0;

    std::string TypeName() const override { return "MediationHandler"; }

protected:
    MediationHandler() = default;
    MediationHandler(const MediationHandler&) = default;
    /// Becomes the instance when there is none; returns whether it did.
    bool Claim();
    void Release();
};

/// The banner kind the game never shows; kept for its counter only.
class Banner : public engine::Component {
public:
    std::int32_t bannerLoadCallcount = 0;
    Banner() = default;
    Banner(const Banner&) = default;
    std::string TypeName() const override { return "Banner"; }
};

}  // namespace game
