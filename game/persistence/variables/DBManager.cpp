// Registry, import and export of the persistent variables.
#include "game/persistence/variables/DBManager.h"

#include <cstdint>
#include <exception>
#include <map>

#include "engine/system/Log.h"
#include "game/persistence/variables/Database.h"
#include "game/persistence/variables/IDBVariable.h"

namespace BaseArchitecture::Variables {
namespace {

// Holds the database and the registry from key to variable. The registry pointers are not owned;
// IDBVariable's destructor removes them.
struct State {
    std::shared_ptr<Database> _database;
    std::map<std::string, IDBVariable*, std::less<>> _dbVariables;
};

// Never destroyed: variable assets may be destroyed during static teardown, after this
// translation unit's statics, and they unregister on the way out.
State& S() {
    // Created on first use, so it is ready even for a variable set up during static
    // initialisation.
    static State* state = new State();
    return *state;
}

}  // namespace

// Keeps the registry free of dangling pointers, which LoadJsonData and GetJsonData would otherwise
// call through.
IDBVariable::~IDBVariable() {
    DBManager::ForgetVariable(this);
}

// Creates a default database when none is set, including after Reset or SetDatabase(nullptr).
// Don't hold the reference across those calls, since they may destroy the object.
Database& DBManager::GetDatabase() {
    auto& db = S()._database;
    if (!db) db = std::make_shared<Database>();
    return *db;
}

// Registered variables stay registered and keep their current Value; they read the new database
// only when loaded again.
void DBManager::SetDatabase(std::shared_ptr<Database> database) {
    S()._database = std::move(database);
}

// try_emplace lets the first variable keep a key. A second one with the same key still reads and
// writes the same stored entry, but import and export go through the first. The null check covers
// SaveUnknownVariable, which has no variable to register.
void DBManager::TrackVariable(IDBVariable* dBVariable, const std::string& key) {
    if (dBVariable == nullptr || key.empty()) return;
    S()._dbVariables.try_emplace(key, dBVariable);
}

// Registers before asking, so the variable becomes known even when the answer is false. The
// getters and setters below follow the same pattern.
bool DBManager::HasKey(IDBVariable* dBVariable, const std::string& key) {
    TrackVariable(dBVariable, key);
    return GetDatabase().HasKey(key);
}
int DBManager::GetInt(IDBVariable* dBVariable, const std::string& key) {
    TrackVariable(dBVariable, key);
    return GetDatabase().GetInt(key);
}
float DBManager::GetFloat(IDBVariable* dBVariable, const std::string& key) {
    TrackVariable(dBVariable, key);
    return GetDatabase().GetFloat(key);
}
bool DBManager::GetBool(IDBVariable* dBVariable, const std::string& key) {
    TrackVariable(dBVariable, key);
    return GetDatabase().GetBool(key);
}
std::string DBManager::GetString(IDBVariable* dBVariable, const std::string& key) {
    TrackVariable(dBVariable, key);
    return GetDatabase().GetString(key);
}
void DBManager::SetInt(IDBVariable* dBVariable, const std::string& key, int value) {
    TrackVariable(dBVariable, key);
    GetDatabase().SetInt(key, value);
}
void DBManager::SetFloat(IDBVariable* dBVariable, const std::string& key, float value) {
    TrackVariable(dBVariable, key);
    GetDatabase().SetFloat(key, value);
}
void DBManager::SetBool(IDBVariable* dBVariable, const std::string& key, bool value) {
    TrackVariable(dBVariable, key);
    GetDatabase().SetBool(key, value);
}
void DBManager::SetString(IDBVariable* dBVariable, const std::string& key,
                          const std::string& value) {
    TrackVariable(dBVariable, key);
    GetDatabase().SetString(key, value);
}

void DBManager::LoadJsonData(const DBDictionary& jsonDict) {
    // The try encloses the whole loop, so an exception, such as for an integer beyond 32 bits,
    // ends the import at that entry. Entries already handled stay applied.
    try {
        for (const auto& [key, value] : jsonDict) {
            if (IDBVariable* variable = FindVariable(key)) {
                variable->Update(value);
            } else {
                SaveUnknownVariable(key, value);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error saving data : ") + e.what());
    }
}

// Stores a value whose key no variable has claimed. Passing nullptr leaves the key free, so a
// variable enabled later can claim it and load the value.
void DBManager::SaveUnknownVariable(const std::string& key, const DBValue& value) {
    switch (value.kind()) {
        case DBValue::Kind::Int32:
        case DBValue::Kind::Int64:
            SetInt(nullptr, key, value.ToInt32());
            return;
        case DBValue::Kind::Float:
            SetFloat(nullptr, key, *value.Get<float>());
            return;
        case DBValue::Kind::Double:
            SetFloat(nullptr, key, static_cast<float>(*value.Get<double>()));
            return;
        case DBValue::Kind::Text:
            SetString(nullptr, key, *value.Get<std::string>());
            return;
        case DBValue::Kind::Bool:
            // Written as 1 or 0, the form in which DBBool exports its value.
            SetInt(nullptr, key, *value.Get<bool>() ? 1 : 0);
            return;
        case DBValue::Kind::None:
        case DBValue::Kind::List:
            // Empty values and lists have no stored form here, so they go on to the error message
            // and nothing is written.
            break;
    }
    engine::Log::Error("[ERR][DBM] Error saving data " + key);
}

// Exports registered variables only, in key order because the map is sorted. Keys stored through
// SaveUnknownVariable are left out until a variable claims them.
DBDictionary DBManager::GetJsonData() {
    DBDictionary data;
    data.reserve(S()._dbVariables.size());
    for (const auto& [key, variable] : S()._dbVariables)
        data.emplace_back(key, variable->GetValue());
    return data;
}

IDBVariable* DBManager::FindVariable(std::string_view key) {
    auto& registry = S()._dbVariables;
    auto it = registry.find(key);
    return it == registry.end() ? nullptr : it->second;
}

void DBManager::ForgetVariable(const IDBVariable* dBVariable) {
    // Searches by pointer, not key, because a variable whose Key was changed can be registered
    // under several. Each freed key goes to the next variable that uses it.
    std::erase_if(S()._dbVariables, [&](const auto& entry) { return entry.second == dBVariable; });
}

// Variables are not destroyed or changed; each registers again at its next keyed access, which
// also creates a new database if none has been set.
void DBManager::Reset() {
    S()._dbVariables.clear();
    S()._database.reset();
}

}  // namespace BaseArchitecture::Variables
