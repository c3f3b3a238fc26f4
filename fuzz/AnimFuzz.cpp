// Fuzz entry: an animator controller file.
#include <cstddef>
#include <cstdint>

#include "engine/anim/AnimatorController.h"
#include "engine/content/JsonFields.h"
#include "fuzz/FuzzSupport.h"

// Parses the input as JSON and passes it to the controller parser only if that yields a value;
// both stages report into one error list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    magpie::fuzz::InitOnce();
    engine::ContentErrors errors("fuzz.json");
    if (const auto json = engine::ParseJson(magpie::fuzz::AsText(data, size), errors)) {
        engine::AnimatorController::Parse(*json, errors);
    }
    return 0;
}
