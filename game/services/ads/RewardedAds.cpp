// Loading and showing rewarded adverts.
#include "game/services/ads/RewardedAds.h"

#include <utility>

#include "engine/system/Log.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/AttributionSdk.h"
#include "game/services/ads/AdsAnalytics.h"
#include "game/services/ads/AdsManager.h"

namespace game {

namespace {
using Ev = AdsAnalyticsEvents;

// Loads one rewarded advert at a time, shows it for a placement and pays the caller after a delay.
// LoadRewardedVideo requests it and OnLoaded stores it; ShowRewardedVideo remembers the placement
// and the callback and opens it. When the network reports the reward, OnUserEarnedReward schedules
// RewardCallback, which runs the remembered callback. The advert's closing and failure events
// lower the button blocker raised for the show.
void AdEvent(AnalyticsAdAction action, std::string_view placement) {
    AnalyticsHandler::LogAdEvent(action, AnalyticsAdType::RewardedVideo, placement);
}
}  // namespace

bool RewardedAds::IsReady() const {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

void RewardedAds::LoadRewardedVideo(bool isAdsInitialized) {
    // An advert that can still be shown is kept; requests are also ignored until the ads are
    // initialized.
    if (IsReady() || !isAdsInitialized) return;
    // Loading blocks a second request while one is pending. After NoInventory the next call tries
    // again.
    if (rAdStatus == AdLoadingStatus::Loading || rAdStatus == AdLoadingStatus::Loaded) return;
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    if (!AdsManager::IsReachable()) return;
    // Set before Load, so an answer given inside the call is not overwritten with Loading.
    rAdStatus = AdLoadingStatus::Loading;
    AdsAnalytics::Track(Ev::LoadRewardedAd);
    AdEvent(AnalyticsAdAction::Request, kLoadPlacement);
    const engine::Handle<RewardedAds> self(this);
    AdsManager::Network().Load(
        AdFormat::Rewarded, rewardedAdId,
        [self](std::shared_ptr<IFullScreenAd> ad, const std::optional<AdError>& error) {
            if (RewardedAds* rewarded = self.Get()) rewarded->OnLoaded(std::move(ad), error);
        });
}

void RewardedAds::OnLoaded(std::shared_ptr<IFullScreenAd> ad, const std::optional<AdError>& error) {
    // Either a missing advert or an error counts as failure. _rewardedAd stays empty then, so
    // IsReady keeps returning false.
    if (!ad || error) {
        rAdStatus = AdLoadingStatus::NoInventory;
        engine::Log::Error("QV >> Rewarded ad failed to load an ad with error : {}",
                           error ? error->message : std::string("no ad"));
        AdsAnalytics::Track(Ev::RewardedAdNoInventory);
        return;
    }
    rAdStatus = AdLoadingStatus::Loaded;
    engine::Log::Info("QV >> Rewarded ad loaded with response : {}", ad->ResponseDescription());
    AdsAnalytics::Track(Ev::RewardedAdLoaded);
    AdEvent(AnalyticsAdAction::Loaded, kLoadPlacement);
    _rewardedAd = std::move(ad);
    // Attached as soon as the advert is stored, before a show can open it, so no event is missed.
    // The parameter is empty after the move, hence the member.
    AttachHandlers(*_rewardedAd);
}

void RewardedAds::AttachHandlers(IFullScreenAd& ad) {
    const engine::Handle<RewardedAds> self(this);
    ad.OnAdPaid = [](const AdValue& value) {
        engine::Log::Info("QV >> Rewarded ad paid {} {}.", value.value, value.currencyCode);
        AttributionSdk::TrackAttributionAdEvent(AnalyticsAdType::RewardedVideo, value);
    };
    ad.OnAdFullScreenContentOpened = [self] {
        engine::Log::Info("QV >> Rewarded ad full screen content opened.");
        // Lets the next advert be requested while this one is on screen; without it the Loaded
        // status would block every later load.
        if (RewardedAds* rewarded = self.Get()) rewarded->rAdStatus = AdLoadingStatus::NotLoaded;
        AdsAnalytics::Track(Ev::RewardedAdDisplayed);
    };
    ad.OnAdFullScreenContentClosed = [self] {
        engine::Log::Info("QV >> Rewarded ad full screen content closed.");
        RewardedAds* rewarded = self.Get();
        if (rewarded == nullptr) return;
        rewarded->rAdStatus = AdLoadingStatus::NotLoaded;
        AdsAnalytics::Track(Ev::RewardedAdClosed);
        if (AdsManager* manager = rewarded->adsManager.Get()) {
            manager->ResetTimeString();
            manager->SetButtonsBlockPanel(false);
        }
    };
    ad.OnAdFullScreenContentFailed = [self](const AdError& error) {
        engine::Log::Error("QV >> Rewarded ad failed to open full screen content with error : {}",
                           error.message);
        RewardedAds* rewarded = self.Get();
        if (rewarded == nullptr) return;
        rewarded->rAdStatus = AdLoadingStatus::NotLoaded;
        // No closing event follows an advert that did not open, so the blocker has to come down
        // here.
        if (AdsManager* manager = rewarded->adsManager.Get()) manager->SetButtonsBlockPanel(false);
    };
}

void RewardedAds::ShowRewardedVideo(RewardedPlacement placement, std::function<void()> onAdShown) {
    rewardedAdPlacement = placement;
    const std::string_view placementName = EnumName(placement);
    // When nothing is ready, onAdShown is dropped without being run and the blocker is not raised.
    if (!IsReady()) {
        AdEvent(AnalyticsAdAction::FailedShow, placementName);
        return;
    }
    // Stored before Show, because the reward arrives later through OnUserEarnedReward and carries
    // no callback of its own.
    AdShownCallback = std::move(onAdShown);
    // Raised before Show, since the failure event may fire inside that call and must find the
    // blocker up to lower it.
    if (AdsManager* manager = adsManager.Get()) manager->SetButtonsBlockPanel(true);
    AdsAnalytics::Track(Ev::ShowRewardedAd);
    AdsAnalytics::Track(Ev::RewardedAdWillDisplay);
    AdEvent(AnalyticsAdAction::Show, placementName);
    const engine::Handle<RewardedAds> self(this);
    _rewardedAd->Show([self] {
        if (RewardedAds* rewarded = self.Get()) rewarded->OnUserEarnedReward();
    });
}

void RewardedAds::OnUserEarnedReward() {
    const engine::Handle<RewardedAds> self(this);
    // Only the caller's callback waits for kRewardDelay; the analytics below are sent at once,
    // using the placement remembered by ShowRewardedVideo.
    Invoke("RewardCallback", kRewardDelay, [self] {
        if (RewardedAds* rewarded = self.Get()) rewarded->RewardCallback();
    });
    AdsAnalytics::Track(Ev::RewardedAdReward);
    AdEvent(AnalyticsAdAction::RewardReceived, EnumName(rewardedAdPlacement));
}

void RewardedAds::RewardCallback() {
    // Emptied before the call, so a callback that starts another rewarded show keeps the new one
    // it stores, and a second RewardCallback finds nothing to run.
    auto callback = std::move(AdShownCallback);
    AdShownCallback = nullptr;
    if (callback) callback();
}

}  // namespace game
