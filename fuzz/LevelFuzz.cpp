// Fuzz entry: a level file through the reader, then (when it reads cleanly) built and
// navmesh-baked as the content check does.
#include <cstddef>
#include <cstdint>

#include "engine/objects/EngineLoop.h"
#include "engine/content/JsonFields.h"
#include "engine/content/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/LevelCatalogue.h"
#include "game/levels/LevelFileReader.h"
#include "game/levels/LevelReachability.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    magpie::fuzz::InitOnce();
    static const auto prices = [] {
        engine::ContentErrors ignored;
        return game::levels::LevelCatalogue::Load(engine::Resources::ContentRoot(), ignored);
    }();
    engine::ContentErrors errors;
    if (auto level = game::levels::LevelFileReader::Read(magpie::fuzz::AsText(data, size),
                                                         "fuzz.json", errors, prices)) {
        game::levels::LevelReachability::Check(*level, errors);
    }
    engine::EngineLoop::Shutdown();
    return 0;
}
