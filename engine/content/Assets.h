// The shared-assets registry: tuning and variable assets loaded once per run from the JSON
// files under content/assets/, found by unique name, and kept through scene changes until
// Shutdown. Main-thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/JsonFields.h"
#include "engine/content/ScriptableObject.h"

namespace engine {

class Assets {
public:
    using Factory = std::function<std::shared_ptr<ScriptableObject>()>;

    /// Lets asset files say {"type": typeName, ...} to make a T. Registering the same T under
    /// the same name again does nothing; reusing a name for another class throws
    /// std::invalid_argument. Registrations outlive Shutdown.
    template <class T>
    static void RegisterType(std::string typeName) {
        static_assert(std::is_base_of_v<ScriptableObject, T>,
                      "assets derive from ScriptableObject");
        RegisterFactory(std::move(typeName), typeid(T), [] { return std::make_shared<T>(); });
    }

    /// Loads every *.json file under `dir` (recursively, in path order). A file holds one
    /// asset object {"type": "Int", "name": "CurrentCurrency", ...fields} or an array of them.
    /// Problems (unreadable file, bad JSON, unknown type, missing or duplicate name, bad
    /// fields) are logged as errors naming the file and JSON pointer and skip only the asset
    /// concerned. When all files are read, each new asset gets OnEnable once, in load order.
    /// Returns the problems found.
    static ContentErrors LoadDirectory(const std::filesystem::path& dir);

    /// LoadDirectory of `assets/` in the content folder (Resources::ContentRoot).
    static ContentErrors LoadContent();

    /// Reads `dir` as LoadDirectory does and adds every problem to `errors`, without
    /// registering or enabling anything (for the content checker). Names are checked for
    /// duplicates within `dir` only.
    static void Validate(const std::filesystem::path& dir, ContentErrors& errors);

    /// The asset named `name` when it is a T; otherwise nullptr and a warning saying whether
    /// it is missing or of another type.
    template <class T>
    static std::shared_ptr<T> Get(std::string_view name) {
        std::shared_ptr<ScriptableObject> asset = Find(name);
        if (!asset) {
            WarnMissing(name);
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) WarnWrongType(*asset, typeid(T));
        return typed;
    }

    /// The asset named `name`, or nullptr (no warning).
    static std::shared_ptr<ScriptableObject> Find(std::string_view name);

    /// Makes a T at run time (or in a test), registers it under `name` and enables it at once.
    /// Throws std::invalid_argument when `name` is empty or already taken.
    template <class T>
    static std::shared_ptr<T> Create(std::string name) {
        static_assert(std::is_base_of_v<ScriptableObject, T>,
                      "assets derive from ScriptableObject");
        auto asset = std::make_shared<T>();
        Adopt(asset, std::move(name), typeid(T));
        return asset;
    }

    /// Every registered asset in the order it joined.
    static const std::vector<std::shared_ptr<ScriptableObject>>& All();

    /// Calls OnDisable on every asset (newest first) and empties the registry. Holders of an
    /// asset keep a valid, disabled object.
    static void Shutdown();

private:
    static void RegisterFactory(std::string typeName, std::type_index type, Factory factory);
    static void Adopt(std::shared_ptr<ScriptableObject> asset, std::string name,
                      std::type_index type);
    static void WarnMissing(std::string_view name);
    static void WarnWrongType(const ScriptableObject& asset, std::type_index wanted);
};

}  // namespace engine
