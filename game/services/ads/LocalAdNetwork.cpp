// The local ad network: delayed loads, scripted failures, and adverts shown on the game's panel.
#include "game/services/ads/LocalAdNetwork.h"

#include <utility>

#include "engine/platform/Application.h"
#include "game/services/ads/AdvertPanel.h"

namespace game {
namespace {

class LocalAd : public IFullScreenAd, public std::enable_shared_from_this<LocalAd> {
public:
    LocalAd(AdFormat format, float seconds) : format_(format), seconds_(seconds) {}

    bool CanShowAd() const override { return !shown_ && !destroyed_; }

    void Show(std::function<void()> onReward) override {
        if (!CanShowAd()) {
            if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed({1, "ad already shown"});
            return;
        }
        shown_ = true;
        AdvertPanel* panel = AdvertPanel::Instance();
        // The panel keeps the advert alive while it is up: its holder may let go of it once it
        // opened (and load the next one), yet the reward and the closing must still arrive.
        const std::shared_ptr<LocalAd> self = shared_from_this();
        AdvertPanel::Callbacks callbacks;
        callbacks.onEarned = [self, onReward = std::move(onReward)] {
            if (self->format_ == AdFormat::Rewarded && onReward) onReward();
        };
        callbacks.onClicked = [self] {
            if (self->OnAdClicked) self->OnAdClicked();
        };
        callbacks.onClosed = [self] {
            if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
        };
        panel->Play(format_, seconds_, std::move(callbacks));
        if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
        // House adverts earn nothing; the impression is still reported.
        if (OnAdPaid) OnAdPaid(AdValue{0, "USD", 0});
    }

    void Destroy() override { destroyed_ = true; }

    std::string ResponseDescription() const override {
        return std::string("LocalAds house advert (") +
               (format_ == AdFormat::Rewarded ? "rewarded" : "interstitial") + ")";
    }

private:
    AdFormat format_;
    float seconds_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace

void LocalAdNetwork::Initialize(std::function<void(const AdapterStatusMap&)> onInitialized) {
    if (onInitialized) onInitialized(adapters);
}

void LocalAdNetwork::Load(AdFormat format, const std::string& /*adUnitId*/,
                          AdLoadCallback onLoaded) {
    ++loadRequests;
    PendingLoad load;
    load.remaining = loadDelay;
    load.format = format;
    load.onLoaded = std::move(onLoaded);
    if (engine::Application::isOffline()) {
        load.error = AdError{kOfflineCode, "Network error: offline"};
    } else if (failEveryLoad || failNextLoads > 0) {
        if (failNextLoads > 0) --failNextLoads;
        load.error = AdError{kNoFillCode, "No fill"};
    }
    pending_.push_back(std::move(load));
}

void LocalAdNetwork::SetAdapterConsent(std::string_view network, bool granted) {
    consents.emplace_back(std::string(network), granted);
}

void LocalAdNetwork::Tick(float realSeconds) {
    std::vector<PendingLoad> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->remaining -= realSeconds;
        if (it->remaining <= 0.0f) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Answers may ask for the next load; they go in after this pass.
    for (PendingLoad& load : due) {
        if (!load.onLoaded) continue;
        if (load.error) {
            load.onLoaded(nullptr, load.error);
        } else {
            load.onLoaded(std::make_shared<LocalAd>(load.format, secondsFor(load.format)),
                          std::nullopt);
        }
    }
}

}  // namespace game
