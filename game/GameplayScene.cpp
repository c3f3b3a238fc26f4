// Gameplay scene builder.
#include "game/GameplayScene.h"

#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/perception/PerceptionBehaviours.h"
#include "game/combat/ObjectsPoolerSetup.h"
#include "game/economy/EconomySetup.h"
#include "game/hand/StretchHandRig.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UiManager.h"
#include "game/screens/PowerUpsPanel.h"
#include "game/interaction/InteractionBehaviours.h"
#include "game/inventory/InventorySetup.h"
#include "game/items/LootBehaviours.h"
#include "game/player/MovementController.h"
#include "game/player/health/PlayerHealthSetup.h"
#include "game/player/PlayerRig.h"
#include "game/player/weapon/WeaponRig.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/content/Resources.h"
#include "engine/objects/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "game/flow/GameManager.h"
#include "game/core/IMetaDataLoader.h"
#include "game/LevelCatalogue.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFileReader.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelPrefabs.h"
#include "game/sound/SoundManager.h"
#include "game/player/LookArea.h"
#include "game/tutorial/TutorialSetup.h"
#include "engine/ui/controls/Joystick.h"

namespace game::levels {

using engine::GameObject;
using engine::Vector3;

std::vector<std::shared_ptr<const LevelFile>> GameplayScene::ReadShippedLevels(
    engine::ContentErrors& errors) {
    const auto prices = LevelCatalogue::Load(engine::Resources::ContentRoot(), errors);
    std::vector<std::shared_ptr<const LevelFile>> files;
    for (int i = 0; i < LevelCount; ++i) {
        auto level = LevelFileReader::Load(LevelFileReader::ResourcePath(i), errors, prices);
        files.push_back(level ? std::make_shared<const LevelFile>(std::move(*level)) : nullptr);
    }
    return files;
}

void GameplayScene::Register() {
    engine::SceneManager::RegisterScene(Name, BuildIndex, &GameplayScene::Build);
}

namespace {

// The first level's guided walk, pointing at the player's controls and the HUD.
void BuildTutorial(engine::GameObject& controls, MovementController& movement,
                   Interactor* interactor, const game::hud::HudParts& hud,
                   engine::GameObject* healthBar) {
    game::tutorial::TutorialSetup setup;
    setup.movement = &movement;
    setup.interactor = interactor;
    setup.joystick = controls.GetComponentInChildren<engine::Joystick>(true);
    if (engine::Transform* look = controls.transform().Find(game::player::kLookAreaName)) {
        setup.lookArea = look->gameObject().GetComponent<LookArea>();
    }
    setup.handButton = hud.energy;
    setup.depositButton = hud.deposit != nullptr ? &hud.deposit->gameObject() : nullptr;
    setup.healthBar = healthBar;
    game::tutorial::BuildTutorial(setup);
}

}  // namespace

void GameplayScene::Build(engine::Scene& /*scene*/) {
    SoundManager::CreateInstance();
    ai::ApplySenseLayerTable();
    engine::ContentErrors errors;
    const auto files = ReadShippedLevels(errors);
    errors.LogAll();

    // The bullets of the player and the butlers; enemies and the weapon find it at creation.
    game::combat::BuildObjectsPooler();

    // The player waits inactive until the chosen level places it at its start point.
    GameObject* player = GameObject::Create("Player");
    player->tag = LevelPrefabs::PlayerTag;
    player->SetLayer(engine::Layers::Player);
    auto* body = player->AddComponent<engine::CharacterController>();
    body->SetRadius(0.4f);
    body->SetHeight(1.8f);
    body->SetCenter(Vector3(0, 0.9f, 0));
    GameObject* cameraObject = GameObject::Create("Main Camera", &player->transform());
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetLocalPosition(Vector3(0, 1.6f, 0));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Mini-map markers lie on the floor for the mini-map alone; the player's view looks past them
    // (they would cover the tutorial's footprints and colour whole rooms).
    camera->cullingMask = ~engine::LayerMask::Of(engine::Layers::Map);
    auto* interactor = game::interaction::AttachInteractor(*cameraObject);
    auto* movement = game::player::BuildPlayerRig(*player, cameraObject->transform());
    const auto hand = game::hand::AttachStretchHand(*player, cameraObject->transform());
    game::player::AttachWeapon(*player, cameraObject->transform());
    engine::GameObject* controls = game::player::BuildPlayerControls(*movement);
    // The health bar and damage flash share the controls' canvas until the HUD has its own.
    const game::player::PlayerHealthParts healthParts = game::player::AttachPlayerHealth(
        *player, static_cast<engine::RectTransform&>(controls->transform()));
    // The HUD is built onto the controls' canvas; it reads the level target once the levels are.
    game::hud::HudSetup hud;
    hud.controlsCanvas = controls;
    hud.movement = movement;
    hud.interactor = interactor;
    hud.hand = hand.launcher;
    hud.hasTutorial = true;
    const game::hud::HudParts hudParts = game::hud::BuildHud(hud);
    BuildTutorial(*controls, *movement, interactor, hudParts, healthParts.healthBar);
    // The HUD's fire button when it has one, else one of the controls' own.
    engine::OnScreenButton* fire = hudParts.fire;
    if (fire == nullptr) fire = game::player::BuildFireButton(controls->transform());
    game::player::AttachFireButton(*fire);
    player->SetActive(false);


    GameObject* levelsRoot = GameObject::Create("Levels");
    GameObject* managerObject = GameObject::Create("LevelManager");
    auto* manager = managerObject->AddComponent<LevelManager>();
    for (int i = 0; i < LevelCount; ++i) {
        GameObject* levelObject =
            GameObject::Create("Level" + std::to_string(i), &levelsRoot->transform());
        levelObject->SetActive(false);
        auto* data = levelObject->AddComponent<LevelData>();
        data->levelFile = files[static_cast<std::size_t>(i)];
        auto info = std::make_shared<LevelInfo>();
        info->levelData = data;
        info->levelTarget = data->levelFile ? data->levelFile->target : 0;
        manager->levels.push_back(std::move(info));
    }

    hudParts.ui->LevelManager = manager;
    if (hudParts.powerUps != nullptr) hudParts.powerUps->levelManager = manager;

    // The bag and the loot scanner; they answer the hub before any loot starts. The bag's rows
    // go into the HUD's own bag panel, so the bag button opens the list it fills.
    GameObject* lootCanvas = game::items::AddItemScannerToScene();
    game::inventory::AddInventoryToScene(*manager, lootCanvas->transform(),
                                         hudParts.bagPackPanel);

    // Filled while inactive: enabling registers its providers and loads the catalogue.
    GameObject* gameManagerObject = GameObject::Create("GameManager");
    gameManagerObject->SetActive(false);
    auto* gameManager = gameManagerObject->AddComponent<GameManager>();
    gameManager->Player = movement;
    gameManager->Cam = camera;
    economy::AddEconomyToScene(*gameManager);
    // The catalogue reader is whichever loaded asset can read the catalogue (none in tests
    // that load no assets: the game manager then skips the catalogue).
    for (const auto& asset : engine::Assets::All()) {
        if (auto loader = std::dynamic_pointer_cast<IMetaDataLoader>(asset)) {
            gameManager->MetaData = std::move(loader);
            break;
        }
    }
    gameManagerObject->SetActive(true);
}

}  // namespace game::levels
