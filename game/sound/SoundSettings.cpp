// Channel levels are exposed mixer parameters in decibels; a 0..1 level maps linearly onto
// −80…0 dB, the mapping the settings sliders were tuned with.
#include "game/sound/SoundSettings.h"

#include <utility>

#include "engine/audio/SoundBank.h"
#include "engine/system/Log.h"
#include "engine/objects/Transform.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// The game's own recipes sit in a bank file of their own beside the engine's default bank.
engine::SoundBank& GameSoundBank() {
    // The lambda runs once, on the first call, so the game's recipes are loaded into the default
    // bank a single time. Later calls return the same reference.
    static engine::SoundBank& bank = []() -> engine::SoundBank& {
        engine::SoundBank& b = engine::SoundBank::Default();
        b.Load(SoundManager::kGameSoundBank);
        return b;
    }();
    return bank;
}

// Fills `out` from one entry of "Sounds" and reports each problem under its own path. `out` may be
// partly filled when this returns false, so the caller must then discard it.
bool ReadSound(const engine::Json& json, Sound& out, engine::ContentErrors& errors,
               const engine::JsonPointer& where) {
    if (!engine::RequireObject(json, errors, where)) return false;
    engine::RejectUnknownFields(json,
                                {"name", "type", "clip", "loop", "playRandomClip", "playOnAwake",
                                 "volume", "pitch", "spatialBlend"},
                                errors, where);
    // The read stands before `&& ok` in these lines, so short-circuiting cannot skip it and one
    // load reports the errors of several fields at once. Name and clip are required; the other
    // fields keep the defaults of Sound when absent.
    bool ok = engine::ReadField(json, "name", out.name, errors, where);
    ok = engine::ReadOptionalEnumField(
             json, "type", out.type,
             {{"SFX", SoundType::SFX}, {"UI", SoundType::UI}, {"Music", SoundType::Music}}, errors,
             where) &&
         ok;
    ok = engine::ReadField(json, "clip", out.clipName, errors, where) && ok;
    ok = engine::ReadOptionalField(json, "loop", out.loop, errors, where) && ok;
    ok = engine::ReadOptionalField(json, "playRandomClip", out.playRandomClip, errors, where) && ok;
    ok = engine::ReadOptionalField(json, "playOnAwake", out.playOnAwake, errors, where) && ok;
    // The numbers go through locals so that their ranges are tested as written in the file, before
    // the setters see them. A pitch of 4 is thus reported as an error and not quietly adjusted.
    float volume = out.m_volume, pitch = out.m_pitch, blend = out.spatialBlend;
    ok = engine::ReadOptionalField(json, "volume", volume, errors, where) && ok;
    ok = engine::ReadOptionalField(json, "pitch", pitch, errors, where) && ok;
    ok = engine::ReadOptionalField(json, "spatialBlend", blend, errors, where) && ok;
    if (volume < 0.0f || volume > 1.0f) {
        errors.Add(where / "volume", "must be within 0..1");
        ok = false;
    }
    if (pitch < 0.1f || pitch > 3.0f) {
        errors.Add(where / "pitch", "must be within 0.1..3");
        ok = false;
    }
    if (blend < 0.0f || blend > 1.0f) {
        errors.Add(where / "spatialBlend", "must be within 0..1");
        ok = false;
    }
    out.SetVolume(volume);
    out.SetPitch(pitch);
    out.SetSpatialBlend(blend);
    return ok;
}

// Changes `out` only for a value within 0..1. With "sfxVolume" at 1.2 an error is added and the
// level keeps what it held before.
void ReadLevel(const engine::Json& data, std::string_view key, float& out,
               engine::ContentErrors& errors, const engine::JsonPointer& where) {
    float value = out;
    if (!engine::ReadOptionalField(data, key, value, errors, where)) return;
    if (value < 0.0f || value > 1.0f) {
        errors.Add(where / std::string(key), "must be within 0..1");
        return;
    }
    out = value;
}

}  // namespace

void SoundSettings::SetIsMute(bool value) {
    mute = value;
    Mixer().SetFloat("volume", value ? engine::AudioMixer::kSilenceDb
                                     : engine::AudioMixer::SliderToDecibels(masterVolume));
}

// Compares pointers, not names, so two sounds with equal fields are still different entries.
int SoundSettings::IndexOf(const SoundPtr& sound) const {
    for (std::size_t i = 0; i < Sounds.size(); ++i) {
        if (Sounds[i] == sound) return static_cast<int>(i);
    }
    return -1;
}

