// Scene registration for the screens.
#include "game/screens/ScreenSetup.h"

#include "game/screens/MainMenuScene.h"
#include "game/screens/SplashScene.h"

namespace game::screens {

void RegisterScreens() {
    SplashScene::Register();
    MainMenuScene::Register();
}

}  // namespace game::screens
