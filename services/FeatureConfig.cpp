/*
 * Reads the feature switches from their asset and copies them into the static record that the
 * getters answer from.
 */
#include "services/FeatureConfig.h"

#include "platform/assets/Resources.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(FeatureConfigSO);

void FeatureConfigSO::Deserialize(platform::JsonReader& reader) {
    // A key left out keeps the default from the class.
    reader.Optional("m_serverEnabled", m_serverEnabled);
    reader.Optional("m_pooAndWeeEnabled", m_pooAndWeeEnabled);
    reader.Optional("m_skillTreeEnabled", m_skillTreeEnabled);
}

void FeatureConfig::Init() {
    // Set before loading, so a failed load is not tried again at the next read.
    m_isInit = true;
    if (const FeatureConfigSO* asset = platform::Resources::Load<FeatureConfigSO>(ResourceName)) {
        // Copied one by one, so a new switch needs its line here too; the setters change this copy
        // and leave the asset alone.
        m_config.m_serverEnabled = asset->m_serverEnabled;
        m_config.m_pooAndWeeEnabled = asset->m_pooAndWeeEnabled;
        m_config.m_skillTreeEnabled = asset->m_skillTreeEnabled;
    }
}

}  // namespace game
