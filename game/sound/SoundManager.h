// Plays the game's named sounds. Other code never holds an audio source: it raises the static
// requests here by key, and they do nothing while no sound manager is listening.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/events/StaticEvent.h"
#include "engine/math/Vector3.h"
#include "game/sound/SoundSettings.h"

namespace game {

class SoundManager : public engine::Component {
public:
    /// The bank file (under content/) that holds the game's sound recipes.
    static constexpr std::string_view kGameSoundBank = "sound/game-soundbank";
    /// Music keys whose volume follows the stored music volume, and the share of it they get.
    static constexpr std::string_view kGameplayMusic = "Gameplay";
    static constexpr std::string_view kMainMenuMusic = "MainMenu";
    static constexpr float kGameplayMusicShare = 0.2f;
    static constexpr float kMainMenuMusicShare = 0.5f;
    static constexpr std::string_view kButtonClick = "ButtonClick";

    std::shared_ptr<SoundSettings> Settings;

    // --- static request slots: filled with this manager's handlers while it is enabled --------
    static inline engine::StaticEvent<std::string> PlaySound;
    static inline engine::StaticEvent<std::string, engine::Vector3> PlaySoundOnPosition;
    static inline engine::StaticEvent<std::string> StopSound;
    static inline engine::StaticEvent<> StopAllCurrentSFXEvent;
    static inline engine::StaticEvent<std::string, float> SetPitch;
    /// (slider value, is music): raised directly by the settings panel.
    static inline engine::StaticEvent<float, bool> SetVolume;
    static inline engine::StaticEvent<float> SetNoInternetGameSound;

    static void InvokePlaySound(const std::string& soundName) { PlaySound.Invoke(soundName); }
    static void InvokePlaySound(const std::string& soundName, const engine::Vector3& position) {
        PlaySoundOnPosition.Invoke(soundName, position);
    }
    static void InvokeStopSound(const std::string& soundName) { StopSound.Invoke(soundName); }
    static void InvokeStopAllSounds() { StopAllCurrentSFXEvent.Invoke(); }
    static void InvokeSetPitch(const std::string& soundName, float pitchValue) {
        SetPitch.Invoke(soundName, pitchValue);
    }
    static void PlayButtonClickSfx() { InvokePlaySound(std::string(kButtonClick)); }

    /// The run's one sound manager: the live one, or a new one (surviving scene loads) playing
    /// the shipped "SoundSettings" asset. Every scene of the game asks for it when it is built,
    /// so whichever scene a run starts in has sound and no scene adds a second manager.
    static SoundManager* CreateInstance();
    /// The live manager, or nullptr.
    static SoundManager* Instance();

    // --- handlers ----------------------------------------------------------------------------
    /// Starts the first sound named `nameOfSound` from the beginning; warns when there is none.
    /// The two music keys first take their share of the stored music volume.
    void Play(const std::string& nameOfSound);
    /// As Play, after moving the sound's object to `position`.
    void Play(const std::string& nameOfSound, const engine::Vector3& position);
    void Stop(const std::string& nameOfSound);
    /// Stops every sound, music included.
    void StopAllCurrentSFX();
    /// Pitch (clamped to 0.1..3) for every sound named `soundName`, playing ones included.
    void SetPitchValue(const std::string& soundName, float pitchValue);
    /// Music: the music level; otherwise the effects and UI levels. Applied after the next
    /// physics step.
    void SetGameVolume(float sliderValue, bool isMusic);
    void SetGameVolumeForNoInternet(float val);

    void Register(std::shared_ptr<Sound> sound);
    void Register(const std::string& soundName, engine::AudioSource& source, SoundType type);
    void Unregister(const std::string& soundName);

    std::string TypeName() const override { return "SoundManager"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayOnPosition(const std::string& nameOfSound, const engine::Vector3& position) {
        Play(nameOfSound, position);
    }
    void PlayByName(const std::string& nameOfSound) { Play(nameOfSound); }
    std::shared_ptr<Sound> FindOrWarn(const std::string& nameOfSound) const;
    void Subscribe(bool on);
};

}  // namespace game
