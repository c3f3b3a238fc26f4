// The stand-in advert's panel and countdown.
#include "game/services/ads/AdvertPanel.h"

#include <cmath>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Draws the full-screen advert and runs its countdown. Instance builds one hidden panel on first
// use and keeps a handle to it; Play then arms it with a format, a length and callbacks, and shows
// it. While it is up, Update counts down real time and runs onEarned once at zero, and
// ShowCountdown derives the buttons and the text from format_, earned_ and remaining_. The buttons
// lead to Click and Close, and Close hides the panel before it reports.
engine::Handle<AdvertPanel>& InstanceSlot() {
    static engine::Handle<AdvertPanel> instance;
    return instance;
}

// Both anchors are the same point, so size is the full size and position the offset from that
// point of the parent: anchor (1, 1) with (-330, -60) lies left of and below the top right corner.
RectTransform* MakeRect(const char* name, engine::Transform& parent, Vector2 anchor,
                        Vector2 position, Vector2 size) {
    engine::GameObject* go = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    go->SetLayer(engine::Layers::UI);
    // The cast holds because CreateWith<RectTransform> gave this object a RectTransform as its
    // transform.
    auto* rect = static_cast<RectTransform*>(&go->transform());
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Stretches over the whole parent: the anchors span its corners, and the zero size and position
// set by MakeRect leave no margin.
RectTransform* MakeFill(const char* name, engine::Transform& parent) {
    RectTransform* rect = MakeRect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    return rect;
}

engine::Text* AddText(RectTransform& rect, std::string_view text, int size, const Color& color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = rect.gameObject().AddComponent<engine::Text>(text);
    label->fontSize = size;
    label->alignment = alignment;
    label->color = color;
    // A caption takes no touches itself, so a press on it is left to the button's image.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(const char* name, engine::Transform& parent, Vector2 anchor,
                           Vector2 position, Vector2 size, std::string_view caption,
                           const Color& color) {
    RectTransform* rect = MakeRect(name, parent, anchor, position, size);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = color;
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    AddText(*MakeFill("Label", *rect), caption, 44, Color::white);
    return button;
}

AdvertPanel* Build() {
    engine::GameObject* canvas = engine::GameObject::CreateWith<RectTransform>(AdvertPanel::kCanvasName);
    canvas->SetLayer(engine::Layers::UI);
    canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<engine::Canvas>()->sortingOrder = AdvertPanel::kSortingOrder;
    // An advert asked for in one scene may still be up when the next one loads.
    engine::SceneManager::DontDestroyOnLoad(canvas);

    RectTransform* panel = MakeFill(AdvertPanel::kPanelName, canvas->transform());
    // The backdrop takes every touch: nothing beneath the advert can be pressed.
    panel->gameObject().AddComponent<engine::Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.97f);
    auto* advert = panel->gameObject().AddComponent<AdvertPanel>();

    RectTransform* tag = MakeRect("AdTag", *panel, {0.0f, 1.0f}, {150.0f, -60.0f}, {240.0f, 60.0f});
    tag->gameObject().AddComponent<engine::Image>()->color = Color(1.0f, 0.78f, 0.15f, 1.0f);
    AddText(*MakeFill("Label", *tag), "AD", 40, Color(0.05f, 0.05f, 0.08f, 1.0f));

    RectTransform* card = MakeRect("AdCard", *panel, {0.5f, 0.5f}, {0.0f, 20.0f}, {1200.0f, 620.0f});
    card->gameObject().AddComponent<engine::Image>()->color = Color(0.16f, 0.2f, 0.32f, 1.0f);
    advert->titleText = AddText(*MakeRect("AdTitle", *card, {0.5f, 1.0f}, {0.0f, -110.0f},
                                          {1100.0f, 140.0f}),
                                "MAGPIE", 110, Color(1.0f, 0.78f, 0.15f, 1.0f));
    AddText(*MakeRect("AdText", *card, {0.5f, 0.5f}, {0.0f, -10.0f}, {1100.0f, 200.0f}),
            "Sneak in. Grab the loot. Get out.", 56, Color::white);
    engine::Button* body = MakeButton(AdvertPanel::kBodyButtonName, *card, {0.5f, 0.0f},
                                      {0.0f, 110.0f}, {420.0f, 110.0f}, "LEARN MORE",
                                      Color(0.2f, 0.55f, 0.85f, 1.0f));

    advert->countdownText = AddText(
        *MakeRect(AdvertPanel::kCountdownTextName, *panel, {1.0f, 1.0f}, {-330.0f, -60.0f},
                  {560.0f, 70.0f}),
        "", 44, Color::white, engine::TextAnchor::MiddleRight);
    advert->closeButton = MakeButton(AdvertPanel::kCloseButtonName, *panel, {1.0f, 1.0f},
                                     {-150.0f, -160.0f}, {240.0f, 100.0f}, "CLOSE",
                                     Color(0.75f, 0.2f, 0.2f, 1.0f));
    advert->skipButton = MakeButton(AdvertPanel::kSkipButtonName, *panel, {1.0f, 0.0f},
                                    {-260.0f, 90.0f}, {460.0f, 100.0f}, "SKIP (NO REWARD)",
                                    Color(0.35f, 0.35f, 0.4f, 1.0f));

    // The listeners hold a handle, not the raw pointer, so a press after the panel is destroyed
    // finds null and does nothing.
    const engine::Handle<AdvertPanel> self(advert);
    advert->closeButton->onClick.AddListener([self] {
        if (AdvertPanel* a = self.Get()) a->Close();
    });
    body->onClick.AddListener([self] {
        if (AdvertPanel* a = self.Get()) a->Click();
    });
    // Skip and close share Close. The reward is lost through timing alone: skip shows only while
    // earned_ is false, before onEarned has run.
    advert->skipButton->onClick.AddListener([self] {
        if (AdvertPanel* a = self.Get()) a->Close();
    });
    // Hidden until Play. Only the panel goes inactive; the canvas above it stays active.
    panel->gameObject().SetActive(false);
    return advert;
}

}  // namespace

