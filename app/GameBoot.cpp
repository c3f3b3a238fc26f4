#include "app/GameBoot.h"

#include "app/SandboxScene.h"
#include "engine/content/Assets.h"
#include "engine/objects/EngineLoop.h"
#include "engine/math/Random.h"
#include "engine/content/Resources.h"
#include "engine/platform/Application.h"
#include "game/GameSetup.h"

namespace app {

void BootGame(const BootOptions& o) {
    if (!o.contentDir.empty()) engine::Resources::SetContentRoot(o.contentDir);
    engine::Application::SetOffline(o.offline);
    engine::Random::InitState(static_cast<std::uint32_t>(o.seed));
    game::RegisterGame({o.headless});
    RegisterSandboxScene();
}

void ShutdownGame() {
    engine::EngineLoop::NotifyApplicationQuit();
    engine::EngineLoop::Shutdown();
    engine::Assets::Shutdown();
}

}  // namespace app
