// Keys, defaults and conversions of the stored preferences.
#include "game/persistence/PreferenceHandler.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

// A missing key and a stored 0 both come back as 0, so the caller cannot tell them apart.
int PreferenceHandler::LevelNumber() {
    return PlayerPrefs::GetInt(LevelNoKey, 0);
}
void PreferenceHandler::SetLevelNumber(int value) {
    PlayerPrefs::SetInt(LevelNoKey, value);
}

bool PreferenceHandler::IsTutorialComplete() {
    // Only a stored 1 counts as complete; 0, 2 or a missing key reads as false.
    return IntToBool(PlayerPrefs::GetInt(TutorialKey, 0));
}
void PreferenceHandler::SetIsTutorialComplete(bool value) {
    PlayerPrefs::SetInt(TutorialKey, BoolToInt(value));
}

bool PreferenceHandler::IsUiTutorialComplete() {
    return IntToBool(PlayerPrefs::GetInt(TutorialUiKey, 0));
}
void PreferenceHandler::SetIsUiTutorialComplete(bool value) {
    PlayerPrefs::SetInt(TutorialUiKey, BoolToInt(value));
}

// The default is not written back, so the balance reads as 10 until the first SaveTotalPrice.
// Changing it would change the balance of players who have never saved one.
int PreferenceHandler::LoadTotalPrice() {
    return PlayerPrefs::GetInt(TotalPriceKey, 10);
}
void PreferenceHandler::SaveTotalPrice(int totalPrice) {
    PlayerPrefs::SetInt(TotalPriceKey, totalPrice);
    // Saves the whole store, so values left waiting by the other setters reach the disk here too.
    PlayerPrefs::Save();
}

float PreferenceHandler::SoundVolume() {
    return PlayerPrefs::GetFloat(soundVolume, 1.0f);
}
// The value is stored as given; no range is enforced here.
void PreferenceHandler::SetSoundVolume(float value) {
    PlayerPrefs::SetFloat(soundVolume, value);
}
float PreferenceHandler::MusicVolume() {
    return PlayerPrefs::GetFloat(musicVolume, 1.0f);
}
void PreferenceHandler::SetMusicVolume(float value) {
    PlayerPrefs::SetFloat(musicVolume, value);
}

int PreferenceHandler::LoadTotalBagCapacity() {
    return PlayerPrefs::GetInt(TotalBagCapacity, 0);
}
void PreferenceHandler::SetLoadTotalBagCapacity(int value) {
    PlayerPrefs::SetInt(TotalBagCapacity, value);
}

int PreferenceHandler::FirstTimeAppOpen() {
    return PlayerPrefs::GetInt(FirstTimeAppOpenKey, 0);
}
void PreferenceHandler::SetFirstTimeAppOpen(int value) {
    PlayerPrefs::SetInt(FirstTimeAppOpenKey, value);
}

int PreferenceHandler::NoAds() {
    return PlayerPrefs::GetInt(NoAdsKey, 0);
}
void PreferenceHandler::SetNoAds(int value) {
    PlayerPrefs::SetInt(NoAdsKey, value);
}

// Unlike the tutorial flags this one defaults to 1, so the icons show until a 0 is stored.
bool PreferenceHandler::ShowAwarenessIcons() {
    return IntToBool(PlayerPrefs::GetInt(AwarenessIconsKey, 1));
}
void PreferenceHandler::SetShowAwarenessIcons(bool value) {
    PlayerPrefs::SetInt(AwarenessIconsKey, BoolToInt(value));
}

}  // namespace game
