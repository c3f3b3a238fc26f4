// Persistent integer variable: an Int kept under a key in the stored preferences.
#pragma once

#include <string>
#include <utility>

#include "game/persistence/variables/IDBVariable.h"
#include "game/persistence/variables/Int.h"

namespace BaseArchitecture::Variables {

/// Stored as an integer; every write reaches disk at once.
/// Every SetValue/ApplyChange changes Value, then saves it under Key (and so registers the
/// variable). Enabling the asset loads it: the stored value when Key is stored, else
/// DefaultValue when ResetToDefaultOnPlay is set, else the type's zero. With an empty Key
/// nothing is written.
class DBInt : public Int, public IDBVariable {
public:
    /// The stored-preferences key under which the value lives.
    std::string Key;

    using Int::GetValue;

    void SetKey(std::string key) { Key = std::move(key); }
    const std::string& GetKey() const { return Key; }
    /// Reloads from the store.
    void Refresh() { Load(); }
    int GetDefaultValue() const { return DefaultValue; }
    void Save();
    void Load();

    void SetValue(int value) override;
    void SetValue(const Int& value) override;
    void ApplyChange(int amount) override;
    void ApplyChange(const Int& amount) override;

    /// A 32- or 64-bit integer is converted to 32 bits (std::overflow_error when it does not
    /// fit) and set; any other value re-sets, and so saves again, the current one.
    void Update(const DBValue& value) override;

    void OnEnable() override { Load(); }
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;

protected:
    DBValue GetDBValue() const override { return DBValue(Value); }
};

}  // namespace BaseArchitecture::Variables
