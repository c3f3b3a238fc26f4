// The settings panel, shown from the main menu and from the pause panel: sound and music
// volume sliders (stored, and applied through the sound manager), a haptics switch, the
// version, the privacy policy and withdrawing advertising consent.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class SettingPanel : public engine::Component {
public:
    /// The privacy policy's address (a setting). Only https addresses are opened.
    static inline std::string privacyPolicyUrl = "https://magpie-game.example/privacy";

    /// Haptic off Icon/Btn.
    engine::Handle<engine::GameObject> hapticOff;
    /// Haptic on Icon/Btn.
    engine::Handle<engine::GameObject> hapticOn;
    /// Application Version Text.
    engine::Handle<engine::Text> versionTxt;
    /// Sound Volume Slider.
    engine::Handle<engine::Slider> soundVolumeSlider;
    /// Music Volume Slider.
    engine::Handle<engine::Slider> musicVolumeSlider;

    void OnSoundVolumeSlider(float value);
    void OnMusicVolumeSlider(float value);
    /// Each button shows the other state's icon. Not stored; drives no vibration.
    void OnPress_Haptic(bool status);
    /// Time scale 1 (closing settings opened from the pause panel resumes the game).
    void OnPress_CrossBtn();
    void PrivacyPolicy();
    void WithDrawConsent();
    /// Hides the panel, whatever the status.
    void ActionAfterUpdateConsent(int consentStatus);

    /// Whether `url` may be opened as the privacy policy: an https address.
    static bool IsPrivacyPolicyUrl(const std::string& url);

    SettingPanel() = default;
    SettingPanel(const SettingPanel&) = default;
    std::string TypeName() const override { return "SettingPanel"; }

protected:
    void OnEnable() override;
};

}  // namespace game
