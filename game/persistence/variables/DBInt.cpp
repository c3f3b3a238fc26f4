// The persistent integer variable.
#include "game/persistence/variables/DBInt.h"

#include "game/persistence/variables/DBManager.h"
#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

void DBInt::Save() {
    // An unkeyed variable would write under "" and claim that key for itself.
    if (Key.empty()) return;
    DBManager::SetInt(this, Key, Value);
}

void DBInt::Load() {
    // Asking HasKey also registers the variable, so an import can reach it before anything is
    // stored. An empty Key falls straight through to the default.
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : 0;
    } else {
        Value = DBManager::GetInt(this, Key);
    }
}

void DBInt::SetValue(int value) {
    Int::SetValue(value);
    Save();
}
void DBInt::SetValue(const Int& value) {
    Int::SetValue(value);
    Save();
}
// Value is changed first and Save then stores the result: 7 with an amount of 3 is saved as 10.
void DBInt::ApplyChange(int amount) {
    Int::ApplyChange(amount);
    Save();
}
void DBInt::ApplyChange(const Int& amount) {
    Int::ApplyChange(amount);
    Save();
}

void DBInt::Update(const DBValue& value) {
    if (value.IsInteger()) {
        // The conversion runs before SetValue, so if the integer does not fit and it throws, both
        // Value and the store keep what they had.
        SetValue(value.ToInt32());
    } else {
        // Text "5" arriving while Value is 7 is not parsed; 7 is saved again.
        SetValue(Value);
    }
}

void DBInt::Load(const engine::Json& data, engine::ContentErrors& errors,
                 const engine::JsonPointer& where) {
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay,
                               &Key);
}

}  // namespace BaseArchitecture::Variables
