// Shared 32-bit float variable asset (the butler's shooting odds).
#pragma once

#include "engine/content/ScriptableObject.h"

namespace BaseArchitecture::Variables {

/// A shared float asset: components given the same asset read and write one value. When the
/// asset is enabled with ResetToDefaultOnPlay set, Value starts again from DefaultValue.
class Float : public engine::ScriptableObject {
public:
    float Value = 0.0f;
    float DefaultValue = 0.0f;
    bool ResetToDefaultOnPlay = true;

    float GetValue() const { return Value; }
    virtual void SetValue(float value);
    /// Copies the other variable's Value.
    virtual void SetValue(const Float& value);
    /// Adds to Value.
    virtual void ApplyChange(float amount);
    virtual void ApplyChange(const Float& amount);

    operator float() const { return Value; }

    void OnEnable() override;
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
};

}  // namespace BaseArchitecture::Variables
