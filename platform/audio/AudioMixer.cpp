#include "platform/audio/AudioMixer.h"

namespace platform {

AudioMixer::AudioMixer(std::vector<std::string> groupNames,
                       std::vector<std::string> exposedParameters) {
    m_groups.reserve(groupNames.size());
    for (std::string& name : groupNames)
        m_groups.push_back(std::make_unique<AudioMixerGroup>(std::move(name)));
    m_parameters.reserve(exposedParameters.size());
    for (std::string& name : exposedParameters)
        m_parameters.emplace_back(std::move(name), 0.0f);
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : m_groups) {
        if (group->name() == name)
            return group.get();
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    for (auto& [name, current] : m_parameters) {
        if (name == parameter) {
            current = value;
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    for (const auto& [name, current] : m_parameters) {
        if (name == parameter) {
            value = current;
            return true;
        }
    }
    return false;
}

void AudioMixer::ClearFloats() {
    for (auto& entry : m_parameters)
        entry.second = 0.0f;
}

}  // namespace platform
