// An audio mixer: named output groups a source is routed to, and exposed
// float parameters (levels in decibels, a pitch) that game code sets by name.
// Headless, it keeps the values so the game and its tests read them back.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

class AudioMixer {
public:
    // Every exposed parameter starts at 0.
    AudioMixer(std::vector<std::string> groupNames, std::vector<std::string> exposedParameters);

    // Null for a name the mixer has no group for.
    const AudioMixerGroup* FindGroup(std::string_view name) const;
    // False, and nothing set, for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float value);
    // False, and `value` untouched, for a parameter that is not exposed.
    bool GetFloat(std::string_view parameter, float& value) const;
    // Every exposed parameter back to 0.
    void ClearFloats();

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    std::vector<std::pair<std::string, float>> m_parameters;
};

}  // namespace platform
