// Fuzz entry: a catalogue text through the game's reader and through the content check.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/content/JsonFields.h"
#include "engine/content/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/ContentCheck.h"
#include "game/persistence/MetaData.h"

// Runs one text through two consumers in turn, first the reader with a fresh inventory, then the
// content check with its own error list, and returns 0 whatever errors are collected.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    magpie::fuzz::InitOnce();
    // A view of the caller's bytes, not a copy, and not null-terminated.
    const auto text = magpie::fuzz::AsText(data, size);
    auto inventory = std::make_shared<game::CollectableInventoryData>();
    game::MetaData reader;
    reader.CollectableInventoryData = inventory;
    reader.Init();
    reader.LoadDataUsingCSV(text);
    engine::ContentErrors errors;
    game::ContentCheck::CheckCatalogue(text, "fuzz.csv", engine::Resources::ContentRoot(), errors);
    return 0;
}
