// The shared float variable asset.
#include "game/persistence/variables/Float.h"

#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

// Holds a number in memory for everything sharing the asset: setters and changes write Value
// directly, and enabling may overwrite it with DefaultValue.
void Float::SetValue(float value) {
    Value = value;
}
void Float::SetValue(const Float& value) {
    Value = value.Value;
}
void Float::ApplyChange(float amount) {
    Value += amount;
}
void Float::ApplyChange(const Float& amount) {
    Value += amount.Value;
}

void Float::OnEnable() {
    // With the flag off, Value keeps what Load or the last setter left.
    if (ResetToDefaultOnPlay) Value = DefaultValue;
}

void Float::Load(const engine::Json& data, engine::ContentErrors& errors,
                 const engine::JsonPointer& where) {
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay);
}

}  // namespace BaseArchitecture::Variables
