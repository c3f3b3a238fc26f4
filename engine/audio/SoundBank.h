// The named sound recipes of the game (content/sound/soundbank.json) and the clips made from
// them, synthesised on first request and kept for the run.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/JsonFields.h"

namespace engine {

class SoundBank {
public:
    /// Reads {"sounds": {"name": recipe, ...}} from `json`; bad recipes are reported and skipped.
    void Read(const Json& json, ContentErrors& errors);
    /// Loads a bank file from the content folder ("sound/soundbank"); problems are logged as
    /// errors and returned. Recipes read earlier stay unless the file names them again.
    ContentErrors Load(std::string_view path);

    bool Has(std::string_view name) const { return recipes_.find(name) != recipes_.end(); }
    const SoundRecipe* Recipe(std::string_view name) const;
    std::vector<std::string> Names() const;
    /// The clip for `name`, synthesised once; nullptr with a warning when the bank has no such
    /// recipe.
    std::shared_ptr<const AudioClip> Clip(std::string_view name);

    /// The game's bank, loaded from "sound/soundbank" on first use.
    static SoundBank& Default();

private:
    std::map<std::string, SoundRecipe, std::less<>> recipes_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
