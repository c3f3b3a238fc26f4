// Back-end ownership and the per-frame refresh of sources.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/objects/Time.h"

namespace engine {
namespace {
// A source plays its own voice and now and then a one-shot over it: the voices a crowd of
// enemies starts at one alarm find their room made when the enemies came on.
constexpr std::size_t kVoicesPerSource = 2;
}  // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem& system = EngineLoop::AddProcessSystem(new AudioSystem());
    return system;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {
    sources_.reserve(128);
}

void AudioSystem::PostUpdate() {
    Update(Time::unscaledDeltaTime());
}

void AudioSystem::Reset() {
    backend_->StopAll();
    sources_.clear();
    AudioMixer::Main()->ResetParameters();
}

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    backend_->StopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    backend_->ReserveVoices(sources_.size() * kVoicesPerSource);
}

void AudioSystem::Update(float unscaledDeltaTime) {
    backend_->Advance(unscaledDeltaTime);
    // Refresh never adds or removes sources, so plain iteration is safe.
    for (AudioSource* source : sources_) source->Refresh();
}

void AudioSystem::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
        backend_->ReserveVoices(sources_.size() * kVoicesPerSource);
    }
}

void AudioSystem::Remove(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace engine
