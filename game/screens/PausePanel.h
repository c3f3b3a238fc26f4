// The pause panel: opened from the HUD's pause button, it stops game time and offers resume,
// replay, home and the settings.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "game/core/GameEnums.h"
#include "game/screens/LoadingCanvas.h"

namespace game {

class PausePanel : public engine::Component {
public:
    static constexpr float kLoadTime = 1.5f;

    /// Panels: the settings panel.
    engine::Handle<engine::GameObject> settingPanel;
    engine::Handle<game::LoadingCanvas> LoadingCanvas;

    /// Time scale 1; hides the pause panel.
    void CloseBtn();
    void Replay();
    void Home();
    /// Shows the settings and hides the pause panel; time stays stopped meanwhile.
    void SettingBtn();
    void ShowLoadingScreen(SceneName name);

    PausePanel() = default;
    PausePanel(const PausePanel&) = default;
    std::string TypeName() const override { return "PausePanel"; }

protected:
    void OnEnable() override;
};

}  // namespace game
