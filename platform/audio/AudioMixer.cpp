/*
 * Builds a mixer's groups and exposed parameters, either from constructor arguments or from JSON,
 * and looks them up by name with linear searches. Both ways in end in AddGroups and AddParameters,
 * but only Deserialize checks the names first. Parameter values can change through const methods
 * because their vector is mutable.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <set>

#include "platform/codec/JsonReader.h"

namespace platform {

REGISTER_ASSET(AudioMixer);

namespace {
// Names must be given and must not repeat: a second "Music" group could
// never be found.
bool CheckNames(JsonReader& reader, std::string_view key, const std::vector<std::string>& names) {
    // Holds views into `names`, which stays unchanged while the set is in use.
    std::set<std::string_view> seen;
    for (const std::string& name : names) {
        if (name.empty()) {
            reader.Error(key, "holds an empty name");
            return false;
        }
        // insert reports false in its second member when the name is already there, so ["Music",
        // "Music"] fails at the second entry.
        if (!seen.insert(name).second) {
            reader.Error(key, "names '" + name + "' twice");
            return false;
        }
    }
    return true;
}
}  // namespace

AudioMixer::AudioMixer(std::vector<std::string> groupNames,
                       std::vector<std::string> exposedParameters) {
    AddGroups(std::move(groupNames));
    AddParameters(std::move(exposedParameters));
}

// Each group is allocated on its own, so a pointer handed out by FindGroup stays valid even if the
// vector grows.
void AudioMixer::AddGroups(std::vector<std::string> names) {
    m_groups.reserve(names.size());
    for (std::string& name : names)
        m_groups.push_back(std::make_unique<AudioMixerGroup>(std::move(name)));
}

void AudioMixer::AddParameters(std::vector<std::string> names) {
    m_parameters.reserve(names.size());
    for (std::string& name : names)
        m_parameters.emplace_back(std::move(name), 0.0f);
}

void AudioMixer::Deserialize(JsonReader& reader) {
    std::vector<std::string> groups;
    std::vector<std::string> parameters;
    // The two fields are read independently, so a bad group list does not hide an error in the
    // parameters. A list that fails its check is not added at all, not even its good names.
    if (reader.Required("m_groups", groups) && CheckNames(reader, "m_groups", groups))
        AddGroups(std::move(groups));
    if (reader.Optional("m_exposedParameters", parameters) &&
        CheckNames(reader, "m_exposedParameters", parameters))
        AddParameters(std::move(parameters));
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : m_groups) {
        if (group->name() == name)
            return group.get();
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) const {
    for (auto& [name, current] : m_parameters) {
        if (name == parameter) {
            // Stored as given, with no clamping: a level of -20 reads back as -20.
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

bool AudioMixer::IsExposed(std::string_view parameter) const {
    return std::any_of(m_parameters.begin(), m_parameters.end(),
                       [parameter](const auto& entry) { return entry.first == parameter; });
}

// Resets the values only; the names stay exposed.
void AudioMixer::ClearFloats() const {
    for (auto& entry : m_parameters)
        entry.second = 0.0f;
}

}  // namespace platform
