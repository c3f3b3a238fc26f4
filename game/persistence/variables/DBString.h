// Persistent text variable: a String kept under a key in the stored preferences.
#pragma once

#include <string>

#include "game/persistence/variables/IDBVariable.h"
#include "game/persistence/variables/String.h"

namespace BaseArchitecture::Variables {

/// Stored as text; writes reach disk at the store's next save.
/// Every SetValue/ApplyChange changes Value, then saves it under Key (and so registers the
/// variable). Enabling the asset loads it: the stored value when Key is stored, else
/// DefaultValue when ResetToDefaultOnPlay is set, else the type's zero. With an empty Key
/// nothing is written.
class DBString : public String, public IDBVariable {
public:
    /// The stored-preferences key under which the value lives.
    std::string Key;

    using String::GetValue;

    /// Reloads from the store.
    void Refresh() { Load(); }
    virtual void Save();
    virtual void Load();

    void SetValue(std::string value) override;
    void SetValue(const String& value) override;

    /// A text is set; anything else is ignored.
    void Update(const DBValue& value) override;

    void OnEnable() override { Load(); }
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;

protected:
    DBValue GetDBValue() const override { return DBValue(Value); }
};

}  // namespace BaseArchitecture::Variables
