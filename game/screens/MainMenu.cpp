// Main menu texts, music and buttons.
#include "game/screens/MainMenu.h"

#include "engine/system/Log.h"
#include "engine/platform/Application.h"
#include "game/services/AnalyticsHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

// The texts are written only on enabling, so whoever builds the menu must assign the labels and
// the economy manager before activating the object. Without a manager the balance reads 0.
void MainMenu::OnEnable() {
    if (engine::Text* version = versionTxt.Get()) {
        version->SetText("V " + std::string(engine::Application::version()));
    }
    if (engine::Text* coins = coinTxt.Get()) {
        coins->SetText(economyManager ? std::to_string(economyManager->totalPrice) : "0");
    }
}

void MainMenu::Start() {
    SoundManager::InvokePlaySound(kMenuMusic);
    AnalyticsHandler::LogDesignEvent(kShowEvent);
}

void MainMenu::OnPress_SettingBtn() {
    SoundManager::PlayButtonClickSfx();
    if (engine::GameObject* panel = settingPnl.Get()) panel->SetActive(true);
}

// The click and the event are sent even if no loading screen is set; in that case the error is
// logged and the player stays in the menu.
void MainMenu::OnPress_PlayBtn() {
    SoundManager::PlayButtonClickSfx();
    AnalyticsHandler::LogDesignEvent(kPlayEvent);
    if (LoadingCanvas* loading = loadingScreen.Get()) {
        loading->LoadNextScene(SceneName::Gameplay, kGameplayLoadTime);
    } else {
        engine::Log::Error("MainMenu has no loading screen; Gameplay is not loaded");
    }
}

}  // namespace game
