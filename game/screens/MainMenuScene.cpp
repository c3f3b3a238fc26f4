// Main menu scene builder.
#include "game/screens/MainMenuScene.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/SceneManager.h"
#include "game/art/Icons.h"
#include "game/economy/EconomySetup.h"
#include "game/screens/LoadingCanvas.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PanelBuilders.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/ScreenWidgets.h"
#include "game/sound/SoundManager.h"

namespace game::screens {

using engine::GameObject;

// Only registers the builder under the scene's name and index; nothing is created until the scene
// manager calls Build.
void MainMenuScene::Register() {
    engine::SceneManager::RegisterScene(Name, BuildIndex, &MainMenuScene::Build);
}

void MainMenuScene::Build(engine::Scene& /*scene*/) {
    // Comes first because MainMenu::Start() plays the menu music through the sound manager.
    SoundManager::CreateInstance();
    GameObject* canvas = MakeCanvas("MainMenuCanvas");
    engine::Transform& root = canvas->transform();
    AddImage(*MakeFullRect("Background", root), {0.1f, 0.12f, 0.18f, 1.0f})->raycastTarget = false;
    AddText(*MakeRect("Title", root, {0.5f, 1.0f}, {0, -220}, {1400, 200}), "MAGPIE", 140);
    engine::Text* version = AddText(*MakeRect("VersionText", root, {0, 0}, {160, 50}, {280, 60}),
                                    "", 32, engine::TextAnchor::MiddleLeft);
    // The coin balance: a dark pill with the coin before the number.
    AddImage(*MakeRect("CoinPanel", root, {1, 1}, {-200, -70}, {380, 100}),
             {0.0f, 0.0f, 0.0f, 0.45f})->raycastTarget = false;
    // The pill, the icon and the number are siblings anchored to the same top right corner, not
    // children of the pill. Moving the balance means changing all three offsets by the same
    // amount.
    engine::Image* coinIcon =
        AddImage(*MakeRect("CoinIcon", root, {1, 1}, {-340, -70}, {76, 76}), {1.0f, 0.8f, 0.2f, 1.0f});
    coinIcon->sprite = art::GetIcon(art::Icon::Coin);
    coinIcon->raycastTarget = false;
    engine::Text* coins = AddText(*MakeRect("CoinText", root, {1, 1}, {-150, -70}, {260, 80}), "",
                                  56, engine::TextAnchor::MiddleLeft);
    engine::Button* play = MakeButton("PlayButton", root, {0.5f, 0.5f}, {0, -60}, {520, 160},
                                      "PLAY", {0.2f, 0.65f, 0.3f, 1.0f});
    engine::Button* settings = MakeButton("SettingButton", root, {1, 0}, {-190, 110}, {300, 120},
                                          "SETTINGS", {0.35f, 0.35f, 0.45f, 1.0f});

    // Both this panel and the loading screen come back inactive. They are built before the menu
    // because it needs pointers to them.
    SettingPanel* settingPanel = BuildSettingPanel(root);

    LoadingCanvas* loading = BuildLoadingScreen();

    // Filled while inactive: enabling writes the texts from these fields.
    GameObject* menuObject = GameObject::Create("MainMenu");
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MainMenu>();
    menu->versionTxt = version;
    menu->coinTxt = coins;
    menu->settingPnl = &settingPanel->gameObject();
    menu->loadingScreen = loading;
    menu->economyManager = economy::GetEconomyManager();
    // The buttons are separate objects from the menu, so their listeners look it up through a
    // handle and ignore presses after it is destroyed.
    const engine::Handle<MainMenu> menuHandle(menu);
    play->onClick.AddListener([menuHandle] {
        if (MainMenu* m = menuHandle.Get()) m->OnPress_PlayBtn();
    });
    settings->onClick.AddListener([menuHandle] {
        if (MainMenu* m = menuHandle.Get()) m->OnPress_SettingBtn();
    });
    // Must stay after the assignments above: activation runs OnEnable(), which writes the version
    // and the balance into the labels. Activated earlier, the menu would find empty fields and
    // leave both texts blank.
    menuObject->SetActive(true);
}

}  // namespace game::screens
