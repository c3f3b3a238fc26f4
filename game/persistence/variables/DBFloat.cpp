// The persistent float variable.
#include "game/persistence/variables/DBFloat.h"

#include "game/persistence/variables/DBManager.h"
#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

void DBFloat::Save() {
    if (Key.empty()) return;
    DBManager::SetFloat(this, Key, Value);
}

void DBFloat::Load() {
    // HasKey registers the variable under Key as a side effect, so it takes part in import and
    // export from its first load, even with nothing stored. An empty Key skips that call.
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : 0.0f;
    } else {
        Value = DBManager::GetFloat(this, Key);
    }
}

void DBFloat::SetValue(float value) {
    Float::SetValue(value);
    Save();
}
void DBFloat::SetValue(const Float& value) {
    Float::SetValue(value);
    Save();
}
// The base class changes Value and Save then stores the new total, not the amount.
void DBFloat::ApplyChange(float amount) {
    Float::ApplyChange(amount);
    Save();
}
void DBFloat::ApplyChange(const Float& amount) {
    Float::ApplyChange(amount);
    Save();
}

// There is no fallback branch, unlike in DBInt and DBBool: a value of another kind, even the
// integer 1, neither changes Value nor triggers a save.
void DBFloat::Update(const DBValue& value) {
    if (const auto* f = value.Get<float>()) {
        SetValue(*f);
    } else if (const auto* d = value.Get<double>()) {
        SetValue(static_cast<float>(*d));
    }
}

void DBFloat::Load(const engine::Json& data, engine::ContentErrors& errors,
                   const engine::JsonPointer& where) {
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay,
                               &Key);
}

}  // namespace BaseArchitecture::Variables
