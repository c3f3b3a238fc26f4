// The shared-assets registry: type factories, the loader for content/assets/*.json, and
// the assets themselves with their enable/disable lifetime.
#include "engine/content/Assets.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "engine/system/Log.h"
#include "engine/content/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Holds one process-wide registry of asset types and shared assets, and fills it from JSON.
// Factories have to be registered before loading. LoadDirectory has AssetReader build a list of
// new assets, publishes them by name and then enables them, while Validate runs the same reader
// and publishes nothing. Assets made in code join through Adopt. Shutdown disables assets in
// reverse order and clears them and their names, but keeps the registered types.
struct TypeEntry {
    std::type_index type;
    Assets::Factory factory;
};

using NameOrigins = std::map<std::string, std::string, std::less<>>;  // asset name → its file

// The two type maps are inverses: name to factory, and class back to name. The vector keeps the
// order of arrival for Shutdown, byName serves lookups, and origins records where each name was
// first defined for duplicate messages.
struct Registry {
    std::map<std::string, TypeEntry, std::less<>> types;
    std::unordered_map<std::type_index, std::string> typeNames;
    std::vector<std::shared_ptr<ScriptableObject>> assets;
    std::map<std::string, std::shared_ptr<ScriptableObject>, std::less<>> byName;
    NameOrigins origins;
};

// Built on first use, so a factory registered during static initialisation already finds a
// constructed registry.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// Reading lives in a class so it may set the private name and type of new assets.
class AssetReader {
public:
    AssetReader(ContentErrors& errors, NameOrigins& origins) : errors_(errors), origins_(origins) {}

    // Every asset in the *.json files under `dir` that read without a problem.
    std::vector<std::shared_ptr<ScriptableObject>> ReadDirectory(const fs::path& dir) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::recursive_directory_iterator
                 it(dir, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            // A separate error code: a failed check on one entry skips that entry, whereas an
            // error in ec ends the whole walk.
            std::error_code typeError;
            if (it->path().extension() == ".json" && it->is_regular_file(typeError)) {
                files.push_back(it->path());
            }
        }
        if (ec) errors_.Add(dir.string(), "", fmt::format("could not list: {}", ec.message()));
        // Directory order is unspecified. Sorting makes the load order repeatable, and with it
        // which of two duplicate names wins.
        std::sort(files.begin(), files.end());
        root_ = dir;
        for (const fs::path& file : files) ReadFile(file);
        return std::move(assets_);
    }

private:
    void ReadFile(const fs::path& file) {
        // Later problems carry only a JSON pointer and take their file from here, as does the
        // origin recorded for each name.
        errors_.SetFile(file.string());
        // Through the confined reader: a link in the assets folder must not lead outside it.
        auto text = Resources::ReadConfined(root_, file);
        if (!text) {
            errors_.Add(file.string(), "", "could not be read");
            return;
        }
        auto json = ParseJson(*text, errors_);
        if (!json) return;
        if (json->is_array()) {
            for (std::size_t i = 0; i < json->size(); ++i) ReadAsset((*json)[i], JsonPointer() / i);
        } else if (json->is_object()) {
            ReadAsset(*json, JsonPointer());
        } else {
            errors_.Add(JsonPointer(),
                        MismatchMessage("an asset object or an array of them", *json));
        }
    }

    void ReadAsset(const Json& data, const JsonPointer& where) {
        // The error count is the success test. Any problem added from here on, by the field checks
        // or by Load, keeps this asset out while its neighbours still load.
        const std::size_t before = errors_.Count();
        std::string type;
        std::string name;
        if (!RequireObject(data, errors_, where)) return;
        ReadField(data, "type", type, errors_, where);
        ReadField(data, "name", name, errors_, where);
        if (errors_.Count() != before) return;
        if (name.empty()) {
            errors_.Add(where / "name", "must not be empty");
            return;
        }
        const Registry& registry = GetRegistry();
        auto entry = registry.types.find(type);
        if (entry == registry.types.end()) {
            errors_.Add(where / "type", fmt::format("unknown asset type \"{}\"", type));
            return;
        }
        if (auto seen = origins_.find(name); seen != origins_.end()) {
            errors_.Add(where / "name",
                        fmt::format("duplicate asset name \"{}\" (first defined in {})", name,
                                    seen->second));
            return;
        }
        // The name is claimed before Load, so a second asset using it is reported as a duplicate
        // even if this one fails.
        origins_.emplace(name, errors_.File());

        std::shared_ptr<ScriptableObject> asset = entry->second.factory();
        asset->name_ = name;
        asset->typeName_ = type;
        try {
            asset->Load(data, errors_, where);
        } catch (const std::exception& e) {
            // An exception becomes a counted problem, so the check below rejects the asset and
            // reading goes on.
            errors_.Add(where, fmt::format("could not be read: {}", e.what()));
        }
        if (errors_.Count() == before) assets_.push_back(std::move(asset));
    }

    fs::path root_;
    ContentErrors& errors_;
    NameOrigins& origins_;
    std::vector<std::shared_ptr<ScriptableObject>> assets_;
};

