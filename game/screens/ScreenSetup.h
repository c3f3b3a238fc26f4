// Registration of the start-up and menu scenes with the scene manager.
#pragma once

namespace game::screens {

/// Registers "Splash" and "MainMenu" (build indices 0 and 2, the SceneName values; "Gameplay"
/// is 1). Registering again replaces the entries with the same ones.
void RegisterScreens();

}  // namespace game::screens
