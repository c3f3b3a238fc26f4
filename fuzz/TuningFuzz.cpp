// Fuzz entry: a tuning-asset file, validated the way check-content and the game's asset
// loading read the assets folder.
#include <cstddef>
#include <cstdint>

#include "engine/content/Assets.h"
#include "engine/content/JsonFields.h"
#include "fuzz/FuzzSupport.h"
#include "game/ContentCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    magpie::fuzz::InitOnce();
    static const bool registered = [] {
        game::ContentCheck::RegisterAssetTypes();
        return true;
    }();
    (void)registered;
    const auto dir = magpie::fuzz::ScratchDir() / "assets";
    magpie::fuzz::WriteFile(dir / "fuzz.json", magpie::fuzz::AsText(data, size));
    engine::ContentErrors errors;
    engine::Assets::Validate(dir, errors);
    return 0;
}
