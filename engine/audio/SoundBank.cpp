// Bank loading and the clip cache.
#include "engine/audio/SoundBank.h"

#include "engine/system/Log.h"
#include "engine/content/Resources.h"

namespace engine {

// Keeps two maps under the same names: recipes parsed from JSON, and clips rendered from them on
// demand. Load parses a file and hands it to Read, which fills the recipes; Clip looks in the
// cache first and synthesises on a miss. Replacing a recipe drops its cached clip, so the next
// request renders the new one.
void SoundBank::Read(const Json& json, ContentErrors& errors) {
    if (!RequireObject(json, errors)) return;
    const Json* sounds = ObjectField(json, "sounds", errors);
    if (sounds == nullptr) return;
    for (const auto& [name, value] : sounds->items()) {
        SoundRecipe recipe;
        recipe.name = name;
        // A recipe that fails leaves an earlier one of the same name, and its clip, in place.
        if (!SoundRecipe::Read(value, recipe, errors, JsonPointer() / "sounds" / name)) continue;
        clips_.erase(name);
        recipes_[name] = std::move(recipe);
    }
}

ContentErrors SoundBank::Load(std::string_view path) {
    ContentErrors errors{std::string(path)};
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        errors.Add(std::string(path), "", "sound bank not found");
    } else if (std::optional<Json> json = ParseJson(*text, errors)) {
        Read(*json, errors);
    }
    errors.LogAll();
    return errors;
}

const SoundRecipe* SoundBank::Recipe(std::string_view name) const {
    auto it = recipes_.find(name);
    return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : recipes_) names.push_back(name);
    return names;
}

std::shared_ptr<const AudioClip> SoundBank::Clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const SoundRecipe* recipe = Recipe(name);
    if (recipe == nullptr) {
        Log::Warning("Sound bank has no recipe \"{}\"", name);
        // The miss is not cached, so a later Read can still supply the name.
        return nullptr;
    }
    auto clip = recipe->Synthesize();
    clips_.emplace(std::string(name), clip);
    return clip;
}

SoundBank& SoundBank::Default() {
    // Built on first call and never deleted, so the reference stays valid through static
    // destruction.
    static SoundBank* bank = [] {
        auto* b = new SoundBank();
        b->Load("sound/soundbank");
        return b;
    }();
    return *bank;
}

}  // namespace engine
