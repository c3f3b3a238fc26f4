// The shared boolean variable asset.
#include "game/persistence/variables/Bool.h"

#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

void Bool::SetValue(bool value) {
    Value = value;
}
// Takes over the current Value only; DefaultValue and the reset flag stay this variable's own.
void Bool::SetValue(const Bool& value) {
    Value = value.Value;
}

// With the flag off, the Value read from the asset file stays in force; with it on, DefaultValue
// replaces it.
void Bool::OnEnable() {
    if (ResetToDefaultOnPlay) Value = DefaultValue;
}

void Bool::Load(const engine::Json& data, engine::ContentErrors& errors,
                const engine::JsonPointer& where) {
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay);
}

}  // namespace BaseArchitecture::Variables
