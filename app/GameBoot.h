// What every front end does before its first frame and after its last: content,
// settings, the seeded random source, asset types and the game's scenes.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct BootOptions {
    std::string contentDir;  // empty: the content/ folder found next to the binary
    bool offline = false;
    std::uint64_t seed = 1;
    bool headless = false;
};

void BootGame(const BootOptions& options);
/// Quits the application (saving preferences), tears the engine down, releases assets.
void ShutdownGame();

}  // namespace app
