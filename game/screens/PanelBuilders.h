// Builders of the pause and settings panels and the loading screen, shared by the main menu
// and the gameplay scene. Every control has a stable object name: the desktop's keys, tests
// and the autoplay bot press them by name.
#pragma once

namespace engine {
class Transform;
}

namespace game {
class LoadingCanvas;
class PausePanel;
class SettingPanel;
}  // namespace game

namespace game::screens {

inline constexpr const char* kPausePanelName = "PausePanel";
inline constexpr const char* kPauseResumeButtonName = "PauseResumeButton";
inline constexpr const char* kPauseReplayButtonName = "PauseReplayButton";
inline constexpr const char* kPauseHomeButtonName = "PauseHomeButton";
inline constexpr const char* kPauseSettingsButtonName = "PauseSettingsButton";
inline constexpr const char* kSettingPanelName = "SettingPanel";
inline constexpr const char* kSoundSliderName = "SoundVolumeSlider";
inline constexpr const char* kMusicSliderName = "MusicVolumeSlider";
inline constexpr const char* kHapticOnButtonName = "HapticOnButton";
inline constexpr const char* kHapticOffButtonName = "HapticOffButton";
/// The pair that shows or hides the "?" and "!" over enemies' heads.
inline constexpr const char* kMarksOnButtonName = "EnemyMarksOnButton";
inline constexpr const char* kMarksOffButtonName = "EnemyMarksOffButton";
inline constexpr const char* kPrivacyButtonName = "PrivacyPolicyButton";
inline constexpr const char* kWithdrawConsentButtonName = "WithdrawConsentButton";
inline constexpr const char* kSettingsCloseButtonName = "SettingsCloseButton";
inline constexpr const char* kSettingsVersionTextName = "SettingsVersionText";
inline constexpr const char* kLoadingScreenName = "LoadingScreen";

/// The hidden settings panel, covering `parent` (a canvas's transform).
SettingPanel* BuildSettingPanel(engine::Transform& parent);
/// The hidden pause panel, covering `parent`; its settings button opens `settings`.
PausePanel* BuildPausePanel(engine::Transform& parent, SettingPanel& settings,
                            LoadingCanvas* loading);
/// The hidden loading screen on its own canvas, drawn above the scene's screens and catching
/// every touch while a scene loads.
LoadingCanvas* BuildLoadingScreen();

}  // namespace game::screens
