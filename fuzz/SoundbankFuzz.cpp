// Fuzz entry: a sound bank read and every recipe in it rendered (at a low rate, so long clips
// stay quick; the conversions are the same at any rate).
#include <cstddef>
#include <cstdint>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/JsonFields.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    magpie::fuzz::InitOnce();
    engine::ContentErrors errors("fuzz.json");
    const auto json = engine::ParseJson(magpie::fuzz::AsText(data, size), errors);
    if (!json) return 0;
    engine::SoundBank bank;
    bank.Read(*json, errors);
    for (const std::string& name : bank.Names()) {
        if (const engine::SoundRecipe* recipe = bank.Recipe(name)) recipe->Synthesize(2000);
    }
    return 0;
}
