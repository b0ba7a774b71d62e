/*
 * Keeps a list of need definitions, filled from asset keys or set directly, and looks them up by
 * type; the first directory to wake serves as the shared instance.
 */
#include "needs/VitalStateDirectory.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(VitalStateDirectory);

const VitalStateSO* VitalStateDirectory::GetVitalStateSO(VitalStateTypes type) const {
    for (const VitalStateSO* definition : m_vitalStates) {
        if (definition != nullptr && definition->m_vitalStateType == type)
            return definition;
    }
    return nullptr;
}

void VitalStateDirectory::Awake() {
    if (!s_instance)
        s_instance = this;
}

void VitalStateDirectory::OnDestroy() {
    // A directory that never became the instance must not clear it when destroyed.
    if (s_instance.Get() == this)
        s_instance = nullptr;
}

void VitalStateDirectory::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> keys;
    if (!reader.Optional("m_vitalStatesSO", keys))
        return;
    // Reached only when the key is present. Definitions that fail to load are reported and left
    // out, and the rest keep their order.
    m_vitalStates.clear();
    for (const std::string& key : keys) {
        if (const auto* definition =
                platform::AssetDatabase::Load<VitalStateSO>(key, &reader.Errors()))
            m_vitalStates.push_back(definition);
        else
            reader.Error("m_vitalStatesSO", "'" + key + "' couldn't be loaded");
    }
}

}  // namespace game
