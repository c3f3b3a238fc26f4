// What every front end does before its first frame and after its last: content,
// settings, the seeded random source, asset types and the game's scenes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

struct BootOptions {
    std::string contentDir;  // empty: the content/ folder found next to the binary
    bool offline = false;
    std::uint64_t seed = 1;
    bool headless = false;
};

/// Why `root` cannot be the game's content folder (missing, or without levels/, assets/ and
/// MetaData/), or empty when it can.
std::string ContentFolderProblem(const std::filesystem::path& root);

/// Throws std::runtime_error, before anything is registered, when the content folder in use
/// is not one (see ContentFolderProblem).
void BootGame(const BootOptions& options);
/// Quits the application (saving preferences), tears the engine down, releases assets.
void ShutdownGame();

}  // namespace app
