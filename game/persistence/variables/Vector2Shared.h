// Shared 2D vector variable asset.
#pragma once

#include "engine/content/ScriptableObject.h"
#include "engine/math/Vector2.h"

namespace BaseArchitecture::Variables {

/// A shared 2D vector asset: components given the same asset read and write one value. When the
/// asset is enabled with ResetToDefaultOnPlay set, Value starts again from DefaultValue.
class Vector2Shared : public engine::ScriptableObject {
public:
    engine::Vector2 Value;
    engine::Vector2 DefaultValue;
    bool ResetToDefaultOnPlay = true;

    const engine::Vector2& GetValue() const { return Value; }
    virtual void SetValue(engine::Vector2 value);
    /// Copies the other variable's Value.
    virtual void SetValue(const Vector2Shared& value);
    /// Adds to Value, component-wise.
    virtual void ApplyChange(engine::Vector2 amount);
    virtual void ApplyChange(const Vector2Shared& amount);

    operator const engine::Vector2&() const { return Value; }

    void OnEnable() override;
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
};

}  // namespace BaseArchitecture::Variables
