// The local stand-ins' shared sink: one JSON object per line, appended to a named file in the
// user's state folder, so a run's service traffic can be read back by tools and tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/content/JsonFields.h"

namespace game {

/// Each event is appended and flushed at once, so a crash or a test sees every event sent so
/// far. Files are private to the user (0600). A file that would grow past kMaxFileBytes is
/// moved to RotatedPathOf(path), replacing the one there, and a new file is started, so the
/// logs never take more than twice that much. A folder that cannot be written is logged as a
/// warning (naming `service`) and the game goes on.
class JsonLinesLog {
public:
    JsonLinesLog() = delete;

    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    /// Where the previous generation of the file at `path` is kept: path + ".1".
    static std::filesystem::path RotatedPathOf(const std::filesystem::path& path);

    /// engine::Paths::StateDir() / fileName (honours --data-dir). Throws when the folder
    /// cannot be made.
    static std::filesystem::path PathOf(std::string_view fileName);
    static void Append(std::string_view service, std::string_view fileName,
                       const engine::Json& event);
};

}  // namespace game
