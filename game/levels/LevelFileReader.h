// Reads and checks level files: every field's type, the kinds against the prefab registry,
// door references, start-point completeness and (when given a catalogue) the loot's item ids
// and whether the loot placed is worth the target.
// Problems are reported as "FILE: /json/pointer: message"; nothing here throws on bad data.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/JsonFields.h"
#include "game/levels/LevelFile.h"

namespace game::levels {

class LevelFileReader {
public:
    /// The catalogue price of an item id, or nothing for an id the catalogue does not hold.
    /// An empty function skips the item checks (ids and the loot-versus-target sum).
    using ItemPrice = std::function<std::optional<int>(std::string_view itemId)>;

    /// Resource path of shipped level `index` ("levels/level3").
    static std::string ResourcePath(int index);

    /// Parses `text` as the level file named `source` (used in messages). Returns the level
    /// only when no error was found; every problem is added to `errors`.
    static std::optional<LevelFile> Read(std::string_view text, const std::string& source,
                                         engine::ContentErrors& errors,
                                         const ItemPrice& itemPrice = {});

    /// Loads the resource at `resourcePath` (under the content folder) and reads it. The
    /// messages name the file as "content/" + path + ".json".
    static std::optional<LevelFile> Load(const std::string& resourcePath,
                                         engine::ContentErrors& errors,
                                         const ItemPrice& itemPrice = {});
};

}  // namespace game::levels
