// Loading and showing interstitials.
#include "game/services/ads/InterAds.h"

#include <utility>

#include "engine/system/Log.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/AttributionSdk.h"
#include "game/services/ads/AdsAnalytics.h"
#include "game/services/ads/AdsManager.h"

namespace game {

namespace {
using Ev = AdsAnalyticsEvents;

// Loads one interstitial at a time and shows it behind a short ad break. LoadInterstitial requests
// an advert, OnLoaded stores it and attaches the handlers, and ShowInterstitial starts
// ShowRoutine, which raises the button blocker, waits and opens the advert. From then on the
// advert's own events drive iAdStatus and lower the blocker.
void AdEvent(AnalyticsAdAction action) {
    AnalyticsHandler::LogAdEvent(action, AnalyticsAdType::Interstitial, InterAds::kPlacement);
}
}  // namespace

bool InterAds::IsReady() const {
    return _interstitialAd && _interstitialAd->CanShowAd();
}

void InterAds::LoadInterstitial(bool isAdsInitialized) {
    if (IsReady() || !isAdsInitialized) return;
    // NotLoaded and NoInventory pass, so a failed load is simply tried again at the next call.
    if (iAdStatus == AdLoadingStatus::Loading || iAdStatus == AdLoadingStatus::Loaded) return;
    // An advert still held here can no longer be shown, so it is let go before its successor is
    // requested.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    // Leaves iAdStatus as it is, so a later call can try again once the network is reachable.
    if (!AdsManager::IsReachable()) return;
    // Set before Load: a network that answered inside the call would otherwise have its result
    // overwritten with Loading.
    iAdStatus = AdLoadingStatus::Loading;
    AdsAnalytics::Track(Ev::LoadInterstitialAd);
    AdEvent(AnalyticsAdAction::Request);
    // The answer can arrive after this component is gone; the handle then reads null and the
    // advert is dropped.
    const engine::Handle<InterAds> self(this);
    AdsManager::Network().Load(
        AdFormat::Interstitial, interstitialId,
        [self](std::shared_ptr<IFullScreenAd> ad, const std::optional<AdError>& error) {
            if (InterAds* inter = self.Get()) inter->OnLoaded(std::move(ad), error);
        });
}

void InterAds::OnLoaded(std::shared_ptr<IFullScreenAd> ad, const std::optional<AdError>& error) {
    if (!ad || error) {
        iAdStatus = AdLoadingStatus::NoInventory;
        engine::Log::Error("QV >> _interstitialAd ad failed to load an ad with error : {}",
                           error ? error->message : std::string("no ad"));
        AdsAnalytics::Track(Ev::InterstitialAdNoInventory);
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    AdsAnalytics::Track(Ev::InterstitialAdLoaded);
    AdEvent(AnalyticsAdAction::Loaded);
    _interstitialAd = std::move(ad);
    // Goes through the member because ad is empty after the move.
    AttachHandlers(*_interstitialAd);
}

void InterAds::AttachHandlers(IFullScreenAd& ad) {
    const engine::Handle<InterAds> self(this);
    ad.OnAdPaid = [](const AdValue& value) {
        engine::Log::Info("QV >> Interstitial ad paid {} {}.", value.value, value.currencyCode);
        AttributionSdk::TrackAttributionAdEvent(AnalyticsAdType::Interstitial, value);
    };
    ad.OnAdClicked = [] {
        AdsAnalytics::Track(Ev::InterstitialAdClicked);
        AdEvent(AnalyticsAdAction::Clicked);
    };
    ad.OnAdFullScreenContentOpened = [self] {
        // With the status back at NotLoaded and the shown advert no longer ready, the next one can
        // be requested while this one is still on screen.
        if (InterAds* inter = self.Get()) inter->iAdStatus = AdLoadingStatus::NotLoaded;
        AdsAnalytics::Track(Ev::InterstitialAdDisplayed);
    };
    ad.OnAdFullScreenContentClosed = [self] {
        InterAds* inter = self.Get();
        if (inter == nullptr) return;
        inter->iAdStatus = AdLoadingStatus::NotLoaded;
        AdsAnalytics::Track(Ev::InterstitialAdClosed);
        if (AdsManager* manager = inter->adsManager.Get()) {
            manager->ResetTimeString();
            manager->SetButtonsBlockPanel(false);
        }
    };
    ad.OnAdFullScreenContentFailed = [self](const AdError& error) {
        engine::Log::Error("QV >> Interstitial ad failed to open full screen content with error : {}",
                           error.message);
        // The blocker must not stay up over a game with no advert to close.
        if (InterAds* inter = self.Get()) {
            if (AdsManager* manager = inter->adsManager.Get()) manager->SetButtonsBlockPanel(false);
        }
    };
}

void InterAds::ShowInterstitial() {
    if (!IsReady()) {
        AdEvent(AnalyticsAdAction::FailedShow);
        return;
    }
    StartCoroutine(ShowRoutine());
}

engine::Routine InterAds::ShowRoutine() {
    // The held advert stays ready during the break, so IsReady still keeps LoadInterstitial from
    // replacing it.
    iAdStatus = AdLoadingStatus::NotLoaded;
    if (engine::GameObject* panel = adBreakPanel.Get()) panel->SetActive(true);
    if (AdsManager* manager = adsManager.Get()) manager->SetButtonsBlockPanel(true);
    co_yield engine::WaitForSecondsRealtime(kBreakSeconds);
    AdsAnalytics::Track(Ev::ShowInterstitialAd);
    AdsAnalytics::Track(Ev::InterstitialAdWillDisplay);
    AdEvent(AnalyticsAdAction::Show);
    // Checked again because the break let other code run since ShowInterstitial tested it. With no
    // advert there is no closing event to lower the blocker, so the other branch does it.
    if (_interstitialAd) {
        _interstitialAd->Show(nullptr);
    } else if (AdsManager* manager = adsManager.Get()) {
        manager->SetButtonsBlockPanel(false);
    }
    // The break panel stays up a little past the opening: 2.0 s before it and 0.5 s after, 2.5 s
    // in all.
    co_yield engine::WaitForSecondsRealtime(kBreakHideSeconds);
    if (engine::GameObject* panel = adBreakPanel.Get()) panel->SetActive(false);
}

}  // namespace game
