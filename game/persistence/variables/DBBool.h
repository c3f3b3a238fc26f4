// Persistent boolean variable: a Bool kept under a key in the stored preferences.
#pragma once

#include <string>

#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/IDBVariable.h"

namespace BaseArchitecture::Variables {

/// Stored as the integer 1 or 0 (read as true only for 1); every write reaches disk at once.
/// Every SetValue/ApplyChange changes Value, then saves it under Key (and so registers the
/// variable). Enabling the asset loads it: the stored value when Key is stored, else
/// DefaultValue when ResetToDefaultOnPlay is set, else the type's zero. With an empty Key
/// nothing is written.
class DBBool : public Bool, public IDBVariable {
public:
    /// The stored-preferences key under which the value lives.
    std::string Key;

    using Bool::GetValue;

    void Save();
    void Load();

    void SetValue(bool value) override;
    void SetValue(const Bool& value) override;

    /// An integer sets true only when it equals 1; a boolean sets itself; any other value
    /// re-sets, and so saves again, the current one.
    void Update(const DBValue& value) override;

    void OnEnable() override { Load(); }
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;

protected:
    /// The integer 1 or 0, as stored, not a boolean.
    DBValue GetDBValue() const override { return DBValue(Value ? 1 : 0); }
};

}  // namespace BaseArchitecture::Variables
