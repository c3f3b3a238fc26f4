// Appending service events as JSON lines.
#include "game/services/JsonLinesLog.h"

#include <exception>
#include <fstream>
#include <string>

#include "engine/system/Log.h"
#include "engine/system/Paths.h"

namespace game {

std::filesystem::path JsonLinesLog::PathOf(std::string_view fileName) {
    return engine::Paths::StateDir() / std::string(fileName);
}

void JsonLinesLog::Append(std::string_view service, std::string_view fileName,
                          const engine::Json& event) {
    std::filesystem::path path;
    try {
        path = PathOf(fileName);
    } catch (const std::exception& e) {
        engine::Log::Warning("{}: no state folder, event dropped: {}", service, e.what());
        return;
    }
    // Opened per event: events are rare, and the folder may change between runs of a test
    // binary (--data-dir), so nothing is cached.
    std::ofstream out(path, std::ios::app);
    out << event.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) engine::Log::Warning("{}: could not write {}", service, path.string());
}

}  // namespace game
