// Lazily opened process-wide preferences store.
#include "engine/prefs/PlayerPrefs.h"

#include <exception>

#include "engine/system/Log.h"
#include "engine/system/Paths.h"

namespace engine {

namespace {

// Forwards static calls to one shared store, opened on first use, and counts the calls that may
// alter it. Setters, deletes and Store go through Changing, which raises the generation and then
// relies on Reading to open the store; getters and Save use Reading directly. `opened` means that
// opening was attempted, so after a failure later calls carry on with values in memory.
struct PrefsState {
    PreferencesStore store;
    bool opened = false;
    std::uint64_t generation = 0;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// The store for a call that only reads.
PreferencesStore& Reading() {
    PrefsState& state = State();
    if (!state.opened) {
        // Marked first so a folder that cannot be used is reported once, not on every call.
        state.opened = true;
        // Opening loads values, so a first read moves the count too; a first SetInt takes it from
        // 0 to 2.
        ++state.generation;
        try {
            state.store.Open(Paths::DataDir() / "prefs.db");
        } catch (const std::exception& error) {
            Log::Error("Preferences will not be saved this run: {}", error.what());
        }
    }
    return state.store;
}

// The store for a call that may change it.
PreferencesStore& Changing() {
    ++State().generation;
    return Reading();
}

}  // namespace

PreferencesStore& PlayerPrefs::Store() {
    return Changing();
}

// Does not open the store, so it returns 0 until some other call does.
std::uint64_t PlayerPrefs::Generation() {
    return State().generation;
}

bool PlayerPrefs::Open(const std::filesystem::path& path) {
    PrefsState& state = State();
    // Set even if opening fails, so that Reading does not switch to the default file afterwards.
    state.opened = true;
    ++state.generation;
    return state.store.Open(path);
}

void PlayerPrefs::Close() {
    PrefsState& state = State();
    if (!state.opened) return;
    ++state.generation;
    // Order matters: saving needs the open file, and clearing comes after closing so that it
    // empties only memory, not the saved values.
    state.store.Save();
    state.store.Close();
    state.store.DeleteAll();
    state.opened = false;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Changing().SetInt(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Reading().GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Changing().SetFloat(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Reading().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Changing().SetString(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Reading().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Reading().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Changing().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Changing().DeleteAll();
}
bool PlayerPrefs::Save() {
    // Uses Reading because saving changes no value, so values held by readers stay valid.
    return Reading().Save();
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
