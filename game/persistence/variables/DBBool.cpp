// The persistent boolean variable.
#include "game/persistence/variables/DBBool.h"

#include <cstdint>

#include "game/persistence/variables/DBManager.h"
#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

void DBBool::Save() {
    if (Key.empty()) return;
    DBManager::SetBool(this, Key, Value);
}

void DBBool::Load() {
    // The empty-key test comes first, so an unkeyed variable never reaches DBManager. HasKey also
    // registers the variable, even when nothing is stored yet, so a later import can find it.
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : false;
    } else {
        Value = DBManager::GetBool(this, Key);
    }
}

void DBBool::SetValue(bool value) {
    // The base setter must run first, because Save writes whatever Value holds.
    Bool::SetValue(value);
    Save();
}
void DBBool::SetValue(const Bool& value) {
    Bool::SetValue(value);
    Save();
}

void DBBool::Update(const DBValue& value) {
    // Integers are tried because that is how the flag is stored and exported. An imported 2 sets
    // false, in line with the stored-flag rule that only 1 is true.
    if (const auto* i = value.Get<std::int32_t>()) {
        SetValue(*i == 1);
    } else if (const auto* l = value.Get<std::int64_t>()) {
        SetValue(*l == 1);
    } else if (const auto* b = value.Get<bool>()) {
        SetValue(*b);
    } else {
        SetValue(Value);
    }
}

void DBBool::Load(const engine::Json& data, engine::ContentErrors& errors,
                  const engine::JsonPointer& where) {
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay,
                               &Key);
}

}  // namespace BaseArchitecture::Variables
