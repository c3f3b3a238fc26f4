// The ad network as the ads code sees it: initialisation with the mediation adapters' states,
// loading an interstitial or a rewarded advert for an ad unit, the loaded advert's events, and
// the adapters' consent switches. The game ships a local stand-in (LocalAdNetwork).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/services/AdValue.h"

namespace game {

enum class AdFormat { Interstitial, Rewarded };

struct AdError {
    int code = 0;
    std::string message;
};

/// One loaded advert. Its event handlers are set by whoever holds it; every event arrives on
/// the main thread.
class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;
    /// Loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;
    /// Covers the screen. A rewarded advert calls `onReward` once, when the user has earned it.
    virtual void Show(std::function<void()> onReward) = 0;
    virtual void Destroy() = 0;
    /// What served the advert (for the log; it carries no identifiers).
    virtual std::string ResponseDescription() const = 0;

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

enum class AdapterState { NotReady, Ready };
/// Mediation adapter class name → state, in the network's order.
using AdapterStatusMap = std::vector<std::pair<std::string, AdapterState>>;

using AdLoadCallback =
    std::function<void(std::shared_ptr<IFullScreenAd>, const std::optional<AdError>&)>;

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual void Initialize(std::function<void(const AdapterStatusMap&)> onInitialized) = 0;
    virtual void Load(AdFormat format, const std::string& adUnitId, AdLoadCallback onLoaded) = 0;
    /// Tells a mediated network's adapter whether the user consents.
    virtual void SetAdapterConsent(std::string_view network, bool granted) = 0;
    /// Called every frame with the real seconds that passed; the network answers from here.
    virtual void Tick(float realSeconds) = 0;
};

}  // namespace game
