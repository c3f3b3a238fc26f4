// The local ad network's advert: a full-screen panel drawn by the game over every screen, with
// a countdown on real time (it runs while the game is paused) and a close button that appears
// when the countdown ends. A rewarded advert pays only when watched to the end; its skip
// button closes it early without the reward.
#pragma once

#include <functional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "game/services/ads/AdNetwork.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class AdvertPanel : public engine::Component {
public:
    static constexpr const char* kCanvasName = "AdvertCanvas";
    static constexpr const char* kPanelName = "AdvertPanel";
    static constexpr const char* kCloseButtonName = "AdCloseButton";
    static constexpr const char* kSkipButtonName = "AdSkipButton";
    static constexpr const char* kBodyButtonName = "AdBodyButton";
    static constexpr const char* kCountdownTextName = "AdCountdownText";
    /// Above every screen and the ads' button blocker, below the consent dialog.
    static constexpr int kSortingOrder = 950;

    struct Callbacks {
        std::function<void()> onEarned;   // the countdown ran out (rewarded: the reward)
        std::function<void()> onClicked;  // the advert's body was pressed
        std::function<void()> onClosed;   // closed, by the close or the skip button
    };

    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> countdownText;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> skipButton;

    /// The panel, built on its own canvas (surviving scene loads) the first time.
    static AdvertPanel* Instance();

    /// Shows the advert for `seconds` of real time.
    void Play(AdFormat format, float seconds, Callbacks callbacks);
    bool isShowing() const;
    float remainingSeconds() const { return remaining_; }
    /// The close and skip buttons: hides the panel and reports it closed.
    void Close();
    /// The advert's body button.
    void Click();

    AdvertPanel() = default;
    AdvertPanel(const AdvertPanel&) = default;
    std::string TypeName() const override { return "AdvertPanel"; }

protected:
    void Update() override;

private:
    void ShowCountdown();

    AdFormat format_ = AdFormat::Interstitial;
    float remaining_ = 0.0f;
    bool earned_ = false;
    Callbacks callbacks_;
};

}  // namespace game