void SoundSettings::Insert(std::size_t index, SoundPtr sound) {
    // An index equal to the size is allowed and appends; RemoveAt refuses it, because there is no
    // element there to erase.
    if (index > Sounds.size()) throw std::out_of_range("SoundSettings::Insert: index past the end");
    Sounds.insert(Sounds.begin() + static_cast<std::ptrdiff_t>(index), std::move(sound));
}

void SoundSettings::RemoveAt(std::size_t index) {
    if (index >= Sounds.size()) throw std::out_of_range("SoundSettings::RemoveAt: no such index");
    Sounds.erase(Sounds.begin() + static_cast<std::ptrdiff_t>(index));
}

void SoundSettings::CopyTo(std::vector<SoundPtr>& array, std::size_t arrayIndex) const {
    // The first test keeps the unsigned subtraction from wrapping round. With 3 sounds, an array
    // of 5 and index 3, only 5 - 3 = 2 places are left, so it throws before anything is written.
    if (arrayIndex > array.size() || array.size() - arrayIndex < Sounds.size()) {
        throw std::out_of_range("SoundSettings::CopyTo: the array has no room");
    }
    std::copy(Sounds.begin(), Sounds.end(),
              array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
}

bool SoundSettings::Remove(const SoundPtr& sound) {
    const int index = IndexOf(sound);
    if (index < 0) return false;
    RemoveAt(static_cast<std::size_t>(index));
    return true;
}

// The first match wins, so of two sounds with one name the later is not found until the earlier is
// removed.
SoundSettings::SoundPtr SoundSettings::Find(const std::string& soundName) const {
    for (const SoundPtr& sound : Sounds) {
        if (sound && sound->name == soundName) return sound;
    }
    return nullptr;
}

// Resolved on first need, so a mixer assigned to audioMixer before that is kept.
engine::AudioMixer& SoundSettings::Mixer() {
    if (!audioMixer) audioMixer = engine::AudioMixer::Main();
    return *audioMixer;
}

std::shared_ptr<engine::AudioMixerGroup> SoundSettings::GetAudioMixerGroup(SoundType type) {
    const char* group = type == SoundType::Music ? "Music" : type == SoundType::UI ? "UI" : "SFX";
    auto groups = Mixer().FindMatchingGroups(group);
    // A null group is a possible result, and it is then what the source is given as its output.
    return groups.empty() ? nullptr : groups.front();
}

// Turns one Sound into a child object of the manager with a configured source, and stores that
// source in the sound so that Play, Stop and the others can reach it.
void SoundSettings::CreateSource(Sound& sound, SoundManager& manager, bool applySpatialBlend) {
    // A clip that is already set is kept. The bank is asked only for a named recipe without a
    // clip, so a second Initialize does not look it up again.
    if (!sound.audioClip && !sound.clipName.empty()) {
        sound.audioClip = GameSoundBank().Clip(sound.clipName);
    }
    engine::GameObject* child = engine::GameObject::Create(sound.name, &manager.transform());
    instantiatedAudioSources.emplace_back(child);
    // Added inactive so the source does not start by itself before it is set up.
    child->SetActive(false);
    auto* source = child->AddComponent<engine::AudioSource>();
    // The automatic start is switched off on the source itself. A sound that wants it is started
    // by the explicit Play at the end, once clip, volume and mixer group are in place.
    source->playOnAwake = false;
    source->clip = sound.audioClip;
    source->SetVolume(sound.m_volume);
    source->SetPitch(sound.m_pitch);
    source->loop = sound.loop;
    if (applySpatialBlend) source->SetSpatialBlend(sound.spatialBlend);
    source->outputAudioMixerGroup = GetAudioMixerGroup(sound.type);
    child->SetActive(true);
    sound.source = source;
    if (sound.playOnAwake) source->Play();
}

// Null entries get no object, so instantiatedAudioSources can be shorter than Sounds and their
// indices need not match.
void SoundSettings::Initialize(SoundManager& manager) {
    // A new manager's objects replace those of an earlier one.
    instantiatedAudioSources.clear();
    for (const SoundPtr& sound : Sounds) {
        if (sound) CreateSource(*sound, manager, true);
    }
    UpdateVolume(manager);
}

void SoundSettings::SetVolume(float master, float sfx, float ui, float music) {
    engine::AudioMixer& mixer = Mixer();
    // The four levels are independent. A level of 0.75 becomes 0.75 * 80 - 80 = -20 dB, and 0
    // becomes -80 dB.
    if (master >= 0.0f) mixer.SetFloat("volume", engine::AudioMixer::SliderToDecibels(master));
    if (sfx >= 0.0f) mixer.SetFloat("sfx", engine::AudioMixer::SliderToDecibels(sfx));
    if (ui >= 0.0f) mixer.SetFloat("ui", engine::AudioMixer::SliderToDecibels(ui));
    if (music >= 0.0f) mixer.SetFloat("music", engine::AudioMixer::SliderToDecibels(music));
}

engine::Routine SoundSettings::SetVolumes() {
    co_yield engine::WaitForFixedUpdate();
    SetVolume(masterVolume, sfxVolume, uiVolume, musicVolume);
}

void SoundSettings::UpdateVolume(engine::Component& runner) {
    runner.StartCoroutine(SetVolumes());
}

void SoundSettings::SetMusicVolume(float value, engine::Component& runner) {
    // Stored at once, so a reader sees the new level before the mixer does. The value is not
    // clamped here.
    musicVolume = value;
    runner.StartCoroutine(SetVolumes());
}

void SoundSettings::SetSfxVolume(float value, engine::Component& runner) {
    sfxVolume = value;
    runner.StartCoroutine(SetVolumes());
}

void SoundSettings::SetSfxAndUIVolume(float value, engine::Component& runner) {
    sfxVolume = value;
    uiVolume = value;
    runner.StartCoroutine(SetVolumes());
}

void SoundSettings::Register(SoundPtr sound, SoundManager& manager) {
    if (!sound) return;
    // The source is created before Add, because Add moves the pointer away. A play-on-awake sound
    // therefore starts before it can be found by name.
    CreateSource(*sound, manager, false);
    Add(std::move(sound));
}

void SoundSettings::Register(const std::string& soundName, engine::AudioSource& source,
                             SoundType type) {
    auto sound = std::make_shared<Sound>();
    sound->name = soundName;
    sound->type = type;
    sound->audioClip = source.clip;
    sound->loop = source.loop;
    sound->playOnAwake = source.playOnAwake;
    // The source stays the caller's: no child object is made for it and it is not listed in
    // instantiatedAudioSources. Apart from its mixer group, the source's own settings are left as
    // they are.
    sound->source = &source;
    source.outputAudioMixerGroup = GetAudioMixerGroup(type);
    Add(std::move(sound));
}

// Only the list entry goes; the source is neither stopped nor destroyed here. To silence the
// sound, stop it first, while its name can still be found.
void SoundSettings::Unregister(const std::string& soundName) {
    for (auto it = Sounds.begin(); it != Sounds.end(); ++it) {
        if (*it && (*it)->name == soundName) {
            Sounds.erase(it);
            // Erasing invalidates the iterator, so the loop must end here.
            return;
        }
    }
}

// Problems are collected in `errors` rather than ending the load: a bad level keeps its earlier
// value, and a bad sound is left out while the rest are added.
void SoundSettings::Load(const engine::Json& data, engine::ContentErrors& errors,
                         const engine::JsonPointer& where) {
    engine::RejectUnknownFields(data,
                                {"type", "name", "masterVolume", "sfxVolume", "uiVolume",
                                 "musicVolume", "mute", "alertDelay", "Sounds"},
                                errors, where);
    ReadLevel(data, "masterVolume", masterVolume, errors, where);
    ReadLevel(data, "sfxVolume", sfxVolume, errors, where);
    ReadLevel(data, "uiVolume", uiVolume, errors, where);
    ReadLevel(data, "musicVolume", musicVolume, errors, where);
    engine::ReadOptionalField(data, "mute", mute, errors, where);
    engine::ReadOptionalField(data, "alertDelay", alertDelay, errors, where);
    const engine::Json* sounds = engine::FindField(data, "Sounds");
    if (sounds == nullptr) return;
    if (!sounds->is_array()) {
        errors.Add(where / "Sounds", engine::MismatchMessage("an array", *sounds));
        return;
    }
    for (std::size_t i = 0; i < sounds->size(); ++i) {
        auto sound = std::make_shared<Sound>();
        // The index goes into the path, so a wrong volume in the third entry is reported at
        // Sounds/2/volume.
        if (ReadSound((*sounds)[i], *sound, errors, where / "Sounds" / i)) Sounds.push_back(sound);
    }
}

}  // namespace game
