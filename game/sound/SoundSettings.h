// Every named sound of the game with the mixer and channel levels they play through; it sets up
// one audio source per sound under the sound manager and drives the mixer's exposed levels.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/content/ScriptableObject.h"
#include "game/core/GameEnums.h"
#include "game/sound/Sound.h"

namespace game {

class SoundManager;

/// Behaves as an ordered list of sounds. Asset file fields: "masterVolume", "sfxVolume",
/// "uiVolume", "musicVolume" (0..1), "mute", "alertDelay" and "Sounds": [{"name", "type"
/// ("SFX" | "UI" | "Music"), "clip" (sound-bank recipe), "loop", "playRandomClip",
/// "playOnAwake", "volume", "pitch", "spatialBlend"}].
class SoundSettings : public engine::ScriptableObject {
public:
    using SoundPtr = std::shared_ptr<Sound>;

    /// The mixer with groups "Music", "UI", "SFX" and the exposed parameters "volume", "sfx",
    /// "ui", "music"; the engine's main mixer unless set.
    std::shared_ptr<engine::AudioMixer> audioMixer;
    float masterVolume = 1.0f;
    float sfxVolume = 1.0f;
    float uiVolume = 1.0f;
    float musicVolume = 1.0f;
    bool mute = false;
    std::vector<SoundPtr> Sounds;
    /// Run time: the objects made for the sounds.
    std::vector<engine::Handle<engine::GameObject>> instantiatedAudioSources;
    /// Kept from the settings; nothing reads it.
    float alertDelay = 0.0f;

    const std::vector<SoundPtr>& AllSounds() const { return Sounds; }

    bool isMute() const { return mute; }
    /// Muting silences the master level; unmuting restores it from `masterVolume`.
    void SetIsMute(bool value);

    // --- ordered list operations ---------------------------------------------------------
    std::size_t Count() const { return Sounds.size(); }
    /// Reported read-only although every list operation works.
    bool IsReadOnly() const { return true; }
    const SoundPtr& operator[](std::size_t index) const { return Sounds.at(index); }
    SoundPtr& operator[](std::size_t index) { return Sounds.at(index); }
    /// Position of this very sound object, or -1.
    int IndexOf(const SoundPtr& sound) const;
    void Insert(std::size_t index, SoundPtr sound);
    void RemoveAt(std::size_t index);
    void Add(SoundPtr sound) { Sounds.push_back(std::move(sound)); }
    void Clear() { Sounds.clear(); }
    bool Contains(const SoundPtr& sound) const { return IndexOf(sound) >= 0; }
    /// Copies every sound into `array` from `arrayIndex` on; `array` must have room.
    void CopyTo(std::vector<SoundPtr>& array, std::size_t arrayIndex) const;
    /// Removes this very sound object; true when it was there.
    bool Remove(const SoundPtr& sound);
    auto begin() const { return Sounds.begin(); }
    auto end() const { return Sounds.end(); }

    /// The first sound named `name`, or null.
    SoundPtr Find(const std::string& name) const;

    // --- set-up and levels -----------------------------------------------------------------
    /// Makes one child object with an audio source per sound under `manager`, in list order,
    /// then UpdateVolume.
    void Initialize(SoundManager& manager);
    /// The group a channel plays through: the first matching "Music", "UI" or "SFX".
    std::shared_ptr<engine::AudioMixerGroup> GetAudioMixerGroup(SoundType type);

    /// Sets each non-negative level (0..1) on "volume", "sfx", "ui", "music" as
    /// value × 80 − 80 dB; a negative argument leaves its parameter alone.
    void SetVolume(float master, float sfx, float ui, float music);
    /// Waits for the next physics step, then applies the four stored levels.
    engine::Routine SetVolumes();
    void UpdateVolume(engine::Component& runner);
    void SetMusicVolume(float value, engine::Component& runner);
    void SetSfxVolume(float value, engine::Component& runner);
    void SetSfxAndUIVolume(float value, engine::Component& runner);

    /// Creates the sound's object and source under `manager` as Initialize does (without the
    /// spatial blend) and adds the sound.
    void Register(SoundPtr sound, SoundManager& manager);
    /// Wraps an existing source as a new sound (volume 1, pitch 1; clip, loop and play-on-awake
    /// from the source) routed to the type's group, and adds it.
    void Register(const std::string& soundName, engine::AudioSource& source, SoundType type);
    /// Removes the first sound named `soundName`.
    void Unregister(const std::string& soundName);

    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;

private:
    engine::AudioMixer& Mixer();
    void CreateSource(Sound& sound, SoundManager& manager, bool applySpatialBlend);
};

}  // namespace game
