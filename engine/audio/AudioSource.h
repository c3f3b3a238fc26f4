// Plays clips on an object: one main voice (Play/Stop, optionally looping) plus any number of
// overlapping one-shots, routed through a mixer group. Levels follow the mixer every frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/objects/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    /// Copies keep the settings; they are not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    /// The bus the source plays through; none plays at the source's own volume.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    bool loop = false;
    /// Play as soon as the source is enabled (when it has a clip).
    bool playOnAwake = true;
    bool mute = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    float volume() const { return volume_; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    /// Clamped to -3..3 (the magnitude is the playback rate).
    void SetPitch(float pitch);
    float spatialBlend() const { return spatialBlend_; }
    /// 0 = flat 2D, 1 = fully positioned; clamped to 0..1.
    void SetSpatialBlend(float blend);

    /// Starts `clip` from the beginning (restarting it if it plays). Nothing without a clip or
    /// while the source is not active and enabled.
    void Play();
    /// Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `oneShot` once over whatever else plays, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    /// True while the main voice or a one-shot is playing (not while paused).
    bool isPlaying() const;
    /// Seconds into the main voice's clip.
    float time() const;

    /// Pushes the current levels and position to the back end; the AudioSystem calls it each
    /// frame. Forgets one-shots that have ended.
    void Refresh();

    std::string TypeName() const override { return "AudioSource"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1.0f;
    };
    VoiceSettings Settings(float scale, bool looping) const;

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    VoiceId voice_ = 0;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
