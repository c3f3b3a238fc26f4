// Settings: volumes, haptics, version, privacy policy and consent.
#include "game/screens/SettingPanel.h"

#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/system/Log.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/services/AdConsent.h"
#include "game/sound/SoundManager.h"

namespace game {

// Shows the stored settings and applies changes to them. Enabling copies the saved volumes into
// the sliders; a slider change goes to the preferences first and from there to the sound manager.
// The panel hides itself on the close button or once a consent request has been answered.
void SettingPanel::OnEnable() {
    if (engine::Text* version = versionTxt.Get()) {
        version->SetText("V" + std::string(engine::Application::version()));
    }
    if (engine::Slider* sound = soundVolumeSlider.Get()) {
        // Filling in the saved value must not fire the change listeners as if the player had moved
        // the slider.
        sound->SetValueWithoutNotify(PreferenceHandler::SoundVolume());
    }
    if (engine::Slider* music = musicVolumeSlider.Get()) {
        music->SetValueWithoutNotify(PreferenceHandler::MusicVolume());
    }
}

void SettingPanel::OnSoundVolumeSlider(float value) {
    PreferenceHandler::SetSoundVolume(value);
    // The volume is read back, so listeners receive what the preferences hold and not the raw
    // slider value. The flag separates sound (false) from music (true).
    SoundManager::SetVolume.Invoke(PreferenceHandler::SoundVolume(), false);
}

void SettingPanel::OnMusicVolumeSlider(float value) {
    PreferenceHandler::SetMusicVolume(value);
    SoundManager::SetVolume.Invoke(PreferenceHandler::MusicVolume(), true);
}

void SettingPanel::OnPress_Haptic(bool status) {
    // The two objects are switched in opposition: true shows hapticOff and hides hapticOn.
    if (engine::GameObject* off = hapticOff.Get()) off->SetActive(status);
    if (engine::GameObject* on = hapticOn.Get()) on->SetActive(!status);
}

void SettingPanel::OnPress_CrossBtn() {
    // PausePanel::SettingBtn leaves time stopped when it opens this panel, so closing has to
    // restart it.
    engine::Time::SetTimeScale(1.0f);
    SoundManager::PlayButtonClickSfx();
    gameObject().SetActive(false);
}

bool SettingPanel::IsPrivacyPolicyUrl(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, making this a prefix test.
    // It is case-sensitive, and an empty address fails it.
    return url.rfind("https://", 0) == 0 && engine::detail::IsOpenableUrl(url);
}

void SettingPanel::PrivacyPolicy() {
    SoundManager::PlayButtonClickSfx();
    if (!IsPrivacyPolicyUrl(privacyPolicyUrl)) {
        engine::Log::Warning("The privacy policy address is not an https address; not opened");
        return;
    }
    engine::Application::OpenURL(privacyPolicyUrl);
}

void SettingPanel::WithDrawConsent() {
    SoundManager::PlayButtonClickSfx();
    AdConsent* consent = AdConsent::Instance();
    if (consent == nullptr) {
        // Nothing to withdraw: the answer is that nothing changed.
        engine::Log::Warning("QV >> No consent component; nothing to withdraw");
        ActionAfterUpdateConsent(-1);
        return;
    }
    const engine::Handle<SettingPanel> self(this);
    // The answer may arrive after the panel is gone; the handle then yields null and the status is
    // dropped.
    consent->WihtdrawConsent([self](int status) {
        if (SettingPanel* panel = self.Get()) panel->ActionAfterUpdateConsent(status);
    });
}

void SettingPanel::ActionAfterUpdateConsent(int /*consentStatus*/) {
    gameObject().SetActive(false);
}

}  // namespace game
