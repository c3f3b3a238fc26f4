// The shared text variable asset.
#include "game/persistence/variables/String.h"

#include <utility>

#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

// Holds a text in memory, replaced whole by either setter; this one takes its argument by value
// and moves it in, sparing a second copy.
void String::SetValue(std::string value) {
    Value = std::move(value);
}
void String::SetValue(const String& value) {
    Value = value.Value;
}

void String::OnEnable() {
    // DefaultValue is copied, not moved, so later enablings can use it again.
    if (ResetToDefaultOnPlay) Value = DefaultValue;
}

void String::Load(const engine::Json& data, engine::ContentErrors& errors,
                  const engine::JsonPointer& where) {
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay);
}

}  // namespace BaseArchitecture::Variables
