#include "game/GameSetup.h"

#include "engine/content/Assets.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/ai/perception/PerceptionBehaviours.h"
#include "game/ai/respawn/RespawnBehaviours.h"
#include "game/ai/states/ChaseState.h"
#include "game/AiDebugOverlay.h"
#include "game/GameAssetTypes.h"
#include "game/GameplayScene.h"
#include "game/deposit/DepositBehaviours.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/interaction/InteractionBehaviours.h"
#include "game/inventory/InventorySetup.h"
#include "game/items/LootBehaviours.h"
#include "game/player/MovementController.h"
#include "game/player/weapon/Weapon.h"
#include "game/screens/ScreenSetup.h"
#include "game/screens/SplashScene.h"
#include "game/services/PlatformServices.h"

#include <optional>

namespace game {

void RegisterGame(const GameOptions& options) {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterGameAssetTypes();
    inventory::RegisterInventoryAssetTypes();
    engine::Assets::LoadContent();  // problems are logged with file and place; the game goes on
    // Subsystems attach their components to level objects before any level is built.
    ai::RegisterEnemyBehaviours();
    ai::RegisterPerceptionBehaviours();  // after the enemies: it hangs senses on them
    ai::RegisterRespawnBehaviours();
    interaction::RegisterInteractionBehaviours();
    items::RegisterLootBehaviours();
    deposit::RegisterDepositBehaviours();
    MovementController::BindEventSources(&ChaseState::OnAnyEnemyChaseState,
                                         &Weapon::OnShootPriority);
    // The beam takes the shoot priority the way the gun does.
    EnergyButtonHandler::BindShootPriority(&Weapon::OnShootPriority);
    RegisterAiDebugOverlay();
    levels::GameplayScene::Register();
    screens::RegisterScreens();
    // The splash waits for the consent flow; the platform services end it.
    const std::optional<bool> answer = options.headless ? std::optional<bool>(false) : std::nullopt;
    screens::SplashScene::SetConsentFlow([answer](engine::GameObject& gdprHandler) {
        CreatePlatformServices({&gdprHandler, nullptr, answer});
    });
}

}  // namespace game
