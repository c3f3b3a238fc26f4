// Item prices for level checks, read with the game's own catalogue reader from the shipped
// catalogue under a content folder.
#pragma once

#include <filesystem>

#include "game/levels/LevelFileReader.h"

namespace game::levels {

class LevelCatalogue {
public:
    /// Resource name of the shipped catalogue (the "DefaultMetaFileName" asset's value).
    static constexpr const char* DefaultCatalogue = "MetaData/Catalogue";

    /// A price lookup over the catalogue in `contentRoot`; every id is unknown (and an error
    /// is added to `errors`) when the catalogue cannot be read.
    static LevelFileReader::ItemPrice Load(const std::filesystem::path& contentRoot,
                                           engine::ContentErrors& errors);
    /// The same over `catalogueFile`, a file inside `contentRoot` (the catalogue the folder's
    /// assets choose); errors name that file.
    static LevelFileReader::ItemPrice Load(const std::filesystem::path& contentRoot,
                                           const std::filesystem::path& catalogueFile,
                                           engine::ContentErrors& errors);
};

}  // namespace game::levels
