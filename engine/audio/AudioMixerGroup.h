// One bus of an audio mixer. Its level is an exposed mixer parameter in decibels; sources
// routed to it are scaled by its gain and its parents' gains.
#pragma once

#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent,
                    std::string exposedParameter);

    const std::string& name() const { return name_; }
    /// "Master/Music" style path from the root group.
    const std::string& path() const { return path_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    /// The exposed parameter that sets this group's level; empty when none.
    const std::string& exposedParameter() const { return parameter_; }

    /// Level of this group alone in decibels (set through the mixer's exposed parameter).
    float volumeDb = 0.0f;

private:
    AudioMixer* mixer_;
    std::string name_;
    std::string path_;
    AudioMixerGroup* parent_;
    std::string parameter_;
};

}  // namespace engine
