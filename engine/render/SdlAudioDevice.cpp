// Mixer start-up with the dummy-driver retry: Mix_OpenAudio does not fall back by itself.
#include "engine/render/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/system/Log.h"

namespace engine {

// Opens SDL_mixer in up to two attempts and keeps in open_ whether there is a mixer to shut down,
// so Open and Close can be called repeatedly and the destructor can rely on Close.
SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Gives back the subsystem reference taken above, so a failed attempt leaves nothing for
        // Close to undo.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    Mix_AllocateChannels(32);
    return true;
}

bool SdlAudioDevice::Open() {
    if (open_) return true;
    if (TryOpen()) {
        open_ = true;
        silent_ = driver_ == "dummy" || driver_ == "disk";
        return true;
    }
    // Read before the retry, whose own failure could replace SDL's stored error text.
    const std::string reason = Mix_GetError();
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (TryOpen()) {
        Log::Warning("No sound device could be opened ({}); playing silently", reason);
        open_ = true;
        silent_ = true;
        return true;
    }
    Log::Error("Sound is off: not even SDL's dummy audio driver opened ({})", Mix_GetError());
    return false;
}

void SdlAudioDevice::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

}  // namespace engine
