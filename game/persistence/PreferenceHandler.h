// The one place that names the game's stored settings and progress flags: static accessors
// over engine::PlayerPrefs with the keys and defaults a returning player's device already holds.
#pragma once

#include <string_view>

namespace game {

/// A getter on a missing key (or a key stored under another type) returns the default without
/// writing it. Flags are stored as 1 / 0 and read as true only when the stored value is 1.
/// Only SaveTotalPrice saves to disk at once; other setters wait for the store's next save.
class PreferenceHandler {
public:
    PreferenceHandler() = delete;

    static constexpr std::string_view LevelNoKey = "LevelNo";
    static constexpr std::string_view TutorialKey = "Tutorial";
    static constexpr std::string_view TutorialUiKey = "TutorialUi";
    static constexpr std::string_view TotalPriceKey = "TotalPriceKey";
    static constexpr std::string_view soundVolume = "soundVolume";
    static constexpr std::string_view musicVolume = "musicVolume";
    static constexpr std::string_view TotalBagCapacity = "BagCapacity";
    static constexpr std::string_view FirstTimeAppOpenKey = "FirstTimeAppOpen";
    static constexpr std::string_view NoAdsKey = "NoAds";
    /// 1 (the default) shows the "?" and "!" over enemies' heads, 0 hides them.
    static constexpr std::string_view AwarenessIconsKey = "AwarenessIcons";

    /// "LevelNo", default 0.
    static int LevelNumber();
    static void SetLevelNumber(int value);

    /// "Tutorial", default false.
    static bool IsTutorialComplete();
    static void SetIsTutorialComplete(bool value);

    /// "TutorialUi", default false.
    static bool IsUiTutorialComplete();
    static void SetIsUiTutorialComplete(bool value);

    /// The coin balance, "TotalPriceKey", default 10 (a new player's coins).
    static int LoadTotalPrice();
    /// Writes the balance and saves the store to disk at once.
    static void SaveTotalPrice(int totalPrice);

    /// "soundVolume" and "musicVolume", floats, default 1.0.
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);

    /// "BagCapacity", default 0.
    static int LoadTotalBagCapacity();
    static void SetLoadTotalBagCapacity(int value);

    /// "FirstTimeAppOpen", default 0.
    static int FirstTimeAppOpen();
    static void SetFirstTimeAppOpen(int value);

    /// "NoAds", default 0.
    static int NoAds();
    static void SetNoAds(int value);

    static bool ShowAwarenessIcons();
    static void SetShowAwarenessIcons(bool value);

    /// Not persisted: false at every application start.
    static inline bool IsShootPowerUps = false;

    /// The stored-flag conversion shared with the persistent variables: true only for 1.
    static constexpr bool IntToBool(int stored) { return stored == 1; }
    static constexpr int BoolToInt(bool value) { return value ? 1 : 0; }
};

}  // namespace game