namespace {

void Enable(ScriptableObject& asset, bool& enabledFlag) {
    if (enabledFlag) return;
    // Set before the call, so a nested Enable returns at once, and an asset whose OnEnable throws
    // still gets its OnDisable in Shutdown.
    enabledFlag = true;
    try {
        asset.OnEnable();
    } catch (const std::exception& e) {
        Log::Error("Assets: OnEnable of \"{}\" failed: {}", asset.name(), e.what());
    }
}

}  // namespace

void Assets::RegisterFactory(std::string typeName, std::type_index type, Factory factory) {
    Registry& registry = GetRegistry();
    if (auto it = registry.types.find(typeName); it != registry.types.end()) {
        // Registering the same class under the same name again is harmless and keeps the first
        // factory.
        if (it->second.type == type) return;
        throw std::invalid_argument(
            fmt::format("asset type name \"{}\" is already taken by another class", typeName));
    }
    // Must come before the next line, which moves typeName away. For a class registered under two
    // names, emplace keeps the first as the one reported.
    registry.typeNames.emplace(type, typeName);
    registry.types.emplace(std::move(typeName), TypeEntry{type, std::move(factory)});
}

ContentErrors Assets::LoadDirectory(const fs::path& dir) {
    ContentErrors errors;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::Warning("Assets: no asset folder at {}", dir.string());
        return errors;
    }
    Registry& registry = GetRegistry();
    // A working copy that already holds the known names, so a clash with an earlier load is caught
    // too.
    NameOrigins origins = registry.origins;
    auto fresh = AssetReader(errors, origins).ReadDirectory(dir);
    errors.LogAll();
    for (const auto& asset : fresh) {
        registry.assets.push_back(asset);
        registry.byName.emplace(asset->name(), asset);
    }
    registry.origins = std::move(origins);
    // Only now, with every asset findable, may OnEnable look up the others.
    for (const auto& asset : fresh) Enable(*asset, asset->enabled_);
    Log::Info("Assets: loaded {} from {}{}", fresh.size(), dir.string(),
              errors.Empty() ? "" : fmt::format(" ({} problems)", errors.Count()));
    return errors;
}

ContentErrors Assets::LoadContent() {
    return LoadDirectory(Resources::ContentRoot() / "assets");
}

void Assets::Validate(const fs::path& dir, ContentErrors& errors) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.Add(dir.string(), "", "asset folder not found");
        return;
    }
    // Starts without known names, so checking a folder that is already loaded does not report its
    // assets as duplicates. Load runs on each asset, but OnEnable does not.
    NameOrigins origins;
    AssetReader(errors, origins).ReadDirectory(dir);
}

std::shared_ptr<ScriptableObject> Assets::Find(std::string_view name) {
    const Registry& registry = GetRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

void Assets::Adopt(std::shared_ptr<ScriptableObject> asset, std::string name,
                   std::type_index type) {
    Registry& registry = GetRegistry();
    if (name.empty()) throw std::invalid_argument("Assets::Create needs a name");
    // Both checks come before any change, so a throw leaves the registry as it was.
    if (registry.byName.count(name) != 0) {
        throw std::invalid_argument(fmt::format("an asset named \"{}\" already exists", name));
    }
    // A class without a registered factory is accepted; its type name is just not set here.
    if (auto it = registry.typeNames.find(type); it != registry.typeNames.end()) {
        asset->typeName_ = it->second;
    }
    asset->name_ = name;
    registry.origins.emplace(name, "(created at run time)");
    registry.byName.emplace(std::move(name), asset);
    registry.assets.push_back(asset);
    // Comes last, so OnEnable can already find this asset by name.
    Enable(*asset, asset->enabled_);
}

const std::vector<std::shared_ptr<ScriptableObject>>& Assets::All() {
    return GetRegistry().assets;
}

void Assets::Shutdown() {
    Registry& registry = GetRegistry();
    // Names stay findable while OnDisable runs, in case one asset asks for another.
    auto assets = std::move(registry.assets);
    // Makes the list reliably empty after the move, so All returns nothing while the OnDisable
    // calls run.
    registry.assets.clear();
    // Assets that arrived later are disabled before the earlier ones they may have looked up in
    // OnEnable.
    for (auto it = assets.rbegin(); it != assets.rend(); ++it) {
        ScriptableObject& asset = **it;
        if (!asset.enabled_) continue;
        // Cleared first, so an OnDisable that throws is logged and not tried again.
        asset.enabled_ = false;
        try {
            asset.OnDisable();
        } catch (const std::exception& e) {
            Log::Error("Assets: OnDisable of \"{}\" failed: {}", asset.name(), e.what());
        }
    }
    // Drops the registry's own references; an asset still shared elsewhere lives on, disabled.
    registry.byName.clear();
    registry.origins.clear();
}

void Assets::WarnMissing(std::string_view name) {
    Log::Warning("Assets: no asset named \"{}\"", name);
}

void Assets::WarnWrongType(const ScriptableObject& asset, std::type_index wanted) {
    const Registry& registry = GetRegistry();
    auto it = registry.typeNames.find(wanted);
    const std::string wantedName =
        it == registry.typeNames.end() ? "the requested type" : it->second;
    Log::Warning("Assets: \"{}\" is a {}, not {}", asset.name(),
                 asset.typeName().empty() ? "different type" : asset.typeName(), wantedName);
}

}  // namespace engine
