#include "world_map/WorldMapSO.h"

#include <algorithm>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "world_map/MissionConfig.h"
#include "world_map/RepairKeyLockDefinitionSO.h"

namespace game {

REGISTER_ASSET(WorldMapSO);

namespace {

// Node ids are saved as one byte each.
constexpr int kMaxNodeIndex = 255;

}  // namespace

const WorldMapSO::Node* WorldMapSO::FindNode(int nodeIndex) const {
    for (const Node& node : m_nodes)
        if (node.m_nodeIndex == nodeIndex)
            return &node;
    return nullptr;
}

const WorldMapSO::Node* WorldMapSO::FindNodeOfMission(const MissionConfig& mission) const {
    for (const Node& node : m_nodes)
        if (node.m_mission == &mission ||
            (node.m_mission != nullptr && node.m_mission->m_missionId == mission.m_missionId))
            return &node;
    return nullptr;
}

void WorldMapSO::Deserialize(platform::JsonReader& reader) {
    reader.Array(
        "m_nodes",
        [this](platform::JsonReader& element, size_t) {
            Node node;
            element.Required("m_nodeIndex", node.m_nodeIndex);
            if (node.m_nodeIndex < 0 || node.m_nodeIndex > kMaxNodeIndex) {
                element.Error("m_nodeIndex", "world-map nodes lie in 0..255");
                return;
            }
            if (FindNode(node.m_nodeIndex) != nullptr) {
                element.Error("m_nodeIndex",
                              "node " + std::to_string(node.m_nodeIndex) + " is listed twice");
                return;
            }
            std::string missionKey;
            if (element.Optional("m_mission", missionKey) && !missionKey.empty()) {
                node.m_mission =
                    platform::AssetDatabase::Load<MissionConfig>(missionKey, &element.Errors());
                if (node.m_mission == nullptr) {
                    element.Error("m_mission", "no mission " + missionKey);
                    return;
                }
                if (node.m_mission->m_worldMapNodeIndex != node.m_nodeIndex) {
                    element.Error("m_mission",
                                  "the mission " + missionKey + " lies at node " +
                                      std::to_string(node.m_mission->m_worldMapNodeIndex));
                    return;
                }
            }
            m_nodes.push_back(node);
        },
        true);
    reader.Array(
        "m_connections",
        [this](platform::JsonReader& element, size_t) {
            int32_t first = 0;
            int32_t second = 0;
            element.Required("m_connection1", first);
            element.Required("m_connection2", second);
            Connection connection;
            element.Optional("m_unlockedAtStart", connection.m_unlockedAtStart);
            if (first == second || FindNode(first) == nullptr || FindNode(second) == nullptr) {
                element.Error("", "a connection joins two different nodes of m_nodes");
                return;
            }
            connection.m_connectionData =
                ConnectionData(static_cast<uint16_t>(first), static_cast<uint16_t>(second));
            m_connections.push_back(connection);
        },
        false);
    std::string keyLock;
    if (reader.Optional("m_bridgeKeyLock", keyLock) && !keyLock.empty()) {
        m_bridgeKeyLock =
            platform::AssetDatabase::Load<RepairKeyLockDefinitionSO>(keyLock, &reader.Errors());
        if (m_bridgeKeyLock == nullptr) {
            reader.Error("m_bridgeKeyLock", "no key lock " + keyLock);
            return;
        }
        // The repair opens connections of this map, not of another layout.
        for (const ConnectionData& opened : m_bridgeKeyLock->m_campaignMissionConnectionsSO) {
            const bool known = std::any_of(m_connections.begin(), m_connections.end(),
                                           [&opened](const Connection& c) {
                                               const ConnectionData& d = c.m_connectionData;
                                               return (d.Connection1() == opened.Connection1() &&
                                                       d.Connection2() == opened.Connection2()) ||
                                                      (d.Connection1() == opened.Connection2() &&
                                                       d.Connection2() == opened.Connection1());
                                           });
            if (!known)
                reader.Error("m_bridgeKeyLock", keyLock + " opens " +
                                                    std::to_string(opened.Connection1()) + "-" +
                                                    std::to_string(opened.Connection2()) +
                                                    ", which the map does not connect");
        }
    }
}

}  // namespace game
