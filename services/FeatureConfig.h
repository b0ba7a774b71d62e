// Build-wide feature switches that other subsystems consult. They come from
// the built-in resource "FeatureConfig", read once on first use; nothing
// changes them while the game runs (tests set them through the setters).
#pragma once

#include "platform/assets/ScriptableObject.h"

namespace game {

// The switches as the build ships them. A new asset has online play and the
// bladder and bowel needs off and the skill tree on.
class FeatureConfigSO : public platform::ScriptableObject {
public:
    bool ServerEnabled() const { return m_serverEnabled; }
    bool PooAndWeeEnabled() const { return m_pooAndWeeEnabled; }
    bool SkillTreeEnabled() const { return m_skillTreeEnabled; }

    // "m_serverEnabled", "m_pooAndWeeEnabled", "m_skillTreeEnabled".
    void Deserialize(platform::JsonReader& reader) override;

private:
    friend class FeatureConfig;
    bool m_serverEnabled = false;
    bool m_pooAndWeeEnabled = false;
    bool m_skillTreeEnabled = true;
};

class FeatureConfig {
public:
    FeatureConfig() = delete;

    // Whether online play is enabled; when off, the game configuration comes
    // only from the built-in default or the test record.
    static bool ServerEnabled() { return Config().m_serverEnabled; }
    // Whether the bladder and bowel needs are active; while off they never change.
    static bool PooAndWeeEnabled() { return Config().m_pooAndWeeEnabled; }
    // Whether the skill tree can be opened.
    static bool SkillTreeEnabled() { return Config().m_skillTreeEnabled; }

    // Reads the asset. The first read of a switch calls it; it is attempted
    // once per run: a missing or broken asset logs one error and leaves the
    // switches as a new asset has them.
    static void Init();

    // For tests: each loads the asset first, then overrides one switch.
    static void SetServerEnabled(bool enabled) { Config().m_serverEnabled = enabled; }
    static void SetPooAndWeeEnabled(bool enabled) { Config().m_pooAndWeeEnabled = enabled; }
    static void SetSkillTreeEnabled(bool enabled) { Config().m_skillTreeEnabled = enabled; }

    // The name of the built-in resource.
    static constexpr const char* ResourceName = "FeatureConfig";

private:
    static FeatureConfigSO& Config() {
        if (!m_isInit)
            Init();
        return m_config;
    }

    static inline bool m_isInit = false;
    static inline FeatureConfigSO m_config;
};

}  // namespace game
