// The sound device behind the SDL2_mixer back end. When no device opens (a machine with
// no sound card) it falls back to SDL's dummy driver with one warning, so the game runs
// silently instead of failing.
#pragma once

#include <string>

namespace engine {

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Opens the mixer at 44.1 kHz stereo; false only when even the dummy driver fails.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    /// True when sound goes nowhere (the dummy driver).
    bool isSilent() const { return silent_; }
    /// The SDL audio driver in use.
    const std::string& driver() const { return driver_; }

private:
    bool TryOpen();
    bool open_ = false;
    bool silent_ = false;
    std::string driver_;
};

}  // namespace engine
