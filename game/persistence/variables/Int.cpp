// The shared integer variable asset.
#include "game/persistence/variables/Int.h"

#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

// Holds a whole number in memory: setters replace it, changes add to it (a negative amount
// subtracts), and enabling may restart it from DefaultValue.
void Int::SetValue(int value) {
    Value = value;
}
void Int::SetValue(const Int& value) {
    Value = value.Value;
}
void Int::ApplyChange(int amount) {
    Value += amount;
}
void Int::ApplyChange(const Int& amount) {
    Value += amount.Value;
}

void Int::OnEnable() {
    if (ResetToDefaultOnPlay) Value = DefaultValue;
}

void Int::Load(const engine::Json& data, engine::ContentErrors& errors,
               const engine::JsonPointer& where) {
    // No key pointer is passed, so "Key" is not among the accepted field names.
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay);
}

}  // namespace BaseArchitecture::Variables
