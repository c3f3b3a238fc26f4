#include "app/GameBoot.h"

#include "app/SandboxScene.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/math/Random.h"
#include "engine/objects/EngineLoop.h"
#include "engine/platform/Application.h"
#include "game/GameSetup.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace app {

namespace {

// The folders every content folder has. A run over anything else would build empty levels
// and look like a working game.
constexpr const char* kContentFolders[] = {"levels", "assets", "MetaData"};

}  // namespace

std::string ContentFolderProblem(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        return "content folder '" + root.string() + "' does not exist";
    }
    for (const char* folder : kContentFolders) {
        if (!std::filesystem::is_directory(root / folder, ec)) {
            return "'" + root.string() + "' is not a content folder: it has no " + folder +
                   "/ (--content takes the content folder itself)";
        }
    }
    return {};
}

void BootGame(const BootOptions& o) {
    if (!o.contentDir.empty()) engine::Resources::SetContentRoot(o.contentDir);
    if (const std::string problem = ContentFolderProblem(engine::Resources::ContentRoot());
        !problem.empty()) {
        throw std::runtime_error(problem);
    }
    engine::Application::SetOffline(o.offline);
    engine::Random::InitState(static_cast<std::uint32_t>(o.seed));
    game::RegisterGame({o.headless});
    // The game registers once a process; a boot after ShutdownGame (the bot bench's runs) finds
    // its assets released and reads them again, so every run starts from the content as shipped.
    if (engine::Assets::All().empty()) engine::Assets::LoadContent();
    RegisterSandboxScene();
}

void ShutdownGame() {
    engine::EngineLoop::NotifyApplicationQuit();
    engine::EngineLoop::Shutdown();
    engine::Assets::Shutdown();
}

}  // namespace app
