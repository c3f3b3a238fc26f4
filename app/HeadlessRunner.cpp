#include "app/HeadlessRunner.h"

#include "app/GameBoot.h"
#include "engine/objects/EngineLoop.h"
#include "engine/system/Log.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>
#include <iostream>

namespace app {

void AddHeadlessOptions(CLI::App& cli, HeadlessOptions& o) {
    cli.add_flag("--headless", o.headless, "Run without a window on a virtual clock");
    cli.add_option("--frames", o.frames, "Frames to run headless")->check(CLI::Range(1, 100000000));
    cli.add_option("--seed", o.seed, "Seed of the game's random source");
    cli.add_option("--scene", o.scene,
                   "Scene to load first: Splash (the default, where the game starts), MainMenu, "
                   "Gameplay, or Sandbox (an engine test scene)");
    cli.add_option("--dt", o.dt, "Seconds of virtual time per headless frame")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_flag("--offline", o.offline, "Behave as if there were no internet connection");
    cli.add_option("--content", o.contentDir,
                   "The content folder itself (the one holding levels/, assets/ and MetaData/); "
                   "default: the content/ folder next to the binary");
}

int RunHeadless(const HeadlessOptions& o) {
    BootGame({o.contentDir, o.offline, o.seed, true});
    if (!engine::SceneManager::HasScene(o.scene)) {
        std::cerr << "magpie: unknown scene '" << o.scene << "'\n";
        return 2;
    }
    engine::EngineLoop::SetClock(std::make_unique<engine::VirtualClock>());
    engine::SceneManager::LoadScene(o.scene);
    // Frame 0 only performs the load, so the scene's first real frame is frame 1.
    engine::EngineLoop::StepVirtual(0);
    for (int i = 1; i < o.frames; ++i) engine::EngineLoop::StepVirtual(o.dt);

    const std::string summary =
        fmt::format("frames={} time={:.3f} scene={} objects={} seed={}", engine::Time::frameCount(),
                    engine::Time::timeAsDouble(), engine::SceneManager::GetActiveScene().name(),
                    engine::SceneManager::GetActiveScene().objectCount(), o.seed);
    ShutdownGame();
    std::cout << summary << std::endl;
    return 0;
}

}  // namespace app
