// Pausing and leaving a level from the pause panel.
#include "game/screens/PausePanel.h"

#include "engine/objects/Time.h"
#include "engine/system/Log.h"

namespace game {

// Freezes game time while the panel is shown and sends each button on its way. Hiding the panel
// does not restart time, so resume, replay and home set the scale back to 1 themselves.
void PausePanel::OnEnable() {
    engine::Time::SetTimeScale(0.0f);
}

void PausePanel::CloseBtn() {
    engine::Time::SetTimeScale(1.0f);
    gameObject().SetActive(false);
}

void PausePanel::Replay() {
    // SceneLoadRoutine counts its minimum display time in scaled seconds, which would never pass
    // at scale 0.
    engine::Time::SetTimeScale(1.0f);
    ShowLoadingScreen(SceneName::Gameplay);
}

void PausePanel::Home() {
    engine::Time::SetTimeScale(1.0f);
    ShowLoadingScreen(SceneName::MainMenu);
}

void PausePanel::SettingBtn() {
    // The scale stays 0 here; SettingPanel::OnPress_CrossBtn sets it back to 1.
    if (engine::GameObject* settings = settingPanel.Get()) settings->SetActive(true);
    gameObject().SetActive(false);
}

void PausePanel::ShowLoadingScreen(SceneName name) {
    if (game::LoadingCanvas* loading = LoadingCanvas.Get()) {
        loading->LoadNextScene(name, kLoadTime);
    } else {
        engine::Log::Error("PausePanel has no loading screen; {} is not loaded", EnumName(name));
    }
}

}  // namespace game
