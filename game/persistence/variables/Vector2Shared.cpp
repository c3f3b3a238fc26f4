// The shared 2D vector variable asset.
#include "game/persistence/variables/Vector2Shared.h"

#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

// Holds a 2D vector in memory: setters replace it, changes add an offset to it, and enabling may
// restart it from DefaultValue.
void Vector2Shared::SetValue(engine::Vector2 value) {
    Value = value;
}
void Vector2Shared::SetValue(const Vector2Shared& value) {
    Value = value.Value;
}
void Vector2Shared::ApplyChange(engine::Vector2 amount) {
    Value += amount;
}
void Vector2Shared::ApplyChange(const Vector2Shared& amount) {
    Value += amount.Value;
}

void Vector2Shared::OnEnable() {
    if (ResetToDefaultOnPlay) Value = DefaultValue;
}

void Vector2Shared::Load(const engine::Json& data, engine::ContentErrors& errors,
                         const engine::JsonPointer& where) {
    // Value and DefaultValue bind to the same template parameter, so they must keep one common
    // type for this call to compile.
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay);
}

}  // namespace BaseArchitecture::Variables
