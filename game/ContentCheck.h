// Checks of the content people edit by hand — the item catalogue and its icons, the tuning
// assets and the sound banks — reporting each problem with its file and line or JSON pointer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonFields.h"
#include "game/persistence/ItemData.h"

namespace engine {
class SoundBank;
}

namespace game {

/// What the game's catalogue reader gets from one catalogue text.
struct CatalogueReadResult {
    std::vector<ItemData> items;
    /// The reader's answer: every registered section had a data line.
    bool sectionsComplete = false;
    /// The registered sections the text gave no data line, in name order.
    std::vector<std::string> sectionsWithoutData;
};

/// What one run of the check looked at.
struct ContentCheckCounts {
    int items = 0;   ///< catalogue item rows
    int levels = 0;  ///< level files
    int sounds = 0;  ///< named sounds in the sound banks
    int models = 0;  ///< model files read cleanly
};

class ContentCheck {
public:
    ContentCheck() = delete;

    /// Registers every asset class content files may name: the shared variables plus the
    /// catalogue's and the sound settings' classes. Calling again does nothing.
    static void RegisterAssetTypes();

    /// Checks each path: a folder as a whole content folder; a file under an "assets" folder
    /// as a tuning-asset file; a ".json" file under a "sound" folder as a sound bank; any other
    /// file as a catalogue text. No paths: the shipped content folder.
    static engine::ContentErrors Check(const std::vector<std::filesystem::path>& paths);
    /// The same, adding to `counts` what was checked.
    static engine::ContentErrors Check(const std::vector<std::filesystem::path>& paths,
                                       ContentCheckCounts& counts);

    /// A content folder: its shipped catalogue (named by the "DefaultMetaFileName" asset) with
    /// its icons, every asset under assets/, every sound bank under sound/, and the sound
    /// settings against the banks and the keys the game plays.
    static void CheckContentFolder(const std::filesystem::path& root,
                                   engine::ContentErrors& errors);
    static void CheckContentFolder(const std::filesystem::path& root,
                                   engine::ContentErrors& errors, ContentCheckCounts& counts);

    /// One catalogue text, reported against `file`: layout (blank or misplaced section lines,
    /// sections left open, sections with no rows) and every "[Inventory]" row (price, id,
    /// duplicates, icon under `contentRoot`/CollectableIcons/). Returns the item rows checked.
    static int CheckCatalogue(std::string_view text, const std::string& file,
                               const std::filesystem::path& contentRoot,
                               engine::ContentErrors& errors);

    /// Every animator controller under `root`/anim/, read as the game reads it.
    static void CheckAnimations(const std::filesystem::path& root, engine::ContentErrors& errors);
    /// One animator controller file: bad JSON, states, transitions and events.
    static void CheckAnimation(const std::filesystem::path& file, engine::ContentErrors& errors);

    /// Reads one sound bank file into `bank`, reporting bad JSON and bad recipes.
    static void ReadSoundBank(const std::filesystem::path& file, engine::SoundBank& bank,
                              engine::ContentErrors& errors);

    /// Reads a catalogue file with the game's own reader (icons from the shipped content).
    /// Nothing when the file cannot be read.
    static std::optional<CatalogueReadResult> ReadCatalogueFile(const std::filesystem::path& file);
    /// The same, for a catalogue text already read.
    static CatalogueReadResult ReadCatalogueText(std::string_view text);
};

}  // namespace game
