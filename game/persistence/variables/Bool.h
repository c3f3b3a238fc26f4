// Shared boolean variable asset (level-target flag, power-up switches).
#pragma once

#include "engine/content/ScriptableObject.h"

namespace BaseArchitecture::Variables {

/// A shared boolean asset: components given the same asset read and write one value. When the
/// asset is enabled with ResetToDefaultOnPlay set, Value starts again from DefaultValue.
class Bool : public engine::ScriptableObject {
public:
    bool Value = false;
    bool DefaultValue = false;
    bool ResetToDefaultOnPlay = true;

    bool GetValue() const { return Value; }
    virtual void SetValue(bool value);
    /// Copies the other variable's Value.
    virtual void SetValue(const Bool& value);

    operator bool() const { return Value; }

    void OnEnable() override;
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
};

}  // namespace BaseArchitecture::Variables
