// Catalogue prices for level checks.
#include "game/LevelCatalogue.h"

#include <map>
#include <memory>

#include "engine/content/Resources.h"
#include "game/ContentCheck.h"

namespace game::levels {

LevelFileReader::ItemPrice LevelCatalogue::Load(const std::filesystem::path& contentRoot,
                                                engine::ContentErrors& errors) {
    return Load(contentRoot, contentRoot / (std::string(DefaultCatalogue) + ".csv"), errors);
}

LevelFileReader::ItemPrice LevelCatalogue::Load(const std::filesystem::path& contentRoot,
                                                const std::filesystem::path& file,
                                                engine::ContentErrors& errors) {
    auto prices = std::make_shared<std::map<std::string, int, std::less<>>>();
    // Through the confined reader: a catalogue linked to a file outside the content folder is
    // refused rather than read (its lines would be echoed into the log).
    std::optional<CatalogueReadResult> read;
    if (const auto text = engine::Resources::ReadConfined(contentRoot, file)) {
        read = ContentCheck::ReadCatalogueText(*text);
    }
    if (read) {
        for (const auto& item : read->items) prices->emplace(item.ItemId, item.ItemPrice);
    } else {
        errors.Add(file.string(), "",
                   "item catalogue not readable; level loot cannot be checked");
    }
    return [prices](std::string_view id) -> std::optional<int> {
        const auto it = prices->find(id);
        if (it == prices->end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace game::levels
