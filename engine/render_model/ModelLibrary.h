// The shipped models by name ("butler" is content/models/butler.json), read once and shared, and
// the check of a folder of model files.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render_model/ModelDescription.h"

namespace engine {

class ModelLibrary {
public:
    /// Folder of the model files under the content root, and the shared materials' file in it.
    static constexpr const char* kFolder = "models";
    static constexpr const char* kMaterialsFile = "materials.json";

    /// The model called `name`, or null (logged once, with every problem in the file) when it is
    /// missing or broken: the caller then shows its plain stand-in.
    static std::shared_ptr<const ModelDescription> Get(std::string_view name);
    /// A shared material by name, or null when there is none.
    static const Material* FindMaterial(std::string_view name);
    /// Forgets what was read (a test or tool that switches the content root).
    static void Clear();

    /// Reads every model file of `folder` (a content copy's models/) and reports each problem;
    /// files are read confined to `contentRoot`. Returns the number of models read.
    static int CheckFolder(const std::filesystem::path& contentRoot, ContentErrors& errors);
};

}  // namespace engine
