// Shared text variable asset (catalogue file names).
#pragma once

#include <string>

#include "engine/content/ScriptableObject.h"

namespace BaseArchitecture::Variables {

/// A shared text asset: components given the same asset read and write one value. When the
/// asset is enabled with ResetToDefaultOnPlay set, Value starts again from DefaultValue.
class String : public engine::ScriptableObject {
public:
    std::string Value;
    std::string DefaultValue;
    bool ResetToDefaultOnPlay = true;

    const std::string& GetValue() const { return Value; }
    virtual void SetValue(std::string value);
    /// Copies the other variable's Value.
    virtual void SetValue(const String& value);

    operator const std::string&() const { return Value; }

    void OnEnable() override;
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
};

}  // namespace BaseArchitecture::Variables
