// Group tree, exposed parameters and level conversions.
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Builds a tree of groups with decibel levels and turns a group's chain of levels into one linear
// gain. The mixer owns the groups in creation order, and children point to their parents with raw
// pointers. Levels are set by parameter name through SetFloat, and GroupGain reads them afresh on
// each call, so a change reaches whoever asks next. Group pointers handed out share ownership of
// the whole mixer.
AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent,
                                 std::string exposedParameter)
    : mixer_(&mixer),
      name_(std::move(name)),
      path_(parent ? parent->path() + "/" + name_ : name_),
      parent_(parent),
      parameter_(std::move(exposedParameter)) {}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
    // AddGroup calls shared_from_this, so the mixer must already be held by a shared_ptr before
    // groups are added.
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    auto master = mixer->AddGroup("Master", nullptr, "volume");
    mixer->AddGroup("Music", master.get(), "music");
    mixer->AddGroup("UI", master.get(), "ui");
    mixer->AddGroup("SFX", master.get(), "sfx");
    return mixer;
}

const std::shared_ptr<AudioMixer>& AudioMixer::Main() {
    static const std::shared_ptr<AudioMixer> mixer = CreateDefault();
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      const AudioMixerGroup* parent,
                                                      std::string exposedParameter) {
    groups_.push_back(std::make_unique<AudioMixerGroup>(
        *this, std::move(name), const_cast<AudioMixerGroup*>(parent), std::move(exposedParameter)));
    // An aliasing pointer: it points at the group but counts as a reference to the mixer, so the
    // group is never deleted through it.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.back().get());
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_) {
        // A plain substring test on the whole path, so "Master" also matches "Master/Music" and
        // the other children.
        if (g->path().find(subPath) != std::string::npos) {
            out.emplace_back(shared_from_this(), g.get());
        }
    }
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    for (auto& g : groups_) {
        if (g->name() == name) return {shared_from_this(), g.get()};
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    if (!std::isfinite(decibels)) return false;
    bool found = false;
    for (auto& g : groups_) {
        // Groups without a parameter are skipped, so an empty name never matches them. The loop
        // runs on after a hit: groups that share a parameter are all set together.
        if (!g->exposedParameter().empty() && g->exposedParameter() == parameter) {
            g->volumeDb = Mathf::Clamp(decibels, kSilenceDb, kMaxDb);
            found = true;
        }
    }
    return found;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& g : groups_) {
        if (!g->exposedParameter().empty() && g->exposedParameter() == parameter) {
            decibels = g->volumeDb;
            return true;
        }
    }
    return false;
}

void AudioMixer::ResetParameters() {
    for (auto& g : groups_) g->volumeDb = 0.0f;
}

// Gains multiply up the parent chain: -20 dB under a parent at -20 dB gives 0.1 × 0.1 = 0.01. One
// silent parent silences the group, and a null group gives 1.
float AudioMixer::GroupGain(const AudioMixerGroup* group) {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = group; g != nullptr; g = g->parent()) {
        gain *= DecibelsToGain(g->volumeDb);
    }
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated test also sends NaN to 0. Without this line -80 dB would still give 0.0001.
    if (!(decibels > kSilenceDb)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::SliderToDecibels(float slider) {
    // A non-finite slider counts as 0, which is silence.
    return Mathf::Clamp01(std::isfinite(slider) ? slider : 0.0f) * 80.0f - 80.0f;
}

}  // namespace engine
