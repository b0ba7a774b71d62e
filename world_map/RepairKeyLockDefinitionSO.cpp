/*
 * Reads map unlock definitions from JSON and translates unlock types to and from their names. One
 * name table serves both directions: the reader looks up a type by name, and ToString searches it
 * by value. DeserializeBase fills the fields that unlock definitions share, and the repair
 * definition calls it before reading its own costs and connections. Missions are written as asset
 * keys and loaded while reading.
 */
#include "world_map/RepairKeyLockDefinitionSO.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_ASSET(RepairKeyLockDefinitionSO);

namespace {

// The count must match the entries: a larger one would still compile and fill the rest with an
// empty name paired with the zero value. A type added to the enum needs an entry here before
// assets can name it.
constexpr std::array<std::pair<std::string_view, MissionUnlockTypes>, 12> kUnlockTypeNames{{
    {"None", MissionUnlockTypes::None},
    {"BridgeKeyLock", MissionUnlockTypes::BridgeKeyLock},
    {"GenericRepair", MissionUnlockTypes::GenericRepair},
    {"Open1", MissionUnlockTypes::Open1},
    {"Open2", MissionUnlockTypes::Open2},
    {"OpenHideout", MissionUnlockTypes::OpenHideout},
    {"HelpSurvivor", MissionUnlockTypes::HelpSurvivor},
    {"Shortcut1", MissionUnlockTypes::Shortcut1},
    {"Shortcut2", MissionUnlockTypes::Shortcut2},
    {"Shortcut3", MissionUnlockTypes::Shortcut3},
    {"Shortcut4", MissionUnlockTypes::Shortcut4},
    {"MilitaryBlock", MissionUnlockTypes::MilitaryBlock},
}};

// An absent or empty key means no mission and is no error. A key that does not load also gives
// null, but is reported under the field's name.
const MissionConfig* ReadMission(platform::JsonReader& reader, std::string_view key) {
    std::string assetKey;
    if (!reader.Optional(key, assetKey) || assetKey.empty())
        return nullptr;
    const auto* mission = platform::AssetDatabase::Load<MissionConfig>(assetKey, &reader.Errors());
    if (mission == nullptr)
        reader.Error(key, "no mission " + assetKey);
    return mission;
}

}  // namespace

std::span<const std::pair<std::string_view, MissionUnlockTypes>> MissionUnlockTypeNames() {
    return kUnlockTypeNames;
}

// A value without a table entry is written as its number, so the result is never empty.
std::string ToString(MissionUnlockTypes type) {
    for (const auto& [name, value] : kUnlockTypeNames)
        if (value == type)
            return std::string(name);
    return std::to_string(static_cast<int>(type));
}

// Gives -1 when no mission is set, so callers must test for it before using the result as a node.
int MissionUnlockDefinitionSO::UnlockNodeIndex() const {
    return m_addUnlockToMission != nullptr ? m_addUnlockToMission->m_worldMapNodeIndex : -1;
}

void MissionUnlockDefinitionSO::DeserializeBase(platform::JsonReader& reader) {
    reader.Optional("m_icon", m_icon);
    reader.OptionalEnum("m_missionUnlockType", m_missionUnlockType, MissionUnlockTypeNames());
    m_missionToShow = ReadMission(reader, "m_missionToShow");
    m_addUnlockToMission = ReadMission(reader, "m_addUnlockToMission");
    reader.Optional("m_titleKey", m_titleKey);
    reader.Optional("m_descriptionKey", m_descriptionKey);
}

void RepairKeyLockDefinitionSO::Deserialize(platform::JsonReader& reader) {
    DeserializeBase(reader);
    ReadItemAndQuantityList(reader, "m_repairCosts", m_repairCosts);
    reader.Array(
        "m_campaignMissionConnectionsSO",
        [this](platform::JsonReader& element, size_t) {
            int32_t first = 0;
            int32_t second = 0;
            element.Required("m_connection1", first);
            element.Required("m_connection2", second);
            // The range is checked on the wide integers, before the narrowing below: -1 cast to
            // uint16_t would become 65535. A pair with 256 in it is reported and left out, while
            // the other pairs are still read.
            if (first < 0 || first > 255 || second < 0 || second > 255) {
                element.Error("", "world-map nodes lie in 0..255");
                return;
            }
            m_campaignMissionConnectionsSO.emplace_back(static_cast<uint16_t>(first),
                                                        static_cast<uint16_t>(second));
        },
        false);
    reader.Optional("m_buttonKey", m_buttonKey);
}

}  // namespace game
