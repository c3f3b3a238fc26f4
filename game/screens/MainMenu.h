// The main menu: shows the version and the coin balance, plays the menu music and starts the
// gameplay scene through the loading screen.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"
#include "game/screens/LoadingCanvas.h"

namespace game {

class MainMenu : public engine::Component {
public:
    static constexpr float kGameplayLoadTime = 3.0f;
    static constexpr const char* kShowEvent = "MainMenu:Show";
    static constexpr const char* kPlayEvent = "MainMenu:Play";
    static constexpr const char* kMenuMusic = "MainMenu";

    /// This will be the application version.
    engine::Handle<engine::Text> versionTxt;
    /// This will be coin text amount.
    engine::Handle<engine::Text> coinTxt;
    /// Setting Panel.
    engine::Handle<engine::GameObject> settingPnl;
    engine::Handle<LoadingCanvas> loadingScreen;
    /// Owner of the coin balance.
    std::shared_ptr<EconomyManager> economyManager;

    void OnPress_PlayBtn();
    void OnPress_SettingBtn();

    MainMenu() = default;
    MainMenu(const MainMenu&) = default;
    std::string TypeName() const override { return "MainMenu"; }

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace game
