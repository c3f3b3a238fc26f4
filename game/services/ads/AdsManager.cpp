// The ads facade: start-up, adapter consent, the loading loop, the interstitial cap and the
// panels that cover the game while an advert is up.
#include "game/services/ads/AdsManager.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/objects/LayerMask.h"
#include "engine/objects/Time.h"
#include "engine/system/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/services/LocalConsentProvider.h"
#include "game/services/ads/AdsAnalytics.h"
#include "game/services/ads/LocalAdNetwork.h"

namespace game {
namespace {

using Ev = AdsAnalyticsEvents;
using engine::RectTransform;

// Runs the ads from start-up to the limit on interstitials, around one shared network held in this
// slot. Create builds the object with its handlers and panels; Start links the handlers and
// initialises the network, and Update ticks it so that it can answer. That answer passes consent
// to the adapters and starts LoadingLoop, which keeps asking for whichever advert is not ready.
// Show calls go through the facade, where interstitials must also pass a time cap kept as text in
// timeDelayString. Only the instance that wins the claim does this work; a duplicate stays inert
// until destroyed.
std::shared_ptr<IAdNetwork>& NetworkSlot() {
    static std::shared_ptr<IAdNetwork> network;
    return network;
}

/// The mediated networks the local stand-in knows: a lower-case part of the adapter's class
/// name, and the network's name.
struct KnownNetwork {
    const char* match;
    const char* name;
};
constexpr KnownNetwork kKnownNetworks[] = {
    {"houseads", "HouseAds"},
};

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so the character goes through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

RectTransform* MakeFill(const char* name, engine::Transform& parent) {
    engine::GameObject* go = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    go->SetLayer(engine::Layers::UI);
    auto* rect = static_cast<RectTransform*>(&go->transform());
    // Anchors on the parent's opposite corners with no extra size make the rectangle follow the
    // parent at any resolution.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

/// The button blocker (clear, but it takes every touch) and the ad break's notice.
void BuildPanels(engine::GameObject& root, AdsManager& manager, InterAds& inter) {
    root.AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    // Above every game screen, under the advert itself.
    root.AddComponent<engine::Canvas>()->sortingOrder = 940;
    RectTransform* block = MakeFill(AdsManager::kBlockPanelName, root.transform());
    block->gameObject().AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    block->gameObject().SetActive(false);
    manager.buttonsBlockPanel = &block->gameObject();

    RectTransform* notice = MakeFill(AdsManager::kAdBreakPanelName, root.transform());
    // Opaque: whatever the game shows meanwhile (a loading screen) stays out of the notice.
    notice->gameObject().AddComponent<engine::Image>()->color =
        engine::Color(0.02f, 0.03f, 0.06f, 1.0f);
    struct Line {
        const char* name;
        const char* text;
        int size;
        float y;
        engine::Color color;
    };
    const Line lines[] = {
        {"Title", "AD BREAK", 96, 70.0f, engine::Color(1.0f, 0.78f, 0.15f, 1.0f)},
        {"Text", "The game goes on after a short advert", 52, -60.0f, engine::Color::white},
    };
    for (const Line& line : lines) {
        RectTransform* rect = MakeFill(line.name, *notice);
        // Each line replaces the full-screen fill with a band 120 units high, anchored at
        // mid-height. The offsets 70 and -60 lie 130 apart, so the bands do not overlap.
        rect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
        rect->SetSizeDelta({0.0f, 120.0f});
        rect->SetAnchoredPosition({0.0f, line.y});
        auto* label = rect->gameObject().AddComponent<engine::Text>(line.text);
        label->fontSize = line.size;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->color = line.color;
        label->raycastTarget = false;
    }
    notice->gameObject().SetActive(false);
    inter.adBreakPanel = &notice->gameObject();
}

}  // namespace

// --- services -----------------------------------------------------------------------------

IAdNetwork& AdsManager::Network() {
    if (!NetworkSlot()) NetworkSlot() = std::make_shared<LocalAdNetwork>();
    return *NetworkSlot();
}

// Install a network before the manager's Start: Initialize is called there once, while Update
// ticks whichever network is in the slot at that moment.
void AdsManager::SetNetwork(std::shared_ptr<IAdNetwork> network) {
    NetworkSlot() = std::move(network);
}

double AdsManager::Now() {
    return clock ? clock() : engine::Time::realtimeSinceStartupAsDouble();
}

bool AdsManager::IsReachable() {
    const engine::NetworkReachability r =
        reachability ? reachability() : engine::Application::internetReachability();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string AdsManager::FormatTimeSpan(double seconds) {
    const bool negative = seconds < 0.0;
    const double magnitude = std::fabs(seconds);
    // Rounding to 100-nanosecond ticks happens before the split into fields, so a carry reaches
    // the minutes: 59.99999999 gives "00:01:00.0000000", never 60 in the seconds field. With days,
    // 93784.5 gives "1.02:03:04.5000000".
    const auto ticks = static_cast<long long>(std::llround(magnitude * 1e7));
    const long long totalSeconds = ticks / 10000000LL;
    const long long fraction = ticks % 10000000LL;
    const long long days = totalSeconds / 86400;
    const long long hours = (totalSeconds / 3600) % 24;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long secs = totalSeconds % 60;
    char text[64];
    if (days > 0) {
        std::snprintf(text, sizeof text, "%s%lld.%02lld:%02lld:%02lld.%07lld", negative ? "-" : "",
                      days, hours, minutes, secs, fraction);
    } else {
        std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld.%07lld", negative ? "-" : "",
                      hours, minutes, secs, fraction);
    }
    return text;
}

std::optional<double> AdsManager::ParseTimeSpan(const std::string& text) {
    long long days = 0, hours = 0, minutes = 0;
    double secs = 0.0;
    const char* s = text.c_str();
    double sign = 1.0;
    if (*s == '-') {
        sign = -1.0;
        ++s;
    }
    int used = 0;
    // The form with days is tried first. For "00:00:30.5000000" it stops at the colon where it
    // expects a dot, and the shorter form below takes over. %n is not counted in the result; it
    // stores how far the scan got, so trailing text is rejected.
    if (std::sscanf(s, "%lld.%lld:%lld:%lf%n", &days, &hours, &minutes, &secs, &used) == 4 &&
        s[used] == '\0') {
        return sign * (static_cast<double>(days) * 86400.0 + static_cast<double>(hours) * 3600.0 +
                       static_cast<double>(minutes) * 60.0 + secs);
    }
    days = 0;
    used = 0;
    if (std::sscanf(s, "%lld:%lld:%lf%n", &hours, &minutes, &secs, &used) == 3 && s[used] == '\0') {
        return sign * (static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0 +
                       secs);
    }
    return std::nullopt;
}

MediationHandler* AdsManager::Create(const AdUnitIds& ids) {
    // With an instance already live, the ids passed in are ignored.
    if (MediationHandler* live = Instance()) return live;
    engine::GameObject* go = engine::GameObject::CreateWith<RectTransform>(kObjectName);
    go->SetLayer(engine::Layers::UI);
    // The object is inactive while it is put together, so callbacks that wait for activation find
    // the ids and panels already set.
    go->SetActive(false);
    auto* manager = go->AddComponent<AdsManager>();
    auto* inter = go->AddComponent<InterAds>();
    auto* rewarded = go->AddComponent<RewardedAds>();
    inter->interstitialId = ids.firstInterstitial;
    rewarded->rewardedAdId = ids.firstRewarded;
    BuildPanels(*go, *manager, *inter);
    go->SetActive(true);
    return manager;
}

// --- lifecycle ----------------------------------------------------------------------------

void AdsManager::Awake() {
    if (!Claim()) {
        // The flag keeps Start, Update and OnDestroy from acting for this copy if they still run
        // before it is gone.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
    }
}

void AdsManager::OnDestroy() {
    // A duplicate never held the claim, so releasing here would take it from the live manager.
    if (!duplicate_) Release();
}

void AdsManager::Start() {
    if (duplicate_) return;
    // The local network answers on the main thread already: every handler runs there.
    interstitialAds = GetComponent<InterAds>();
    rewardedAds = GetComponent<RewardedAds>();
    // The handlers get their back reference before Initialize, whose answer leads to the first
    // load requests.
    if (InterAds* inter = interstitialAds.Get()) inter->adsManager = this;
    if (RewardedAds* rewarded = rewardedAds.Get()) rewarded->adsManager = this;
    AdsAnalytics::Track(Ev::Initializing);
    // The network can outlive this manager, so the callback holds a handle and does nothing once
    // the manager is gone.
    const engine::Handle<AdsManager> self(this);
    Network().Initialize([self](const AdapterStatusMap& status) {
        if (AdsManager* manager = self.Get()) manager->OnAdsInitialized(status);
    });
}

void AdsManager::Update() {
    // Unscaled time keeps the network answering while the game's time scale is zero.
    if (!duplicate_) Network().Tick(engine::Time::unscaledDeltaTime());
}

void AdsManager::OnAdsInitialized(const AdapterStatusMap& status) {
    AdsAnalytics::Track(Ev::Initialized);
    for (const auto& [className, state] : status) {
        if (state == AdapterState::NotReady) {
            AdsAnalytics::Track(Ev::AdaptersNotInitialized);
        } else {
            AdapterConsent(className);
        }
    }
    AdsAnalytics::Track(Ev::AdaptersInitialized);
    // Set before the loop starts, because the loop passes this flag to every load request. Each
    // call of this method starts another loop, so the network should answer Initialize once.
    isAdsInitialized = true;
    StartCoroutine(LoadingLoop());
}

void AdsManager::AdapterConsent(const std::string& adapterClassName) {
    engine::Log::Info("QV >> Adapter: {}", adapterClassName);
    const std::string lower = Lower(adapterClassName);
    for (const KnownNetwork& network : kKnownNetworks) {
        // The match is a lower-case substring, so an adapter class called "HouseAdsAdapter" is
        // found by "houseads". The first match ends the search, and an adapter without one is only
        // logged.
        if (lower.find(network.match) == std::string::npos) continue;
        // The adapters hear what the user chose, not a blanket yes.
        Network().SetAdapterConsent(network.name, LocalConsentProvider::PersonalisedAds());
        AdsAnalytics::TrackDesignEvent(std::string("Consent:") + network.name);
        return;
    }
}

engine::Routine AdsManager::LoadingLoop() {
    co_yield engine::WaitForSeconds(kLoopStartDelay);
    const engine::WaitForSeconds check(kLoopCheckDelay);
    for (;;) {
        // The two kinds take turns: rewarded is checked at about 0.2 s, interstitial at 2.2 s,
        // rewarded again at 4.2 s, so each is checked about every four seconds. The handles are
        // read anew each time because a component may disappear between waits.
        if (RewardedAds* rewarded = rewardedAds.Get(); rewarded != nullptr && !rewarded->IsReady()) {
            rewarded->LoadRewardedVideo(isAdsInitialized);
        }
        co_yield check;
        if (InterAds* inter = interstitialAds.Get();
            inter != nullptr && PreferenceHandler::NoAds() == 0 && !inter->IsReady()) {
            inter->LoadInterstitial(isAdsInitialized);
        }
        co_yield check;
    }
}

// --- the facade ---------------------------------------------------------------------------

void AdsManager::ShowInterstitial() {
    // The order matters: a passed cap check stores the current time, so it must come after the
    // preference check. The time is stored before the handler is asked to show anything.
    if (PreferenceHandler::NoAds() == 1 || !CheckIfCanShowAd()) return;
    if (InterAds* inter = interstitialAds.Get()) inter->ShowInterstitial();
}

bool AdsManager::IsRewardedAdReady() {
    const RewardedAds* rewarded = rewardedAds.Get();
    return rewarded != nullptr && rewarded->IsReady();
}

void AdsManager::ShowRewardedVideo(RewardedPlacement placement, std::function<void()> onAdShown) {
    // When nothing is ready the request is dropped and onAdShown is not called.
    if (!IsRewardedAdReady()) return;
    rewardedAds.Get()->ShowRewardedVideo(placement, std::move(onAdShown));
}

void AdsManager::SetButtonsBlockPanel(bool status) {
    if (engine::GameObject* panel = buttonsBlockPanel.Get()) panel->SetActive(status);
}

void AdsManager::ResetTimeString() {
    // This stores the present moment rather than clearing the text, so a full cap interval starts
    // from here.
    timeDelayString = FormatTimeSpan(Now());
}

bool AdsManager::CheckIfCanShowAd() {
    const double now = Now();
    if (!timeDelayString.empty()) {
        if (const std::optional<double> last = ParseTimeSpan(timeDelayString)) {
            // With a cap of 30 and a stored "00:01:40.0000000", which is 100 seconds, a call at
            // 129.9 is refused and one at 130 passes. A refusal leaves the stored time alone, so
            // repeated attempts do not extend the wait. Empty or unreadable text does not block.
            if (now - *last < static_cast<double>(adShowTimeDifference)) {
                AdsAnalytics::TrackDesignEvent("iAd:ShowCallFailed:TimeCap");
                return false;
            }
        }
    }
    timeDelayString = FormatTimeSpan(now);
    return true;
}

}  // namespace game
