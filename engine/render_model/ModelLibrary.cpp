// Model files are read on first use; a broken one is reported once and then stays refused.
#include "engine/render_model/ModelLibrary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/system/Log.h"

namespace engine {

namespace {

struct Library {
    bool materialsRead = false;
    MaterialTable materials;
    std::map<std::string, std::shared_ptr<const ModelDescription>, std::less<>> models;
};

// Function-local static, so the cache is built on the first call and then shared by Get,
// SharedMaterials and Clear.
Library& TheLibrary() {
    static Library library;
    return library;
}

std::string PathOf(std::string_view name) {
    return std::string(ModelLibrary::kFolder) + "/" + std::string(name) + ".json";
}

// Used both by the cached path and by CheckFolder. Absent text gives an empty table and adds no
// error here, so a caller that wants a missing file reported must add that itself, as CheckFolder
// does. Text that does not parse also ends in an empty table.
MaterialTable ReadMaterials(const std::optional<std::string>& text, const std::string& file,
                            ContentErrors& errors) {
    errors.SetFile(file);
    if (!text) return {};
    if (std::optional<Json> json = ParseJson(*text, errors)) {
        return ModelDescription::ParseMaterials(*json, errors);
    }
    return {};
}

const MaterialTable& SharedMaterials() {
    Library& library = TheLibrary();
    if (!library.materialsRead) {
        // Set before the read, so a missing or broken materials file is tried once and its empty
        // table is then kept until Clear.
        library.materialsRead = true;
        const std::string file = PathOf("materials");
        ContentErrors errors;
        library.materials = ReadMaterials(Resources::LoadText(file), file, errors);
        errors.LogAll();
    }
    return library.materials;
}

std::shared_ptr<const ModelDescription> ParseModel(const std::string& text, std::string_view name,
                                                   const MaterialTable& materials,
                                                   ContentErrors& errors) {
    std::shared_ptr<const ModelDescription> model;
    if (std::optional<Json> json = ParseJson(text, errors)) {
        model = ModelDescription::Parse(*json, materials, errors);
    }
    // A model without a name of its own takes the one it was asked for, or its file stem in
    // CheckFolder. The parsed model is const, so the name is set on a copy.
    if (model && model->name.empty()) {
        auto named = std::make_shared<ModelDescription>(*model);
        named->name = std::string(name);
        model = named;
    }
    return model;
}

}  // namespace

std::shared_ptr<const ModelDescription> ModelLibrary::Get(std::string_view name) {
    Library& library = TheLibrary();
    // A hit may hold null: the key's presence, not the pointer, tells that this name was tried
    // before.
    if (auto it = library.models.find(name); it != library.models.end()) return it->second;
    const MaterialTable& materials = SharedMaterials();
    const std::string file = PathOf(name);
    std::shared_ptr<const ModelDescription> model;
    if (std::optional<std::string> text = Resources::LoadText(file)) {
        ContentErrors errors(file);
        model = ParseModel(*text, name, materials, errors);
        errors.LogAll();
    } else {
        Log::Error("Model \"{}\" not found ({})", name, file);
    }
    // Stored even when null, which keeps later calls for a broken or missing model from reading
    // the file and logging again.
    library.models.emplace(std::string(name), model);
    return model;
}

const Material* ModelLibrary::FindMaterial(std::string_view name) {
    const MaterialTable& materials = SharedMaterials();
    auto it = materials.find(name);
    // The pointer leads into the cached table, so it must not be kept past Clear.
    return it == materials.end() ? nullptr : &it->second;
}

// Also resets materialsRead, so the next Get or FindMaterial reads the materials again. Models
// already handed out live on through their shared_ptr.
void ModelLibrary::Clear() { TheLibrary() = Library{}; }

// Works on local tables and leaves the cache untouched, so a folder can be checked without
// changing what Get returns.
int ModelLibrary::CheckFolder(const std::filesystem::path& contentRoot, ContentErrors& errors) {
    namespace fs = std::filesystem;
    const fs::path dir = contentRoot / kFolder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return 0;  // a content copy may hold no models
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json" && entry.path().filename() != kMaterialsFile) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    const fs::path materialsFile = dir / kMaterialsFile;
    MaterialTable materials;
    if (fs::exists(materialsFile, ec)) {
        ContentErrors materialErrors;
        const std::optional<std::string> text = Resources::ReadConfined(contentRoot, materialsFile);
        if (!text) materialErrors.Add(materialsFile.string(), "", "cannot be read inside the content folder");
        materials = ReadMaterials(text, materialsFile.string(), materialErrors);
        errors.Append(materialErrors);
    }
    int read = 0;
    for (const fs::path& file : files) {
        const std::optional<std::string> text = Resources::ReadConfined(contentRoot, file);
        if (!text) {
            errors.Add(file.string(), "", "cannot be read inside the content folder");
            continue;
        }
        ContentErrors fileErrors(file.string());
        // Counts each file that yields a model, whatever errors were added along the way.
        if (ParseModel(*text, file.stem().string(), materials, fileErrors)) ++read;
        errors.Append(fileErrors);
    }
    return read;
}

}  // namespace engine
