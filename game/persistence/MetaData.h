// The item catalogue reader: which catalogue text resource to read, and the section-by-section
// parse that fills the catalogue asset the inventory looks prices and icons up in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "game/core/IMetaDataLoader.h"
#include "game/persistence/ItemData.h"
#include "game/persistence/variables/DBString.h"
#include "game/persistence/variables/String.h"

namespace game {

/// One line of a catalogue text as the reader classifies it.
struct CatalogueLine {
    enum class Kind { Section, Columns, Data, End };
    Kind kind;
    /// 1-based line number in the text.
    int number;
    /// The name of the section the line belongs to (its own first field for a section line).
    std::string_view section;
    /// The line's comma-separated fields, empty ones kept (no quoting).
    const std::vector<std::string>& fields;
};

class MetaData : public engine::ScriptableObject, public IMetaDataLoader {
public:
    /// Handles one data line of a section, given the line's comma-separated fields.
    using ParseAction = void (MetaData::*)(const std::vector<std::string>& elements);

    /// The section whose lines are collectable items, and the line that closes any section.
    static constexpr std::string_view kInventorySection = "[Inventory]";
    static constexpr std::string_view kEndLine = "[END]";

    /// Name of the catalogue resource shipped with the game.
    std::shared_ptr<BaseArchitecture::Variables::String> DefaultMetaFileName;
    /// Run time: name of the resource actually read.
    std::shared_ptr<BaseArchitecture::Variables::String> LoadedMetaFileName;
    /// Name of the resource to read, remembered in the stored preferences.
    std::shared_ptr<BaseArchitecture::Variables::DBString> MetaFileNameToLoad;
    /// Receives the parsed items.
    std::shared_ptr<game::CollectableInventoryData> CollectableInventoryData;

    /// Empties the item list, registers the "[Inventory]" action and, when no resource is
    /// chosen yet, chooses (and stores) the default one.
    void Init() override;
    /// Reads the chosen catalogue, or the default one when the chosen resource does not exist.
    /// False (logged) only when neither exists.
    bool LoadData() override;
    /// Parses one catalogue text. True when every registered section had a data line.
    /// Rows whose problems are logged in full; later rows' lines are counted and summed up
    /// in one "... and N more like it" line.
    static constexpr std::size_t kRowsLoggedInFull = 10;
    bool LoadDataUsingCSV(std::string_view data);

    /// Walks `data` line by line exactly as LoadDataUsingCSV reads it: a section line, the
    /// column line after it, data lines, then the end line; the line after an end line is the
    /// next section line, even when it is blank. Also used by the content check.
    static void ReadCatalogue(std::string_view data,
                              const std::function<void(const CatalogueLine&)>& onLine);
    /// The fields of one line, split at every ",".
    static std::vector<std::string> SplitFields(std::string_view line);

    /// The "[Inventory]" action: one item from its id and price (the id also names the icon).
    void LoadCollectableInventoryData(const std::vector<std::string>& elements);
    /// An action that ignores its line.
    void Empty(const std::vector<std::string>& elements);

    const std::map<std::string, ParseAction, std::less<>>& metaDataParseActions() const {
        return _metaDataParseActions;
    }

    /// Asset file fields: "DefaultMetaFileName", "LoadedMetaFileName", "MetaFileNameToLoad"
    /// and "CollectableInventoryData", each the name of the asset to use.
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
    /// Resolves the asset names read by Load (other assets are registered by then).
    void OnEnable() override;

private:
    std::map<std::string, ParseAction, std::less<>> _metaDataParseActions;

    std::string defaultMetaFileNameAsset_;
    std::string loadedMetaFileNameAsset_;
    std::string metaFileNameToLoadAsset_;
    std::string collectableInventoryDataAsset_;
};

}  // namespace game
