// The manager survives scene changes; its handlers sit in the static slots only while it is
// enabled, so a disabled or destroyed manager is never called.
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "game/persistence/PreferenceHandler.h"

namespace game {

namespace {

// The slot is built on first use and holds a handle, which Awake fills and OnDestroy resets, so a
// lookup before any manager exists gives nullptr.
engine::Handle<SoundManager>& InstanceSlot() {
    static engine::Handle<SoundManager> instance;
    return instance;
}

}  // namespace

SoundManager* SoundManager::Instance() {
    return InstanceSlot().Get();
}

// A live manager is returned as it is, so repeated calls share one object. Otherwise the new
// manager gets its Settings before Awake runs, because Awake reads them once and does not look for
// them again.
SoundManager* SoundManager::CreateInstance() {
    if (SoundManager* live = Instance()) return live;
    engine::GameObject* go = engine::GameObject::Create("SoundManager");
    // Filled while inactive: Awake sets the sounds up from the settings.
    go->SetActive(false);
    auto* manager = go->AddComponent<SoundManager>();
    manager->Settings = engine::Assets::Get<SoundSettings>("SoundSettings");
    // Awake runs here and records the manager in InstanceSlot, which is what makes the next
    // CreateInstance call find this one instead of building a second.
    go->SetActive(true);
    return manager;
}

void SoundManager::Awake() {
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    // The latest manager to wake takes the slot, whether or not another one held it.
    InstanceSlot() = engine::Handle<SoundManager>(this);
    if (Settings) {
        // The player's stored volumes, not the asset's defaults: a volume set in the settings
        // is heard again after a restart.
        Settings->sfxVolume = PreferenceHandler::SoundVolume();
        // Effects and UI share one stored volume, just as SetGameVolume later moves the two levels
        // together.
        Settings->uiVolume = PreferenceHandler::SoundVolume();
        Settings->musicVolume = PreferenceHandler::MusicVolume();
        // Builds the sources as children of this object and starts a coroutine on it that sends
        // the levels set above to the mixer.
        Settings->Initialize(*this);
    } else {
        engine::Log::Error("SoundManager on \"{}\" has no Settings; no sound will play",
                           gameObject().name);
    }
}

void SoundManager::OnDestroy() {
    // Only the manager named in the slot may clear it. If a later manager has taken the slot, the
    // end of the earlier one must leave it alone.
    if (Instance() == this) InstanceSlot().Reset();
}

void SoundManager::OnEnable() {
    Subscribe(true);
}

void SoundManager::OnDisable() {
    Subscribe(false);
}

// The delegates are rebuilt from the same methods and object on each call, so removal relies on
// such delegates comparing equal. A request added to one branch must be added to the other too, or
// its handler would stay in the static slot after the manager is disabled.
void SoundManager::Subscribe(bool on) {
    using engine::Delegate;
    // Play is overloaded, so the single-purpose wrappers PlayByName and PlayOnPosition give the
    // delegates an unambiguous method to bind.
    const auto play = Delegate<void(std::string)>::From<&SoundManager::PlayByName>(this);
    const auto playAt =
        Delegate<void(std::string, engine::Vector3)>::From<&SoundManager::PlayOnPosition>(this);
    const auto stop = Delegate<void(std::string)>::From<&SoundManager::Stop>(this);
    const auto stopAll = Delegate<void()>::From<&SoundManager::StopAllCurrentSFX>(this);
    const auto pitch = Delegate<void(std::string, float)>::From<&SoundManager::SetPitchValue>(this);
    const auto volume = Delegate<void(float, bool)>::From<&SoundManager::SetGameVolume>(this);
    const auto noInternet =
        Delegate<void(float)>::From<&SoundManager::SetGameVolumeForNoInternet>(this);
    if (on) {
        PlaySound.Subscribe(play);
        PlaySoundOnPosition.Subscribe(playAt);
        StopSound.Subscribe(stop);
        StopAllCurrentSFXEvent.Subscribe(stopAll);
        SetPitch.Subscribe(pitch);
        SetVolume.Subscribe(volume);
        SetNoInternetGameSound.Subscribe(noInternet);
    } else {
        PlaySound.Unsubscribe(play);
        PlaySoundOnPosition.Unsubscribe(playAt);
        StopSound.Unsubscribe(stop);
        StopAllCurrentSFXEvent.Unsubscribe(stopAll);
        SetPitch.Unsubscribe(pitch);
        SetVolume.Unsubscribe(volume);
        SetNoInternetGameSound.Unsubscribe(noInternet);
    }
}

// Missing Settings count as a missing sound, so callers need one null check. The returned shared
// pointer keeps the sound alive for the caller even if it is unregistered meanwhile.
std::shared_ptr<Sound> SoundManager::FindOrWarn(const std::string& nameOfSound) const {
    std::shared_ptr<Sound> sound = Settings ? Settings->Find(nameOfSound) : nullptr;
    if (!sound) engine::Log::Warning("Sound: {} not found!", nameOfSound);
    return sound;
}

void SoundManager::Play(const std::string& nameOfSound) {
    std::shared_ptr<Sound> sound = FindOrWarn(nameOfSound);
    if (!sound) return;
    engine::AudioSource* source = sound->source.Get();
    // A share of 0 means the key has no music share, and the sound keeps its own volume.
    float share = 0.0f;
    if (nameOfSound == kGameplayMusic) share = kGameplayMusicShare;
    if (nameOfSound == kMainMenuMusic) share = kMainMenuMusicShare;
    if (share > 0.0f) {
        // With a stored music volume of 0.8, the gameplay track gets 0.8 * 0.2 = 0.16 and the main
        // menu track 0.8 * 0.5 = 0.4. The stored volume is read again on each Play, so a later
        // change reaches this value the next time the track is started.
        sound->SetVolume(std::clamp(PreferenceHandler::MusicVolume() * share, 0.0f, 1.0f));
        // The playing source takes it too: lowering the music must be heard.
        if (source != nullptr) source->SetVolume(sound->m_volume);
    }
    // Tested only after the volume step, so a sound without a source still keeps its new volume.
    if (source == nullptr) return;
    source->Play();
    // One line per track, so a run's log shows whether its music reached the mixer.
    if (sound->type == SoundType::Music && source->isPlaying()) {
        engine::Log::Info("Sound: music {} playing", nameOfSound);
    }
}

void SoundManager::Play(const std::string& nameOfSound, const engine::Vector3& position) {
    std::shared_ptr<Sound> sound = FindOrWarn(nameOfSound);
    if (!sound) return;
    if (engine::AudioSource* source = sound->source.Get()) {
        // Moved before Play starts it, so the sound is heard from the new place from its first
        // moment.
        source->transform().SetPosition(position);
    }
    // Looks the name up a second time to reuse the music share and the log line. An unknown name
    // has already returned above, so it is warned about once.
    Play(nameOfSound);
}

void SoundManager::Stop(const std::string& nameOfSound) {
    std::shared_ptr<Sound> sound = FindOrWarn(nameOfSound);
    if (!sound) return;
    engine::AudioSource* source = sound->source.Get();
    if (source != nullptr && source->isPlaying()) source->Stop();
}

void SoundManager::StopAllCurrentSFX() {
    if (!Settings) return;
    for (const auto& sound : Settings->Sounds) {
        // The list may hold null entries, which loops over Sounds have to skip.
        if (!sound) continue;
        if (engine::AudioSource* source = sound->source.Get()) source->Stop();
    }
}

// Walks the whole list rather than using Find, because several sounds may share a name. An unknown
// name is ignored without a warning.
void SoundManager::SetPitchValue(const std::string& soundName, float pitchValue) {
    if (!Settings) return;
    for (const auto& sound : Settings->Sounds) {
        if (!sound || sound->name != soundName) continue;
        sound->SetPitch(pitchValue);
        // The source gets the value the sound kept, not the raw argument: a request for 5 is held
        // as 3, and both then agree.
        if (engine::AudioSource* source = sound->source.Get()) source->SetPitch(sound->m_pitch);
    }
}

// Changes the level in Settings and, through a coroutine on this manager, in the mixer. Nothing is
// written to PreferenceHandler here, while Awake reads the levels from there.
void SoundManager::SetGameVolume(float sliderValue, bool isMusic) {
    if (!Settings) return;
    if (isMusic) {
        Settings->SetMusicVolume(sliderValue, *this);
    } else {
        Settings->SetSfxAndUIVolume(sliderValue, *this);
    }
}

void SoundManager::SetGameVolumeForNoInternet(float val) {
    // Passing false moves effects and UI and leaves the music level as it is.
    SetGameVolume(val, false);
}

void SoundManager::Register(std::shared_ptr<Sound> sound) {
    // Without Settings the sound is dropped silently, since there is no list to hold it.
    if (Settings) Settings->Register(std::move(sound), *this);
}

void SoundManager::Register(const std::string& soundName, engine::AudioSource& source,
                            SoundType type) {
    if (Settings) Settings->Register(soundName, source, type);
}

void SoundManager::Unregister(const std::string& soundName) {
    if (Settings) Settings->Unregister(soundName);
}

}  // namespace game
