// Voices of a source and their levels: volume × mixer group chain, silent when muted.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/objects/GameObject.h"

namespace engine {
namespace {
// Runs one main voice, replaced by each Play, and a list of overlapping one-shot voices, all held
// as backend ids where 0 means none. Settings builds the full set of levels for a voice; Play and
// PlayOneShot pass it at the start and Refresh passes it again, which is how changes to volume,
// mixer or position reach sounds already running. Enabling registers the source with the
// AudioSystem, and disabling stops its voices and removes it.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

// The voice ids are left out on purpose: a copy that shared them would stop the original's sounds
// when it is destroyed.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_) {}

AudioSource::~AudioSource() {
    AudioSystem& audio = AudioSystem::Instance();
    audio.Remove(this);
    if (voice_ != 0) audio.backend().Stop(voice_);
    for (const OneShot& s : oneShots_) audio.backend().Stop(s.voice);
}

void AudioSource::SetVolume(float volume) {
    // Non-finite input takes the fallback before clamping, since clamp would let NaN through.
    // Infinity therefore becomes 1 by fallback, not by the upper limit; for pitch it gives 1, not
    // 3.
    volume_ = std::clamp(Finite(volume, 1.0f), 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(Finite(pitch, 1.0f), -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    AudioSystem::Instance().Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Instance().Remove(this);
}

VoiceSettings AudioSource::Settings(float scale, bool looping) const {
    VoiceSettings s;
    // Muting only zeroes the gain, so the voice runs on and is heard at its current place once
    // unmuted. Otherwise volume 0.5, scale 0.8 and a group at -20 dB give 0.5 × 0.8 × 0.1 = 0.04.
    s.gain = mute ? 0.0f : volume_ * scale * AudioMixer::GroupGain(outputAudioMixerGroup.get());
    s.pitch = pitch_;
    s.loop = looping;
    s.spatialBlend = spatialBlend_;
    s.position = transform().position();
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    return s;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    IAudioBackend& backend = AudioSystem::Instance().backend();
    // Restarts the main voice; one-shots already sounding are left alone.
    if (voice_ != 0) backend.Stop(voice_);
    voice_ = backend.Play(clip, Settings(1.0f, loop), 0.0f);
    paused_ = false;
}

void AudioSource::Stop() {
    IAudioBackend& backend = AudioSystem::Instance().backend();
    if (voice_ != 0) backend.Stop(voice_);
    voice_ = 0;
    paused_ = false;
    for (const OneShot& s : oneShots_) backend.Stop(s.voice);
    oneShots_.clear();
}

// Acts on the main voice only, so one-shots play on.
void AudioSource::Pause() {
    if (voice_ == 0 || paused_) return;
    AudioSystem::Instance().backend().SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (voice_ == 0 || !paused_) return;
    AudioSystem::Instance().backend().SetPaused(voice_, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    const float scale = std::max(Finite(volumeScale, 1.0f), 0.0f);
    VoiceId v = AudioSystem::Instance().backend().Play(oneShot, Settings(scale, false), 0.0f);
    // The scale is kept with the voice because Refresh rebuilds the settings from scratch. It has
    // no upper limit of 1.
    if (v != 0) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
    const IAudioBackend& backend = AudioSystem::Instance().backend();
    if (voice_ != 0 && backend.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return backend.IsPlaying(s.voice); });
}

float AudioSource::time() const {
    return voice_ == 0 ? 0.0f : AudioSystem::Instance().backend().Time(voice_);
}

void AudioSource::Refresh() {
    IAudioBackend& backend = AudioSystem::Instance().backend();
    if (voice_ != 0) {
        // The paused_ test keeps the id of a paused voice whatever the backend reports for it, so
        // UnPause still has a voice to resume.
        if (!paused_ && !backend.IsPlaying(voice_)) {
            voice_ = 0;  // a one-pass clip ended
        } else {
            backend.Update(voice_, Settings(1.0f, loop));
        }
    }
    // Ended one-shots go first, so the loop below updates only voices still playing.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return !backend.IsPlaying(s.voice); }),
                    oneShots_.end());
    for (const OneShot& s : oneShots_) backend.Update(s.voice, Settings(s.scale, false));
}

}  // namespace engine
