// What plays the voices of audio sources. The engine computes each voice's final gain (source
// volume × mixer groups) and hands it over; a back end only plays, stops and reports positions.
// The headless build uses SilentAudioBackend; the desktop front end installs one over its audio
// device with AudioSystem::SetBackend.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Names a playing voice; 0 is "none". A back end never reuses an id during a run.
using VoiceId = std::uint32_t;

struct VoiceSettings {
    /// Final linear gain (0 is silent), mixer included.
    float gain = 1.0f;
    /// Playback rate: 2 plays an octave up and twice as fast.
    float pitch = 1.0f;
    bool loop = false;
    /// 0 plays flat, 1 fully positioned at `position` relative to the listener.
    float spatialBlend = 0.0f;
    Vector3 position;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    /// Starts `clip` from `startTime` seconds. Returns 0 when the voice could not start.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip,
                         const VoiceSettings& settings, float startTime) = 0;
    /// Changes a playing voice's gain, pitch, loop flag or position.
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    /// False once the voice was stopped or a non-looping clip has played to its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip; 0 for an unknown voice.
    virtual float Time(VoiceId voice) const = 0;
    /// Where the ears are, for positioned voices.
    virtual void SetListener(const Vector3& /*position*/, const Quaternion& /*rotation*/) {}
    /// Once per frame with the real (unscaled) seconds since the last frame: audio does not
    /// stop when the game's time scale is 0.
    virtual void Advance(float /*unscaledDeltaTime*/) {}
    /// Keeps room for `voices` playing at once, so starting one of them takes nothing from the
    /// heap. Called as sources come on (a level being built), never on the frame path.
    virtual void ReserveVoices(std::size_t /*voices*/) {}
};

}  // namespace engine
