/*
 * Runs the two-panel introduction as a chain of button clicks: Start shows the first panel and
 * arms its button, and each click handler hides its own panel and leads on. There is no step
 * counter; the place in the sequence is held by which panel is visible and which listener is
 * attached. The flag stored by the last click is also what ends the first step in TutorialManager.
 */
#include "game/tutorial/GamePlayTutorial.h"

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/services/AnalyticsHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) go->SetActive(visible);
}

void ShowButton(const engine::Handle<engine::Button>& button, bool visible) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(visible);
}

}  // namespace

void GamePlayTutorial::Start() {
    // Either flag is enough to leave the panels untouched.
    if (PreferenceHandler::IsUiTutorialComplete() || PreferenceHandler::IsTutorialComplete()) {
        return;
    }
    ShowButton(currencyNext, true);
    Show(currency, true);
    if (engine::Button* next = currencyNext.Get()) {
        const engine::Handle<GamePlayTutorial> self(*this);
        // Old listeners go first, so one click cannot run the handler twice. The lambda holds a
        // handle, as the button may outlive this component.
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([self] {
            if (GamePlayTutorial* t = self.Get()) t->OnCurrencyNext();
        });
    }
}

void GamePlayTutorial::OnCurrencyNext() {
    AnalyticsHandler::LogDesignEvent("Tutorial:CurrencyClick");
    SoundManager::InvokePlaySound(std::string(SoundManager::kButtonClick));
    Show(currency, false);
    ShowButton(bagPackNext, true);
    Show(bagpack, true);
    if (engine::Button* next = bagPackNext.Get()) {
        const engine::Handle<GamePlayTutorial> self(*this);
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([self] {
            if (GamePlayTutorial* t = self.Get()) t->OnBagPackNext();
        });
    }
}

void GamePlayTutorial::OnBagPackNext() {
    AnalyticsHandler::LogDesignEvent("Tutorial:BackPackClick");
    SoundManager::InvokePlaySound(std::string(SoundManager::kButtonClick));
    Show(bagpack, false);
    // TutorialManager polls this flag and moves on once it is true.
    PreferenceHandler::SetIsUiTutorialComplete(true);
}

}  // namespace game
