// The ads facade over the ad network: initialises it, hands the user's consent to the
// mediation adapters, keeps one interstitial and one rewarded advert loaded by a polling loop,
// lets one interstitial through per 30 seconds, and blocks the game's buttons while an
// advert is up. Every step is reported as an ads design event.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Application.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/AdUnitIds.h"
#include "game/services/ads/InterAds.h"
#include "game/services/ads/MediationHandler.h"
#include "game/services/ads/RewardedAds.h"

namespace game {

/// Lines open with "QV >> "; no identifier is ever logged.
class AdsManager : public MediationHandler {
public:
    /// Interstitial cap, seconds.
    static inline int adShowTimeDifference = 30;
    /// The loop's first wait and the wait after each check, in seconds of game time.
    static constexpr float kLoopStartDelay = 0.2f;
    static constexpr float kLoopCheckDelay = 2.0f;
    static constexpr const char* kObjectName = "AdsManager";
    static constexpr const char* kBlockPanelName = "AdsButtonsBlockPanel";
    static constexpr const char* kAdBreakPanelName = "AdBreakPanel";

    /// When the last interstitial was let through or the last advert closed, as a time span
    /// ("hh:mm:ss.fffffff", with "d." before it past a day); empty before either.
    std::string timeDelayString;
    bool isAdsInitialized = false;
    engine::Handle<InterAds> interstitialAds;
    engine::Handle<RewardedAds> rewardedAds;
    /// Panel: full-screen blocker shown while an advert is up.
    engine::Handle<engine::GameObject> buttonsBlockPanel;

    void ShowInterstitial() override;
    bool IsRewardedAdReady() override;
    void LoadRewardedVideo() override {}
    void ShowRewardedVideo(RewardedPlacement placement, std::function<void()> onAdShown) override;

    void SetButtonsBlockPanel(bool status);
    void ResetTimeString();
    /// The interstitial cap: refuses within adShowTimeDifference seconds of the stored time.
    bool CheckIfCanShowAd();

    void OnAdsInitialized(const AdapterStatusMap& status);

    /// Builds the "AdsManager" object (surviving scene loads) with both handlers, the ad-break
    /// panel and the button blocker, unless a handler exists already; returns the instance.
    static MediationHandler* Create(const AdUnitIds& ids = {});

    /// The network the handlers load from; a LocalAdNetwork unless one was installed.
    static IAdNetwork& Network();
    /// Installs a network; nullptr brings back a fresh local stand-in.
    static void SetNetwork(std::shared_ptr<IAdNetwork> network);
    /// The clock the cap reads, in seconds; real time since start-up unless replaced (the
    /// virtual clock in headless runs, so they repeat exactly).
    static inline std::function<double()> clock;
    /// Whether the device can reach the network; the application's answer unless replaced.
    static inline std::function<engine::NetworkReachability()> reachability;
    static double Now();
    static bool IsReachable();

    /// Time-span text of `seconds` and back; unreadable text reads as nullopt.
    static std::string FormatTimeSpan(double seconds);
    static std::optional<double> ParseTimeSpan(const std::string& text);

    AdsManager() = default;
    AdsManager(const AdsManager&) = default;
    std::string TypeName() const override { return "AdsManager"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AdapterConsent(const std::string& adapterClassName);
    engine::Routine LoadingLoop();
    bool duplicate_ = false;
};

}  // namespace game
