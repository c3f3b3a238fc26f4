// The content check of the level files: each file reads cleanly (types, kinds, references,
// start points, catalogue ids, loot worth the target) and, once built, every loot item, the
// deposit machine and every patrol point stand on the navmesh, reachable from every start point.
#pragma once

#include <filesystem>

#include "engine/content/JsonFields.h"

namespace game::levels {

class LevelCheck {
public:
    /// Checks content/levels/level0.json … level5.json of the content folder in use.
    /// Returns how many level files were found and checked.
    static int CheckLevels(engine::ContentErrors& errors);
    /// Same, for the content folder at `contentRoot` (a broken copy, in tests), pricing loot
    /// from the shipped catalogue file under it.
    static int CheckLevels(const std::filesystem::path& contentRoot,
                           engine::ContentErrors& errors);
    /// Same, pricing loot from `catalogueFile` (the catalogue the folder's assets choose).
    static int CheckLevels(const std::filesystem::path& contentRoot,
                           const std::filesystem::path& catalogueFile,
                           engine::ContentErrors& errors);
};

}  // namespace game::levels
