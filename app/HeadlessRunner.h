// The headless runner: the game loop on a virtual clock, no window, for tests,
// replays and benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace app {

struct HeadlessOptions {
    bool headless = false;
    int frames = 600;
    std::uint64_t seed = 1;
    /// Where the desktop starts too; the engine's test scene is "Sandbox".
    std::string scene = "Splash";
    double dt = 1.0 / 60.0;
    bool offline = false;
    std::string contentDir;
};

void AddHeadlessOptions(CLI::App& cli, HeadlessOptions& options);

/// Runs the loop and prints a summary line starting with "frames=N". Returns the exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace app