AdvertPanel* AdvertPanel::Instance() {
    // The handle reads null once the panel is destroyed, so the next call builds a new one instead
    // of returning a dead pointer.
    if (AdvertPanel* live = InstanceSlot().Get()) return live;
    AdvertPanel* built = Build();
    InstanceSlot() = engine::Handle<AdvertPanel>(built);
    return built;
}

}  // namespace game

namespace game {

void AdvertPanel::Play(AdFormat format, float seconds, Callbacks callbacks) {
    format_ = format;
    // Zero, negative and NaN lengths all become 0, and such an advert counts as watched at its
    // first Update.
    remaining_ = seconds > 0.0f ? seconds : 0.0f;
    // Must be cleared before ShowCountdown runs: left over from the last advert, it would show the
    // close button at once and stop Update from counting.
    earned_ = false;
    callbacks_ = std::move(callbacks);
    gameObject().SetActive(true);
    ShowCountdown();
}

bool AdvertPanel::isShowing() const {
    return gameObject().activeSelf();
}

void AdvertPanel::Update() {
    if (earned_) return;
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ > 0.0f) {
        ShowCountdown();
        return;
    }
    remaining_ = 0.0f;
    // Set before ShowCountdown, which reads it to swap skip for close, and before the callback, so
    // onEarned runs at most once per Play.
    earned_ = true;
    ShowCountdown();
    // Runs for interstitials too; whoever supplied the callback decides whether a reward is due.
    if (callbacks_.onEarned) callbacks_.onEarned();
}

void AdvertPanel::ShowCountdown() {
    const bool rewarded = format_ == AdFormat::Rewarded;
    if (engine::Button* close = closeButton.Get()) close->gameObject().SetActive(earned_);
    // An interstitial shows neither button until its countdown ends.
    if (engine::Button* skip = skipButton.Get()) skip->gameObject().SetActive(rewarded && !earned_);
    engine::Text* text = countdownText.Get();
    if (text == nullptr) return;
    if (earned_) {
        text->SetText(rewarded ? "Reward earned!" : "");
        return;
    }
    // Rounds up so that 0 is not shown while time is left: 5.0 and 4.2 both read 5, and 0.3 reads
    // 1.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    text->SetText((rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds));
}

void AdvertPanel::Click() {
    if (callbacks_.onClicked) callbacks_.onClicked();
}

void AdvertPanel::Close() {
    // Closed once: the panel hides before anyone hears of it, so a second press finds it gone.
    if (!isShowing()) return;
    gameObject().SetActive(false);
    // Taken out and cleared before the call, so onClosed may start another Play without its new
    // callbacks being wiped. Clearing also releases whatever the callbacks kept alive.
    auto onClosed = std::move(callbacks_.onClosed);
    callbacks_ = {};
    if (onClosed) onClosed();
}

}  // namespace game
