// The persistent variables' gateway to storage: every read and write goes through here, which
// keeps a registry of persistent variables by key for whole-set import and export.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/persistence/variables/DBValue.h"

namespace BaseArchitecture::Variables {

class Database;
class IDBVariable;

/// Static, main thread only. Every operation taking a variable first tracks it under the key
/// (the first variable seen with a key keeps it), then calls the back end.
class DBManager {
public:
    DBManager() = delete;

    /// The back end, made (the shipped one) the first time it is asked for.
    static Database& GetDatabase();
    /// Replaces the back end; nullptr goes back to a fresh shipped one on next use.
    static void SetDatabase(std::shared_ptr<Database> database);

    static bool HasKey(IDBVariable* dBVariable, const std::string& key);
    static int GetInt(IDBVariable* dBVariable, const std::string& key);
    static float GetFloat(IDBVariable* dBVariable, const std::string& key);
    static bool GetBool(IDBVariable* dBVariable, const std::string& key);
    static std::string GetString(IDBVariable* dBVariable, const std::string& key);
    static void SetInt(IDBVariable* dBVariable, const std::string& key, int value);
    static void SetFloat(IDBVariable* dBVariable, const std::string& key, float value);
    static void SetBool(IDBVariable* dBVariable, const std::string& key, bool value);
    static void SetString(IDBVariable* dBVariable, const std::string& key,
                          const std::string& value);

    /// Registers `dBVariable` under `key` unless it is null, the key is empty, or the key is
    /// already taken.
    static void TrackVariable(IDBVariable* dBVariable, const std::string& key);

    /// Import, in entry order: a registered key's variable takes the value (Update); any other
    /// key goes to SaveUnknownVariable. The first exception (a 64-bit integer that does not fit
    /// in 32 bits) stops the import with "Error saving data : <message>" logged; entries already
    /// handled stay stored.
    static void LoadJsonData(const DBDictionary& jsonDict);

    /// Stores a value no registered variable owns, registering nothing: integers (64-bit ones
    /// converted to 32 bits, which throws when out of range) and booleans (1 / 0) as integers,
    /// floats as floats, text as text. Anything else logs "[ERR][DBM] Error saving data <key>"
    /// and stores nothing.
    static void SaveUnknownVariable(const std::string& key, const DBValue& value);

    /// Export: every registered variable's key and value, in key order.
    static DBDictionary GetJsonData();

    /// The variable registered under `key`, or nullptr.
    static IDBVariable* FindVariable(std::string_view key);
    /// Drops every registry entry of `dBVariable` (called when a variable is destroyed, so the
    /// registry never holds a dangling variable).
    static void ForgetVariable(const IDBVariable* dBVariable);
    /// Empties the registry and drops the back end (for tests; the game never does).
    static void Reset();
};

}  // namespace BaseArchitecture::Variables
