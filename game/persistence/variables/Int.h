// Shared 32-bit integer variable asset (level cash, score, power-up amounts).
#pragma once

#include "engine/content/ScriptableObject.h"

namespace BaseArchitecture::Variables {

/// A shared integer asset: components given the same asset read and write one value. When the
/// asset is enabled with ResetToDefaultOnPlay set, Value starts again from DefaultValue.
class Int : public engine::ScriptableObject {
public:
    int Value = 0;
    int DefaultValue = 0;
    bool ResetToDefaultOnPlay = true;

    virtual int GetValue() const { return Value; }
    virtual void SetValue(int value);
    /// Copies the other variable's Value.
    virtual void SetValue(const Int& value);
    /// Adds to Value.
    virtual void ApplyChange(int amount);
    virtual void ApplyChange(const Int& amount);

    operator int() const { return Value; }

    void OnEnable() override;
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
};

}  // namespace BaseArchitecture::Variables
