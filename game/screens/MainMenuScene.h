// The "MainMenu" scene: version and coin labels, the play and settings buttons, the settings
// panel's place and the loading screen that takes the player into Gameplay.
#pragma once

#include "game/core/GameEnums.h"

namespace engine {
class Scene;
}

namespace game::screens {

class MainMenuScene {
public:
    static constexpr const char* Name = "MainMenu";
    static constexpr int BuildIndex = static_cast<int>(SceneName::MainMenu);

    static void Register();
    /// Needs the preferences store open: the menu shows the stored coin balance.
    static void Build(engine::Scene& scene);
};

}  // namespace game::screens
