// Base of the shared assets (tuning and variable assets): plain data objects that live
// outside any scene, from the registry's load until Assets::Shutdown.
#pragma once

#include <string>

#include "engine/content/JsonFields.h"

namespace engine {

class Assets;
class AssetReader;

class ScriptableObject {
public:
    ScriptableObject() = default;
    virtual ~ScriptableObject() = default;
    ScriptableObject(const ScriptableObject&) = delete;
    ScriptableObject& operator=(const ScriptableObject&) = delete;

    /// The asset's unique name ("CurrentCurrency"), fixed when it joins the registry.
    const std::string& name() const { return name_; }
    /// The type name it was registered under ("Int"); empty for an unregistered class.
    const std::string& typeName() const { return typeName_; }
    /// True between OnEnable and OnDisable.
    bool enabled() const { return enabled_; }

    /// Called once, after every asset of the load is in the registry (so other assets can
    /// be looked up), or at once for assets made with Assets::Create.
    virtual void OnEnable() {}
    /// Called once at Assets::Shutdown.
    virtual void OnDisable() {}

    /// Reads the asset's own fields from its JSON object (which also holds "type" and
    /// "name"); `where` points at that object. Report problems through `errors`: an asset
    /// that reports any is skipped. The default reads nothing.
    virtual void Load(const Json& data, ContentErrors& errors, const JsonPointer& where);

private:
    friend class Assets;
    friend class AssetReader;
    std::string name_;
    std::string typeName_;
    bool enabled_ = false;
};

}  // namespace engine
