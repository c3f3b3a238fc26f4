// Voices are a small flat list; finished ones are removed as they end.
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Simulates playback without a sound device. Play appends a voice under a fresh id, Advance moves
// its clock by the frame's seconds times its rate, and the other calls look the voice up by id. A
// voice lives just as long as its entry in the list, so an id that has ended or been stopped finds
// nothing and calls with it do nothing. Started clips also go into a fixed ring that outlives
// their voices.
SilentAudioBackend::SilentAudioBackend() {
    voices_.reserve(64);
}

VoiceId SilentAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip,
                                 const VoiceSettings& settings, float startTime) {
    if (!clip || clip->samplesCount() == 0) return 0;
    Voice v;
    v.id = nextId_++;
    v.length = clip->length();
    v.time = std::clamp(startTime, 0.0f, v.length);
    v.settings = settings;
    voices_.push_back(v);
    // The ring wraps: the 33rd play has playCount_ 32 and overwrites slot 0.
    history_[playCount_ % kHistory] = clip;
    ++playCount_;
    return v.id;
}

void SilentAudioBackend::ReserveVoices(std::size_t voices) {
    // Doubling, as sources come on one at a time while a level is built.
    if (voices > voices_.capacity()) voices_.reserve(std::max(voices, 2 * voices_.capacity()));
}

void SilentAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) v->settings = settings;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Find(voice)) v->paused = paused;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [voice](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

void SilentAudioBackend::StopAll() {
    voices_.clear();
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    // A paused voice reports false but keeps its entry, so Time still gives its position.
    return v != nullptr && !v->paused;
}

float SilentAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v == nullptr ? 0.0f : v->time;
}

std::vector<std::string> SilentAudioBackend::RecentClipNames() const {
    std::vector<std::string> names;
    const std::size_t kept = std::min(playCount_, kHistory);
    // Counts plays, not slots: after 40 plays, i runs 8..39 and reads slots 8..31, then 0..7.
    for (std::size_t i = playCount_ - kept; i < playCount_; ++i) {
        names.push_back(history_[i % kHistory]->name());
    }
    return names;
}

const VoiceSettings* SilentAudioBackend::Settings(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v == nullptr ? nullptr : &v->settings;
}

void SilentAudioBackend::Advance(float unscaledDeltaTime) {
    if (!(unscaledDeltaTime > 0.0f)) return;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.time += unscaledDeltaTime * std::max(std::abs(v.settings.pitch), 0.0f);
        if (v.time >= v.length) {
            if (v.settings.loop && v.length > 0.0f) {
                // Keeps the overshoot: 2.3 s into a 2 s clip becomes 0.3 s.
                v.time = std::fmod(v.time, v.length);
            } else {
                // Only marked here, because erasing would invalidate the loop's iteration.
                v.id = 0;  // ended; removed below
            }
        }
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; }),
        voices_.end());
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    if (voice == 0) return nullptr;
    for (const Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) {
    // The cast removes just the const added on this line; the object itself is not const here.
    return const_cast<Voice*>(static_cast<const SilentAudioBackend*>(this)->Find(voice));
}

}  // namespace engine
