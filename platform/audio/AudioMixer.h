// An audio mixer: named output groups a source is routed to, and exposed
// float parameters (levels in decibels, a pitch) that game code sets by name.
// Headless, it keeps the values so the game and its tests read them back.
// A mixer is authored content like the engine's mixer asset:
//   { "id": "MasterMixer", "type": "AudioMixer", "m_groups": ["Music"],
//     "m_exposedParameters": ["MusicVolume"] }
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace platform {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

class AudioMixer : public ScriptableObject {
public:
    AudioMixer() = default;
    // Every exposed parameter starts at 0.
    AudioMixer(std::vector<std::string> groupNames, std::vector<std::string> exposedParameters);

    // Null for a name the mixer has no group for. A group lives as long as
    // its mixer.
    const AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return m_groups; }
    // The parameter values are play state, not content: like the engine's
    // mixer asset, a shared (read-only) mixer is still set by whoever holds it.
    // False, and nothing set, for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float value) const;
    // False, and `value` untouched, for a parameter that is not exposed.
    bool GetFloat(std::string_view parameter, float& value) const;
    bool IsExposed(std::string_view parameter) const;
    // Every exposed parameter back to 0.
    void ClearFloats() const;

    // Fields "m_groups" (required, distinct non-empty names) and
    // "m_exposedParameters" (optional, distinct non-empty names).
    void Deserialize(JsonReader& reader) override;

private:
    void AddGroups(std::vector<std::string> names);
    void AddParameters(std::vector<std::string> names);

    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    mutable std::vector<std::pair<std::string, float>> m_parameters;
};

}  // namespace platform
