// Persistent float variable: a Float kept under a key in the stored preferences.
#pragma once

#include <string>

#include "game/persistence/variables/Float.h"
#include "game/persistence/variables/IDBVariable.h"

namespace BaseArchitecture::Variables {

/// Stored as a float; writes reach disk at the store's next save.
/// Every SetValue/ApplyChange changes Value, then saves it under Key (and so registers the
/// variable). Enabling the asset loads it: the stored value when Key is stored, else
/// DefaultValue when ResetToDefaultOnPlay is set, else the type's zero. With an empty Key
/// nothing is written.
class DBFloat : public Float, public IDBVariable {
public:
    /// The stored-preferences key under which the value lives.
    std::string Key;

    using Float::GetValue;

    void Save();
    void Load();

    void SetValue(float value) override;
    void SetValue(const Float& value) override;
    void ApplyChange(float amount) override;
    void ApplyChange(const Float& amount) override;

    /// A 32-bit float is set as it is, a 64-bit one narrowed; anything else is ignored.
    void Update(const DBValue& value) override;

    void OnEnable() override { Load(); }
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;

protected:
    DBValue GetDBValue() const override { return DBValue(Value); }
};

}  // namespace BaseArchitecture::Variables
