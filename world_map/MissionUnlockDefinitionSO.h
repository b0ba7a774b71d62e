// The base of the definitions of a permanent world-map unlock (a repaired
// key lock, an opened passage): which unlock it is, the mission whose node
// receives it and the texts that present it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/assets/ScriptableObject.h"
#include "save/ProgressRecords.h"

namespace platform {
class JsonReader;
}

namespace game {

class MissionConfig;

// The unlock types' names, as content, logs and analytics write them.
std::span<const std::pair<std::string_view, MissionUnlockTypes>> MissionUnlockTypeNames();
// A value without a name is written as its number.
std::string ToString(MissionUnlockTypes type);

class MissionUnlockDefinitionSO : public platform::ScriptableObject {
public:
    // The world-map node of m_addUnlockToMission; -1 without that mission.
    int UnlockNodeIndex() const;

    std::string m_icon;
    MissionUnlockTypes m_missionUnlockType = MissionUnlockTypes::None;
    // The mission in which the unlock is shown; null for none.
    const MissionConfig* m_missionToShow = nullptr;
    // The mission whose world-map node receives the unlock; null for none.
    const MissionConfig* m_addUnlockToMission = nullptr;
    std::string m_titleKey;
    std::string m_descriptionKey;

protected:
    // Every field optional: "m_icon", "m_missionUnlockType" (a
    // MissionUnlockTypes name), "m_missionToShow" and "m_addUnlockToMission"
    // (mission keys, "missions/<id>", checked to exist), "m_titleKey",
    // "m_descriptionKey".
    void DeserializeBase(platform::JsonReader& reader);
};

}  // namespace game
