// Lazily opened process-wide preferences store.
#include "engine/prefs/PlayerPrefs.h"

#include <exception>

#include "engine/system/Log.h"
#include "engine/system/Paths.h"

namespace engine {

namespace {

struct PrefsState {
    PreferencesStore store;
    bool opened = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

}  // namespace

PreferencesStore& PlayerPrefs::Store() {
    PrefsState& state = State();
    if (!state.opened) {
        // Marked first so a folder that cannot be used is reported once, not on every call.
        state.opened = true;
        try {
            state.store.Open(Paths::DataDir() / "prefs.db");
        } catch (const std::exception& error) {
            Log::Error("Preferences will not be saved this run: {}", error.what());
        }
    }
    return state.store;
}

bool PlayerPrefs::Open(const std::filesystem::path& path) {
    PrefsState& state = State();
    state.opened = true;
    return state.store.Open(path);
}

void PlayerPrefs::Close() {
    PrefsState& state = State();
    if (!state.opened) return;
    state.store.Save();
    state.store.Close();
    state.store.DeleteAll();
    state.opened = false;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Save() {
    return Store().Save();
}

void PlayerPrefs::OnApplicationPause(bool paused) {
    if (paused) Save();
}
void PlayerPrefs::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save();
}
void PlayerPrefs::OnApplicationQuit() {
    Save();
}

}  // namespace engine
