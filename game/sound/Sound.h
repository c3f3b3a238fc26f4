// One named sound of the game as listed in the sound settings: its clip, channel and playback
// settings, and the audio source made for it at run time.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/Object.h"
#include "game/core/GameEnums.h"

namespace game {

class Sound {
public:
    /// The key the sound is requested by (exact, case-sensitive).
    std::string name;
    SoundType type = SoundType::SFX;
    std::shared_ptr<const engine::AudioClip> audioClip;
    /// The sound-bank recipe `audioClip` is made from when it is not set directly.
    std::string clipName;
    bool loop = false;
    /// Kept from the settings; nothing plays a random clip.
    bool playRandomClip = false;
    bool playOnAwake = false;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    float spatialBlend = 0.0f;
    /// Run time: the source made for this sound.
    engine::Handle<engine::AudioSource> source;

    float volume() const { return m_volume; }
    void SetVolume(float value) { m_volume = std::clamp(value, 0.0f, 1.0f); }
    float pitch() const { return m_pitch; }
    void SetPitch(float value) { m_pitch = std::clamp(value, 0.1f, 3.0f); }
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value) { spatialBlend = std::clamp(value, 0.0f, 1.0f); }
};

}  // namespace game
