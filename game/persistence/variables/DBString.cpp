// The persistent text variable.
#include "game/persistence/variables/DBString.h"

#include <utility>

#include "game/persistence/variables/DBManager.h"
#include "game/persistence/variables/VariableFields.h"

namespace BaseArchitecture::Variables {

// Keeps a text in step with the store: both setters change Value through String and then save it,
// an imported text takes the same path, and loading reads it back through DBManager.
void DBString::Save() {
    if (Key.empty()) return;
    DBManager::SetString(this, Key, Value);
}

void DBString::Load() {
    // The empty-key test comes first, so DBManager is not asked about a variable without a key.
    // The fallback text stays in Value and is not written to the store.
    if (Key.empty() || !DBManager::HasKey(this, Key)) {
        Value = ResetToDefaultOnPlay ? DefaultValue : std::string();
    } else {
        Value = DBManager::GetString(this, Key);
    }
}

void DBString::SetValue(std::string value) {
    String::SetValue(std::move(value));
    Save();
}
void DBString::SetValue(const String& value) {
    String::SetValue(value);
    Save();
}

void DBString::Update(const DBValue& value) {
    if (const auto* text = value.Get<std::string>()) SetValue(*text);
}

void DBString::Load(const engine::Json& data, engine::ContentErrors& errors,
                    const engine::JsonPointer& where) {
    detail::LoadVariableFields(data, errors, where, Value, DefaultValue, ResetToDefaultOnPlay,
                               &Key);
}

}  // namespace BaseArchitecture::Variables
