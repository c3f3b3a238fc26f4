// The local stand-ins' shared sink: one JSON object per line, appended to a named file in the
// user's state folder, so a run's service traffic can be read back by tools and tests.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/content/JsonFields.h"

namespace game {

/// Each event is appended and flushed at once, so a crash or a test sees every event sent so
/// far. A folder that cannot be written is logged as a warning (naming `service`) and the game
/// goes on.
class JsonLinesLog {
public:
    JsonLinesLog() = delete;

    /// engine::Paths::StateDir() / fileName (honours --data-dir). Throws when the folder
    /// cannot be made.
    static std::filesystem::path PathOf(std::string_view fileName);
    static void Append(std::string_view service, std::string_view fileName,
                       const engine::Json& event);
};

}  // namespace game
