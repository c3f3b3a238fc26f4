// The shipped database back end over engine::PlayerPrefs.
#include "game/persistence/variables/Database.h"

#include "engine/prefs/PlayerPrefs.h"

namespace BaseArchitecture::Variables {

using engine::PlayerPrefs;

// Forwards every operation to the static PlayerPrefs and holds no data of its own, with booleans
// kept as integers. Integer and boolean writes are followed by a save call; float and text writes
// are not, so they depend on a later one.
bool Database::HasKey(const std::string& key) {
    return PlayerPrefs::HasKey(key);
}
void Database::Save() {
    PlayerPrefs::Save();
}

void Database::SetInt(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}
int Database::GetInt(const std::string& key) {
    return PlayerPrefs::GetInt(key, 0);
}

void Database::SetFloat(const std::string& key, float value) {
    PlayerPrefs::SetFloat(key, value);
}
float Database::GetFloat(const std::string& key) {
    return PlayerPrefs::GetFloat(key, 0.0f);
}

void Database::SetBool(const std::string& key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
}
bool Database::GetBool(const std::string& key) {
    // An integer 5 stored under the same key reads as false here, as does a missing key, through
    // the 0 fallback.
    return PlayerPrefs::GetInt(key, 0) == 1;
}

void Database::SetString(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
}
std::string Database::GetString(const std::string& key) {
    return PlayerPrefs::GetString(key, "");
}

}  // namespace BaseArchitecture::Variables
