// The game's stored preferences under Unity's names: static calls over one PreferencesStore
// kept in the user's data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PreferencesStore.h"

namespace engine {

/// Main thread only, like the rest of the engine. The first call opens
/// Paths::DataDir()/prefs.db; when that folder cannot be used the error is logged and values
/// live in memory for the run. Values reach disk on Save, which the engine loop calls at quit,
/// on focus loss and when the app goes to the background (OnApplicationQuit / Focus / Pause).
class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes every value to disk in one transaction; false (logged) when it could not.
    static bool Save();

    /// Uses the store at `path` from now on; values not yet saved to the previous one are lost.
    static bool Open(const std::filesystem::path& path);
    /// Saves and closes; the next call opens the default store again.
    static void Close();
    /// The store behind the calls, opened on demand. Handing it out counts as a change.
    static PreferencesStore& Store();
    /// Moves on with every call that may change a value (set, delete, open, close, Store), so
    /// a reader can keep a value for as long as this stays the same.
    static std::uint64_t Generation();

    /// Engine loop hooks. A backgrounded app may be killed without any quit, so each of these
    /// saves.
    static void OnApplicationPause(bool paused);
    static void OnApplicationFocus(bool hasFocus);
    static void OnApplicationQuit();
};

}  // namespace engine
