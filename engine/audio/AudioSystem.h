// Owns the audio back end and keeps every enabled audio source's voices in step with the mixer
// once per frame, after Update. Drops all voices on Reset.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/IAudioBackend.h"
#include "engine/objects/EngineLoop.h"

namespace engine {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    static AudioSystem& Instance();

    SystemOrder Order() const override { return SystemOrder::Audio; }
    void PostUpdate() override;
    void Reset() override;

    /// Replaces the back end (the desktop front end installs its device back end at start-up);
    /// nullptr goes back to the silent one. Voices of the old back end are stopped.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& backend() { return *backend_; }

    /// Advances the back end and refreshes every source; PostUpdate calls it.
    void Update(float unscaledDeltaTime);

    void Add(AudioSource* source);
    void Remove(AudioSource* source);

private:
    AudioSystem();
    std::unique_ptr<IAudioBackend> backend_;
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
