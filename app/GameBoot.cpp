#include "app/GameBoot.h"

#include "app/SandboxScene.h"
#include "engine/core/Assets.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/ai/states/ChaseState.h"
#include "game/core/GameAssetTypes.h"
#include "game/interaction/InteractionBehaviours.h"
#include "game/player/MovementController.h"
#include "game/levels/GameplayScene.h"

namespace app {

void BootGame(const BootOptions& o) {
    if (!o.contentDir.empty()) engine::Resources::SetContentRoot(o.contentDir);
    engine::Application::SetOffline(o.offline);
    engine::Random::InitState(static_cast<std::uint32_t>(o.seed));
    game::RegisterGameAssetTypes();
    engine::Assets::LoadContent();  // problems are logged with file and place; the game goes on
    // Subsystems attach their components to level objects before any level is built.
    game::ai::RegisterEnemyBehaviours();
    game::interaction::RegisterInteractionBehaviours();
    // The weapon's shoot-priority event joins here once the weapon exists.
    game::MovementController::BindEventSources(&game::ChaseState::OnAnyEnemyChaseState, nullptr);
    RegisterSandboxScene();
    game::levels::GameplayScene::Register();
}

void ShutdownGame() {
    engine::EngineLoop::NotifyApplicationQuit();
    engine::EngineLoop::Shutdown();
    engine::Assets::Shutdown();
}

}  // namespace app
